# Shared compile settings and the layer rules of the source tree.

# Every text of the program is Cyrillic: forbid the implicit conversions that
# would read a narrow literal as Latin-1 or ASCII.
set(VX_QT_STRICT_DEFINES
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
    QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

function(vx_compile_settings target)
  target_compile_definitions(${target} PRIVATE ${VX_QT_STRICT_DEFINES})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VX_FUZZ)
    # Coverage feedback from the engine's code, not only from the fuzz driver.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(VX_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined
                                             -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    target_compile_definitions(${target} PRIVATE VX_SANITIZED=1)
  endif()
endfunction()

# The engine (everything below the user interface) runs headless: it may use
# Qt Core, Gui and Xml, never Widgets, and each layer links only the layers
# below it. The check runs when the whole tree has been read, so a later
# target_link_libraries cannot slip past it.
set(VX_ENGINE_LAYERS vx_model vx_ductfan vx_calc vx_reports)

function(vx_engine_library name)
  if(ARGN)
    add_library(${name} STATIC ${ARGN})
    vx_compile_settings(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Xml)
  else()
    # A layer whose code has not been written yet still takes its place.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE Qt6::Core Qt6::Gui Qt6::Xml)
  endif()
endfunction()

# The few outside libraries a layer may link besides them: the documents'
# scheme pictures are SVG (Qt SVG, which needs no widgets).
set(VX_LAYER_EXTRA_vx_reports Qt6::Svg
    # Documents exported as Excel workbooks: a plain C library, no display.
    PkgConfig::XLSXWRITER)

function(vx_check_engine_layers)
  set(allowed Qt6::Core Qt6::Gui Qt6::Xml)
  foreach(target IN LISTS VX_ENGINE_LAYERS)
    list(APPEND allowed ${VX_LAYER_EXTRA_${target}})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(libs ${target} LINK_LIBRARIES)
    endif()
    foreach(lib IN LISTS libs)
      if(lib AND NOT lib IN_LIST allowed)
        message(FATAL_ERROR "Engine library ${target} links ${lib}: an engine layer may link "
                            "only Qt Core, Gui, Xml and the engine layers below it.")
      endif()
    endforeach()
    list(APPEND allowed ${target})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vx_check_engine_layers)
