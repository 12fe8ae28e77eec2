#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice:
# an optimised build, then the core's tests under AddressSanitizer and UBSan;
# last, the parsers' fuzz targets (clang, libFuzzer) replay their corpora.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh

jobs=$(nproc)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

echo "== optimised build =="
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON "${launcher[@]}"
cmake --build build/release -j "$jobs"
ctest --test-dir build/release -j "$jobs" --output-on-failure

echo "== sanitizer build (address, undefined) =="
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_WERROR=ON -DORVANE_SANITIZE=ON \
  -DORVANE_BUILD_BENCH=OFF -DORVANE_BUILD_APP=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" "${launcher[@]}"
cmake --build build/sanitize -j "$jobs" --target orvane_core_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize -j "$jobs" --output-on-failure

echo "== fuzz targets replaying their corpora (clang, libFuzzer) =="
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON \
  -DORVANE_BUILD_BENCH=OFF -DORVANE_BUILD_APP=OFF "${launcher[@]}"
cmake --build build/fuzz -j "$jobs"
ctest --test-dir build/fuzz -j "$jobs" --output-on-failure
