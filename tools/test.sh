#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# Warnings are errors here (KERBSIDE_WERROR), as in CI.
#   bash tools/test.sh             Debug build in build-test/
#   bash tools/test.sh --sanitize  AddressSanitizer + UBSan build in build-asan/
#   bash tools/test.sh --release   optimised (Release, -O3) build in build-release/
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

dir=build-test
flags=(-DCMAKE_BUILD_TYPE=Debug)
case "${1:-}" in
  "") ;;
  --sanitize)
    dir=build-asan
    flags=(-DCMAKE_BUILD_TYPE=Debug -DKERBSIDE_SANITIZE=ON)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ;;
  --release)
    dir=build-release
    flags=(-DCMAKE_BUILD_TYPE=Release)
    ;;
  *)
    echo "usage: bash tools/test.sh [--sanitize | --release]" >&2
    exit 2
    ;;
esac
jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja "${flags[@]}" -DKERBSIDE_WERROR=ON >/dev/null
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
