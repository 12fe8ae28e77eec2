#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice:
# an optimised build, then the core's tests under AddressSanitizer and UBSan, where the
# parsers' fuzz targets replay their corpora over the same instrumented core.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh

jobs=$(nproc)
mkdir -p build
summary=build/test-summary.txt
: > "$summary"
# Runs one lane's tests, keeping CTest's summary line for the totals at the end.
run_ctest() {
  local dir=$1
  shift
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@" 2>&1 | tee "$dir/ctest.log"
  grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$dir/ctest.log" >> "$summary" || true
  slowest_tests "$dir/ctest.log"
}
# The ten longest tests of a lane, from CTest's own per-test lines ("Test #N: name ... 1.23 sec").
slowest_tests() {
  echo "slowest tests:"
  # Every stage reads all its input (no head): under pipefail a SIGPIPE would end the script.
  { grep -E 'Test +#[0-9]+: .* sec$' "$1" || true; } |
    awk '{ for (i = 1; i < NF; i++) if ($i ~ /^#[0-9]+:$/) name = $(i + 1); printf "%9.2f s  %s\n", $(NF - 1), name }' |
    sort -rn | awk 'NR <= 10'
}
# Each lane's wall time, printed at its end and again with the totals.
lane_start=0
lane_name=""
lane_times=build/lane-times.txt
: > "$lane_times"
begin_lane() { lane_name=$1; lane_start=$(date +%s); echo "== $1 =="; }
end_lane() { local t=$(( $(date +%s) - lane_start )); echo "$lane_name: ${t} s" | tee -a "$lane_times"; }
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# The test programs precompile GoogleTest's header; ccache caches compiles that use it only
# with these two sloppinesses (the others are the usual ones for fresh clones).
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

begin_lane "optimised build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON \
  -DORVANE_PRECOMPILE_HEADERS=ON "${launcher[@]}"
cmake --build build/release -j "$jobs"
run_ctest build/release
end_lane

# The instrumented lane keeps line tables only (-g1): the sanitizers' reports still name
# file and line, and full debug information of the template-heavy code was a third of its
# compile time. Its test programs compile at -O0 (CMakeLists.txt), the core at -O1.
# The fuzz targets are linked with a replay driver instead of libFuzzer (fuzz/README.md),
# so the corpora are replayed under the same checks without a second instrumented core.
begin_lane "sanitizer build (address, undefined) and fuzz corpora"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_WERROR=ON -DORVANE_SANITIZE=ON \
  -DORVANE_BUILD_BENCH=OFF -DORVANE_BUILD_APP=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DORVANE_PRECOMPILE_HEADERS=ON "${launcher[@]}"
cmake --build build/sanitize -j "$jobs" --target orvane_core_tests orvane_fuzz_replays
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build/sanitize
end_lane

echo "== all lanes =="
cat "$lane_times"
awk '{ failed += $4; total += $9 } END { printf "total: %d passed, %d failed\n", total - failed, failed }' "$summary"
