#!/usr/bin/env bash
# One entry point for a newcomer and for CI:
#   ./ventorix.sh run    install what is missing, build, run the program's main job
#                        (the example project computed, one working's document
#                        written as PDF)
#   ./ventorix.sh test   install what is missing, build, run every test (also
#                        under AddressSanitizer + UndefinedBehaviorSanitizer)
#   ./ventorix.sh deps   only install the packages
set -euo pipefail
cd "$(dirname "$0")"

# Every package the build, the tests and the program need (Debian 12).
PACKAGES=(
  cmake ninja-build g++ clang pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev
  fonts-dejavu-core fonts-liberation2
  libgtest-dev libgmock-dev libbenchmark-dev
  locales poppler-utils
  libxlsxwriter-dev unzip
  xvfb xauth qt6-translations-l10n
  dbus-daemon libglib2.0-bin
)

# Our users run Russian systems: the tests run under this locale as well.
RU_LOCALE=ru_RU.UTF-8

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_deps() {
  install_packages
  locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8' || {
    echo "Generating the locale $RU_LOCALE"
    as_root localedef -i ru_RU -f UTF-8 "$RU_LOCALE"
  }
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

# build DIR BUILD_TYPE [CMAKE_ARGS...]
build() {
  local dir=$1 type=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j "$(jobs)"
}

# Every test, once under a plain locale and once under the Russian one
# (decimal comma, Cyrillic messages).
run_tests() {
  local dir=$1 lang
  for lang in C.UTF-8 "$RU_LOCALE"; do
    echo "== tests in $dir under LANG=$lang"
    # shellcheck disable=SC2086
    LANG=$lang LC_ALL=$lang QT_QPA_PLATFORM=offscreen \
      ctest --test-dir "$dir" -j "$(jobs)" --output-on-failure ${CTEST_EXTRA:-}
  done
}

case "${1:-}" in
  deps)
    install_deps
    ;;
  run)
    install_deps
    build build/main RelWithDebInfo -DVX_WERROR=ON -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF
    ./build/main/bin/ventorix-cli calc data/examples/uchastok5.vnx
    # And the project document of one of its workings, as PDF.
    ./build/main/bin/ventorix-cli report data/examples/uchastok5.vnx \
      --working "Квершлаг 3 гор. -420 м" --pdf build/main/proekt-kvershlag.pdf
    # And the project's two summaries, as PDF and as Excel workbooks.
    for fmt in pdf xlsx; do
      ./build/main/bin/ventorix-cli summary data/examples/uchastok5.vnx \
        --input --$fmt build/main/ishodnye-dannye.$fmt
      ./build/main/bin/ventorix-cli summary data/examples/uchastok5.vnx \
        --results --$fmt build/main/rezultaty-rascheta.$fmt
    done
    ;;
  test)
    install_deps
    build build/main RelWithDebInfo -DVX_WERROR=ON
    run_tests build/main
    # The readers of outside data and the whole calculation, replayed on
    # their fuzzing corpora; no input may take longer than the time limit.
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DVX_FUZZ=ON -DVX_SANITIZE=ON -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF >/dev/null
    for corpus in fuzz/corpus/*/; do
      name=$(basename "$corpus")
      cmake --build build/fuzz -j "$(jobs)" --target "${name}_fuzzer"
      ./build/fuzz/bin/"${name}"_fuzzer -timeout=60 "$corpus"* >/dev/null 2>&1 ||
        { echo "fuzz corpus replay failed: $name"; ./build/fuzz/bin/"${name}"_fuzzer -timeout=60 "$corpus"*; exit 1; }
    done
    echo "fuzz corpus replay: ok"
    build build/asan Debug -DVX_SANITIZE=ON -DVX_BUILD_BENCH=OFF
    # The leak checker's own tracer crashes at the exit of three tests (an RTF
    # test under the Russian locale, the fan choice written back and a run
    # undone under the plain one: signal 11 in the tracer, inside glib's
    # thread-local data; the tests themselves pass): they run in the plain
    # build only, and a test whose checker fails so once more gets a second
    # run.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
      CTEST_EXTRA="--repeat until-pass:2 -E RtfWriter.TablesKeepTheirMergesWidthsAndHeights|FanSelectionDialogTest.InsertWritesTheChoiceBack|CalculationHistoryTest.ARunAndAFanChoiceAreStepsThatUndoAndRedoExactly" \
      run_tests build/asan
    ;;
  screenshots)
    # The desktop program on a virtual display, at 1280×800 and at twice the
    # scale, with the example calculated: PNG pictures of its windows.
    out=${2:?usage: $0 screenshots OUTDIR}
    install_deps
    build build/main RelWithDebInfo -DVX_WERROR=ON
    mkdir -p "$out"
    LANG=$RU_LOCALE LC_ALL=$RU_LOCALE QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
      ./build/main/bin/ventorix-screenshots "$out" data/examples/uchastok5.vnx
    LANG=$RU_LOCALE LC_ALL=$RU_LOCALE QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2560x1600x24" \
      ./build/main/bin/ventorix-screenshots "$out" data/examples/uchastok5.vnx @2x
    ;;
  *)
    echo "usage: $0 run|test|deps|screenshots OUTDIR" >&2
    exit 2
    ;;
esac
