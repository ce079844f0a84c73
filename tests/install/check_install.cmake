# cmake -DBUILD_DIR=… -DPREFIX=… -DEXAMPLE=… -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the install failed (${rc})")
endif()

foreach(f
    bin/ventorix
    bin/ventorix-cli
    share/ventorix/help/index.html
    share/ventorix/help/topic-121.html
    share/ventorix/help/style.css
    share/ventorix/harvesters.xml
    share/ventorix/examples/uchastok5.vnx
    share/applications/ventorix.desktop
    share/icons/hicolor/scalable/apps/ventorix.svg
    share/mime/packages/ventorix-project.xml)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB fans ${PREFIX}/share/ventorix/DB/*.cl2)
if(NOT fans)
  message(FATAL_ERROR "the fan database is not installed")
endif()

file(READ ${PREFIX}/share/applications/ventorix.desktop entry)
if(NOT entry MATCHES "\nExec=ventorix %f\n" OR NOT entry MATCHES "MimeType=application/x-ventorix-project;")
  message(FATAL_ERROR "the desktop entry does not open projects with the program:\n${entry}")
endif()

file(READ ${PREFIX}/share/dbus-1/services/org.norvelo.Ventorix.service service)
if(NOT service MATCHES "Name=org.norvelo.Ventorix\n" OR
   NOT service MATCHES "Exec=${PREFIX}/bin/ventorix --automation")
  message(FATAL_ERROR "the bus would not start the installed program:\n${service}")
endif()

# Settings of the user could name another fan folder: an empty home for them.
set(ENV{XDG_CONFIG_HOME} ${PREFIX}/config)
set(ENV{HOME} ${PREFIX}/home)
execute_process(COMMAND ${PREFIX}/bin/ventorix-cli calc ${EXAMPLE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program did not calculate the example (${rc}):\n${out}\n${err}")
endif()
