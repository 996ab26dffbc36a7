#!/usr/bin/env bash
# Runs the browser test of the operator console (console_test.mjs) for ctest; skipped (exit 77)
# with the reason when chromium, node or the test's npm packages are missing. scripts/test.sh
# installs all three (scripts/install-deps.sh, then npm ci here).
#   bash tests/console/run.sh PATH/TO/berrimax-server
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
skip() {
  echo "console test skipped: $1"
  exit 77
}
command -v chromium >/dev/null 2>&1 || command -v chromium-browser >/dev/null 2>&1 ||
  skip "no chromium on PATH (scripts/install-deps.sh installs Debian's)"
command -v node >/dev/null 2>&1 || skip "no node on PATH (scripts/install-deps.sh installs Debian's nodejs)"
[ -d "$here/node_modules/playwright-core" ] ||
  skip "tests/console/node_modules is missing: run npm ci --prefix tests/console"
exec node "$here/console_test.mjs" "$1"
