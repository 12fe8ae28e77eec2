#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice:
# an optimised build (gcc), then the core's tests under AddressSanitizer and UBSan built by
# clang, where the parsers' fuzz targets, libFuzzer programs as the fuzz build makes them,
# replay their corpora over the same instrumented core.
# Every lane runs even when an earlier one failed to build or failed a test; each prints its
# time and its ten slowest tests, the end prints the totals over all lanes, and the script
# exits non-zero when any build or test failed.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh || { echo "installing the dependencies failed"; exit 1; }
source scripts/release-config.sh

jobs=$(nproc)
# CTest already runs a test per core; tesseract's OpenMP threads on top of that oversubscribe
# the machine, and under load one recognition took minutes (three tests timed out).
export OMP_THREAD_LIMIT=${OMP_THREAD_LIMIT:-1}
mkdir -p build
# Both builds need about 13 GB. On a fuller disk the compiler's writes fail part-way with
# little said, so the free space is printed first and a short disk is named.
free_gb=$(df -Pk build | awk 'NR == 2 { print int($4 / 1048576) }')
echo "free space on the build disk: ${free_gb} GB"
[ "${free_gb:-0}" -ge 16 ] || echo "warning: under 16 GB free on the build disk; the builds may fail for want of space"
summary=build/test-summary.txt
: > "$summary"
failures=build/test-failures.txt
: > "$failures"
# A failed step is noted and the lane goes on: the tests of what did build still run.
step() {
  "$@" && return 0
  echo "$lane_name: failed: $*" | tee -a "$failures"
  return 1
}
# CTest starts the tests it knows to be long first, from the times of earlier runs in the
# folder. A fresh clone has none, and its longest tests (the windowed ones under Xvfb, the
# disassembly check) started last kept the lane waiting on one or two of them at its end,
# so a folder with no times of its own gets those first.
seed_test_costs() {
  local dir=$1 costs=$1/Testing/Temporary/CTestCostData.txt
  [ -s "$costs" ] && return 0
  mkdir -p "$(dirname "$costs")"
  ctest --test-dir "$dir" -N 2>/dev/null |
    sed -nE 's/^[[:space:]]*Test[[:space:]]+#[0-9]+: ([^[:space:]]+)$/\1/p' |
    awk '/^exact_instructions_check$/ { print $0, 1, 300; next } /Window|Xvfb/ { print $0, 1, 60 }' > "$costs"
  echo "---" >> "$costs"
}
# Runs one lane's tests, keeping CTest's summary line for the totals at the end.
# The log is $dir/ctest.log, or $ctest_log when set (a second run in the same folder).
run_ctest() {
  local dir=$1
  shift
  local log=${ctest_log:-$dir/ctest.log}
  seed_test_costs "$dir"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  if ! grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" >> "$summary"; then
    echo "$lane_name: CTest gave no summary" | tee -a "$failures"
  fi
  [ "$status" -eq 0 ] || echo "$lane_name: tests failed (CTest exit $status)" | tee -a "$failures"
  # CI keeps only the end of what was printed: the failed tests' names go to the totals too.
  sed -n '/^The following tests FAILED:/,/^[^[:space:]]/p' "$log" |
    grep -E '^[[:space:]]+[0-9]+ - ' | sed "s/^[[:space:]]*/$lane_name: failed test: /" >> "$failures" || true
  # And what their assertions said (a test that reruns itself under Xvfb prints its child's
  # failures twice; the first 80 lines are kept), so a failure far from here can be read.
  awk '/: Failure$/ { left = 4 } left > 0 { print; left-- }' "$log" | awk 'NR <= 80' |
    sed "s/^/$lane_name:   /" >> "$failures" || true
  slowest_tests "$log"
}
# The python peers run with numpy's and OpenCV's vector dispatch held to their baseline
# (core/tests/support/peer_dispatch.h), so that they give the same bits on every processor.
# Each test that started one is named in the lane's peer log and run again here with the
# libraries' full dispatch: a peer whose verdict depends on the processor's vector loops
# then fails on this machine too, not only on one with wider vectors.
rerun_peer_tests_with_full_dispatch() {
  local dir=$1
  local log=$2
  if [ ! -s "$log" ]; then
    echo "$lane_name: no test started a python peer" | tee -a "$failures"
    return 1
  fi
  # CTest takes the tests by number ("0,0,0,N,N,…": no range, then the numbers).
  local numbers
  numbers=$(ctest --test-dir "$dir" -N | awk '$1 == "Test" && $2 ~ /^#[0-9]+:$/ { n = substr($2, 2); sub(/:$/, "", n); print n, $3 }' |
    awk 'NR == FNR { wanted[$0] = 1; next } ($2 in wanted) { printf ",%s", $1 }' <(sort -u "$log") -)
  if [ -z "$numbers" ]; then
    echo "$lane_name: the tests of the peer log are not among CTest's tests" | tee -a "$failures"
    return 1
  fi
  echo "== $(sort -u "$log" | wc -l) tests that start a python peer, again with full vector dispatch =="
  ORVANE_PEER_DISPATCH=full ctest_log=$dir/ctest-full-dispatch.log run_ctest "$dir" -I "0,0,0$numbers"
}
# The ten longest tests of a lane, from CTest's own per-test lines ("Test #N: name ... 1.23 sec").
slowest_tests() {
  echo "slowest tests:"
  # Every stage reads all its input (no head): under pipefail a SIGPIPE would fail the pipe.
  { grep -E 'Test +#[0-9]+: .* sec$' "$1" || true; } |
    awk '{ for (i = 1; i < NF; i++) if ($i ~ /^#[0-9]+:$/) name = $(i + 1); printf "%9.2f s  %s\n", $(NF - 1), name }' |
    sort -rn | awk 'NR <= 10'
}
# Each lane's wall time, printed at its end and again with the totals.
run_start=$(date +%s)
lane_start=0
lane_name=""
lane_times=build/lane-times.txt
: > "$lane_times"
begin_lane() { lane_name=$1; lane_start=${2:-$(date +%s)}; echo "== $1 =="; }
# ORVANE_TEST_LANES picks lanes by their short names ("optimised sanitizer", the default):
# a change that concerns one lane is tried in that lane alone.
lanes=${ORVANE_TEST_LANES:-optimised sanitizer}
lane_wanted() { [[ " $lanes " == *" $1 "* ]]; }
end_lane() { local t=$(( $(date +%s) - lane_start )); echo "$lane_name: ${t} s" | tee -a "$lane_times"; }

