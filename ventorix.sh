#!/usr/bin/env bash
# One entry point for a newcomer and for CI:
#   ./ventorix.sh run    install what is missing, build, run the program's main job
#   ./ventorix.sh test   install what is missing, build, run every test (also
#                        under AddressSanitizer + UndefinedBehaviorSanitizer)
#   ./ventorix.sh deps   only install the packages
set -euo pipefail
cd "$(dirname "$0")"

# Every package the build, the tests and the program need (Debian 12).
PACKAGES=(
  cmake ninja-build g++ clang pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
)

install_deps() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

# build DIR BUILD_TYPE [CMAKE_ARGS...]
build() {
  local dir=$1 type=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j "$(jobs)"
}

run_tests() {
  local dir=$1
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" -j "$(jobs)" --output-on-failure
}

case "${1:-}" in
  deps)
    install_deps
    ;;
  run)
    install_deps
    build build/main RelWithDebInfo -DVX_WERROR=ON -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF
    ./build/main/bin/ventorix-cli calc data/examples/uchastok5.vnx
    ;;
  test)
    install_deps
    build build/main RelWithDebInfo -DVX_WERROR=ON
    run_tests build/main
    # The readers of outside data, replayed on their fuzzing corpus.
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DVX_FUZZ=ON -DVX_SANITIZE=ON -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF >/dev/null
    for corpus in fuzz/corpus/*/; do
      name=$(basename "$corpus")
      cmake --build build/fuzz -j "$(jobs)" --target "${name}_fuzzer"
      ./build/fuzz/bin/"${name}"_fuzzer "$corpus"* >/dev/null 2>&1 ||
        { echo "fuzz corpus replay failed: $name"; ./build/fuzz/bin/"${name}"_fuzzer "$corpus"*; exit 1; }
    done
    echo "fuzz corpus replay: ok"
    build build/asan Debug -DVX_SANITIZE=ON -DVX_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 run_tests build/asan
    ;;
  *)
    echo "usage: $0 run|test|deps" >&2
    exit 2
    ;;
esac
