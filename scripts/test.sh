#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (no display needed), in three builds
# made side by side:
#   build/       the normal build (GCC): the whole ctest suite.
#   build-asan/  clang with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer: the
#                whole suite again, the scripted sessions of the executable included, then
#                each fuzzing harness of fuzz/ for FUZZ_SECONDS (60) from its seeds, and a
#                quick run of every benchmark program (benchmarks/smoke.sh).
#   build-tsan/  GCC with ThreadSanitizer: every test program again.
# A sanitizer report stops the program that made it, so it fails its test.
#
# Why clang for ASan and UBSan: GCC 12's -fsanitize=vptr builds a call through a member
# function pointer on a field of a base class (`(game->*step)()` in a test fixture) wrongly,
# and the program then crashes on its own check; clang checks the same code cleanly. See
# docs/fuzzing.md.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
npm ci --prefix tests/console --no-audit --no-fund  # playwright-core for the console's browser test
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
jobs=${BERRIMAX_JOBS:-$(nproc 2>/dev/null || echo 2)}
third=$(((jobs + 2) / 3))  # the three builds share the cores
fuzz_seconds=${FUZZ_SECONDS:-60}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# The back-end tests' throw-away PostgreSQL and Redis, stopped at exit (after the trap above,
# which the services' own trap then chains).
source scripts/test-services.sh && berrimax_test_services_start

# --- steps in the background: `start NAME COMMAND...`, then `finish` waits for them all ---
# Each step says when it starts and, as soon as it ends, how it went and how long it took.
names=() pids=()
declare -A step_names step_started
start() {
  local name=$1
  shift
  "$@" >"$logs/$name.log" 2>&1 &
  names+=("$name") pids+=($!)
  step_names[$!]=$name step_started[$!]=$SECONDS
  echo "test: $name: started"
}
finish() {
  local failed=0 done_pid status name pending=("${pids[@]}")
  while [ "${#pending[@]}" -gt 0 ]; do
    status=0
    wait -n -p done_pid "${pending[@]}" || status=$?
    local still=() pid
    for pid in "${pending[@]}"; do [ "$pid" = "$done_pid" ] || still+=("$pid"); done
    pending=("${still[@]}")
    name=${step_names[$done_pid]}
    local took="$((SECONDS - step_started[$done_pid]))s"
    if [ "$status" -eq 0 ]; then
      echo "test: $name: passed in $took $(grep -E 'tests passed|Done [0-9]+ runs' "$logs/$name.log" | tail -1)"
    else
      echo "test: $name: FAILED after $took; the end of its output:"
      tail -n 80 "$logs/$name.log"
      failed=1
    fi
  done
  names=() pids=()
  return $failed
}

build() {  # build DIR CMAKE_OPTIONS...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" && cmake --build "$dir" -j "$third"
}

# One harness from its seeds, for a bounded time. New inputs go to a scratch folder (the
# seeds in the repo stay as they are); a finding is kept in build-asan/fuzz/findings/NAME/.
# Harnesses that write files keep them in memory (/dev/shm) where there is one: far faster.
fuzz_smoke() {  # fuzz_smoke NAME
  local name=$1 scratch=build-asan/fuzz/smoke/$1 findings=build-asan/fuzz/findings/$1 tmp=${TMPDIR:-/tmp}
  rm -rf "$scratch" && mkdir -p "$scratch" "$findings"
  [ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm
  TMPDIR=$tmp timeout $((fuzz_seconds + 120)) "build-asan/fuzz/fuzz_$name" -max_total_time="$fuzz_seconds" -timeout=25 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "$scratch" "fuzz/corpus/$name"
}

echo "test: the whole run takes about 13 minutes on 15 cores, longer on fewer: three builds, the"
echo "test: suite in each and ${fuzz_seconds}s of each fuzz harness, then the browser build and its tests"
echo "test: (its libraries are built once into build-web/deps/). A line comes as each step ends."
echo "test: building build/, build-asan/ (clang) and build-tsan/ side by side, $third jobs each"
start build build build
start build-asan build build-asan -DCMAKE_CXX_COMPILER=clang++-14 -DBERRIMAX_ASAN=ON -DBERRIMAX_FUZZ=ON
start build-tsan build build-tsan -DBERRIMAX_TSAN=ON -DBERRIMAX_BUILD_BENCHMARKS=OFF
finish

echo "test: the suite in each build, and the fuzz smoke (${fuzz_seconds}s a harness), side by side"
start ctest ctest --test-dir build --output-on-failure -j "$third"
start ctest-asan ctest --test-dir build-asan --output-on-failure -j "$third"
start ctest-tsan ctest --test-dir build-tsan --output-on-failure -j "$third"
start benchmark-smoke bash benchmarks/smoke.sh build-asan
for harness in fuzz/*.cpp; do
  name=$(basename "$harness" .cpp)
  start "fuzz-$name" fuzz_smoke "$name"
done
finish

# The browser build in a tree of its own (build-web/, its libraries cached in build-web/deps/),
# its art baked by build/: the pure suites as wasm under node, and the page in headless Chromium.
echo "test: the browser build: its suites under node, and the page in headless Chromium"
BERRIMAX_WEB_JOBS=${BERRIMAX_WEB_JOBS:-$jobs} start web bash tests/web/run.sh
finish
