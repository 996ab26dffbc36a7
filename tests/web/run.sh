#!/usr/bin/env bash
# The browser build's tests: builds it (scripts/build-web.sh, into build-web/, with the art
# baked by build/), runs the game's pure suites as wasm under node, then plays the real page in
# headless Chromium against a berrimax-server from build/ (tests/web/browser_test.mjs), and
# beside a development server, which signs for its chooser and payment sheet (dev_page_test.mjs).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
host="${BERRIMAX_HOST_BUILD:-$root/build}"
web="${BERRIMAX_WEB_BUILD:-$root/build-web}"
BERRIMAX_HOST_BUILD="$host" bash "$root/scripts/build-web.sh" "$web"
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cmake --build "$web" -j "${BERRIMAX_WEB_JOBS:-6}" --target engine_tests foundation_tests slot_tests store_tests account_tests
ctest --test-dir "$web" -R '^web\.' --output-on-failure -j 5
cmake --build "$host" --target berrimax berrimax-server
(cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
node "$root/tests/web/browser_test.mjs" --server "$host/berrimax-server" --web "$web/page" --berrimax "$host/berrimax" \
  --source "$root"
node "$root/tests/web/dev_page_test.mjs" --server "$host/berrimax-server" --web "$web/page" --source "$root"
# A quick run of the browser build's benchmark, to show that it runs whole: one repetition, so
# its figures mean nothing and a missed goal (exit 1) passes; any other exit fails.
if command -v xvfb-run >/dev/null && cmake --build "$host" --target window_spin_probe >/dev/null 2>&1; then
  code=0
  BERRIMAX_HOST_BUILD="$host" BERRIMAX_WEB_BUILD="$web" timeout 600 bash "$root/benchmarks/web_benchmark.sh" --runs 1 \
    --spin-seconds 1 || code=$?
  if [ "$code" -gt 1 ]; then
    echo "web benchmark smoke: FAILED (exit $code)"
    exit 1
  fi
  echo "web benchmark smoke: ran whole"
else
  echo "web benchmark smoke: left out (needs xvfb-run and $host built with the benchmarks)"
fi
