#!/usr/bin/env bash
# A quick run of every benchmark program, to show that each runs whole: a few iterations of
# every benchmark, with repetitions, small worlds. The figures mean nothing here (and a goal may
# be missed: exit 1); a crash, a sanitizer's report or any other exit fails the run.
#   benchmarks/smoke.sh BUILD_DIR    (needs BERRIMAX_TEST_POSTGRES and BERRIMAX_TEST_REDIS)
set -uo pipefail
build=${1:?usage: benchmarks/smoke.sh BUILD_DIR}
# A sanitizer's report exits 86, apart from a missed goal's 1.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86" UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=86"
export BERRIMAX_BENCH_PLAYERS=2000 SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
quick=(--benchmark_min_time=0.001 --benchmark_repetitions=2)
failed=0
run() {  # run NAME COMMAND...
  local name=$1 code
  shift
  timeout 600 "$@" >"$build/benchmarks/smoke-$name.log" 2>&1
  code=$?
  if [ "$code" -le 1 ]; then
    echo "benchmark smoke: $name ran whole"
  else
    echo "benchmark smoke: $name FAILED (exit $code); the end of its output:"
    tail -n 40 "$build/benchmarks/smoke-$name.log"
    failed=1
  fi
}
run frame_benchmark "$build/benchmarks/frame_benchmark" --hour=0 "${quick[@]}"
run slot_math_benchmark "$build/benchmarks/slot_math_benchmark" "${quick[@]}" --benchmark_filter='-/[78]/'
run backend_benchmark "$build/benchmarks/backend_benchmark" "${quick[@]}" --benchmark_filter='/100000/'
run rank_index_benchmark "$build/benchmarks/rank_index_benchmark" "${quick[@]}"
if command -v xvfb-run >/dev/null; then
  run window_benchmark env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/benchmarks/window_benchmark" --runs=1 --idle-seconds=1
else
  echo "benchmark smoke: window_benchmark left out (no xvfb-run)"
fi
exit $failed
