#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (no display needed). The programs with
# threaded paths (engine, platform services, analytics, foundation) run a second time under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# --- the back-end tests' throw-away PostgreSQL and Redis, stopped at exit (scripts/test-services.sh) ---
source scripts/test-services.sh && berrimax_test_services_start
bash scripts/build.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j "$jobs"

echo "test: the threaded paths again, under ThreadSanitizer (build-tsan/)"
threaded=(engine_tests platform_tests analytics_tests foundation_tests)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBERRIMAX_TSAN=ON \
  -DBERRIMAX_BUILD_FRONTEND=OFF -DBERRIMAX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target "${threaded[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
for program in "${threaded[@]}"; do
  "build-tsan/tests/$program" --gtest_brief=1
done
