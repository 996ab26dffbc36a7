#!/usr/bin/env bash
# The browser build's speed against the desktop build's, in one run on this machine
# (benchmarks/web/web_benchmark.mjs): the page in headless Chromium, the desktop game in a
# window of a virtual display.
#   benchmarks/web_benchmark.sh [--runs N] [--spin-seconds S]
# Needs build/ (with the benchmarks), build-web/ (scripts/build-web.sh) and tests/web's
# playwright-core (npm ci in tests/web). Exits 1 when a goal is missed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
host="${BERRIMAX_HOST_BUILD:-$root/build}"
web="${BERRIMAX_WEB_BUILD:-$root/build-web}"
# The desktop game opens a real window on the virtual display, whatever video driver the caller
# chose for its own tests (the test run picks SDL's dummy one).
exec env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" node "$root/benchmarks/web/web_benchmark.mjs" \
  --server "$host/berrimax-server" --web "$web/page" --berrimax "$host/berrimax" \
  --probe "$host/benchmarks/window_spin_probe" --source "$root" "$@"