# The instrumented lane keeps line tables only (-g1): the sanitizers' reports still name
# file and line, and full debug information of the template-heavy code was a third of its
# compile time. Its test programs compile at -O0 (CMakeLists.txt), the core at -O1.
# It is built by the system's clang, with warnings as errors: the fuzz targets are
# libFuzzer programs, linked as the fuzz build links them (fuzz/README.md), so a core or
# fuzz source clang refuses fails here, and the corpora are replayed under the same checks
# without a second instrumented core. A folder left configured for another compiler is
# made anew (CMake cannot change the compiler of a configured folder).
sanitizer_lane_name="sanitizer build (clang; address, undefined) and fuzz corpora"
sanitizer_configured=0
configure_sanitizer() {
  if [ -f build/sanitize/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build/sanitize/CMakeCache.txt; then
    rm -rf build/sanitize
  fi
  step cmake -S . -B build/sanitize -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DORVANE_WERROR=ON -DORVANE_SANITIZE=ON \
    -DORVANE_BUILD_BENCH=OFF -DORVANE_BUILD_APP=OFF -DORVANE_FUZZ=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DORVANE_PRECOMPILE_HEADERS=ON "${compiler_launcher[@]}" && sanitizer_configured=1
}
build_sanitizer() {
  cmake --build build/sanitize -j "$1" --target orvane_core_tests orvane_fuzz_replays -- -k 0
}

# While the optimised lane's tests run (much of their time is spent waiting on windows and
# peers), the instrumented build goes on beside them with every job at the lowest priority:
# it takes the cores the tests leave idle, and yields them whenever a test wants one. When
# the tests end, whatever is left of it is built in the lane itself.
background_build_pid=""
start_sanitizer_build_beside() {
  lane_wanted sanitizer || return 0
  sanitizer_start=$(date +%s)
  lane_name=$sanitizer_lane_name configure_sanitizer || return 0
  [ "$sanitizer_configured" -eq 1 ] || return 0
  echo "== the instrumented build, beside the optimised lane's tests: build/sanitize-beside.log =="
  set -m
  nice -n 19 bash -c "$(declare -f build_sanitizer); build_sanitizer $jobs" \
    > build/sanitize-beside.log 2>&1 &
  background_build_pid=$!
  set +m
}
# Stops the build beside the tests (Ninja removes what it was writing); the lane builds
# the rest itself.
stop_sanitizer_build_beside() {
  [ -n "$background_build_pid" ] || return 0
  if kill -0 "$background_build_pid" 2>/dev/null; then
    kill -INT -- "-$background_build_pid" 2>/dev/null || true
  fi
  wait "$background_build_pid" 2>/dev/null || true
  tail -n 3 build/sanitize-beside.log
  background_build_pid=""
}

# Ninja goes on past a target that fails to build (-k 0), so one broken program does not
# hide the results of all the others.
if lane_wanted optimised; then
begin_lane "optimised build"
if step cmake -S . -B build/release "${release_options[@]}"; then
  step cmake --build build/release -j "$jobs" -- -k 0
  start_sanitizer_build_beside
  lane_name="optimised build"
  peer_log=$here/build/release/peer-tests.txt
  : > "$peer_log"
  ORVANE_PEER_LOG=$peer_log run_ctest build/release
  rerun_peer_tests_with_full_dispatch build/release "$peer_log"
fi
end_lane
fi
stop_sanitizer_build_beside

if lane_wanted sanitizer; then
begin_lane "$sanitizer_lane_name" "${sanitizer_start:-}"
[ "$sanitizer_configured" -eq 1 ] || configure_sanitizer
if [ "$sanitizer_configured" -eq 1 ]; then
  step build_sanitizer "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build/sanitize
fi
end_lane
fi

echo "== all lanes =="
cat "$lane_times"
# The lanes overlap (the instrumented build runs beside the optimised tests): the whole
# run's wall time is what CI waits for.
echo "all lanes: $(( $(date +%s) - run_start )) s"
if [ -s "$failures" ]; then
  echo "failed:"
  cat "$failures"
fi
awk '{ failed += $4; total += $9 } END { printf "total: %d passed, %d failed\n", total - failed, failed }' "$summary"
[ ! -s "$failures" ]
