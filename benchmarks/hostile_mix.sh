#!/usr/bin/env bash
# The normal players beside hostile clients, against one berrimax-server on loopback (SQLite):
#   1. a quiet run: N players alone                                       (the reference p99)
#   2. the same players beside 2,000 slow connections (from 127.0.0.2 on), header floods and
#      200-deep pipelining                                                goal: p99 <= 2 x quiet
#   3. the server's resident memory once the hostile clients are gone     goal: within 10 % of
#      what it was after the quiet run
# Both runs use the bare-request mix (GET /v1/time), so what is measured is the HTTP layer and
# not the database; MIX=game runs the game's request mix instead.
# Usage: benchmarks/hostile_mix.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${LOAD_SECONDS:-15}
players=${PLAYERS:-20}
hostile=${HOSTILE:-2000}
mix=${MIX:-time}
port=${PORT:-18790}
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

"$build/berrimax-server" --listen "127.0.0.1:$port" --db "$work/server.db" --config resources/server-config.json \
  >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  curl -sf "http://127.0.0.1:$port/v1/time" >/dev/null && break
  sleep 0.1
done
rss() { awk '/VmRSS/ {print $2}' "/proc/$server/status"; }
p99() { sed -n 's/.*p99_ms=\([0-9.]*\).*/\1/p' <<<"$1"; }

load=("$build/tools/berrimax-load" --server "127.0.0.1:$port" --players "$players" --seconds "$seconds" --mix "$mix")
quiet=$("${load[@]}")
echo "quiet:   $quiet" | head -1
rss_before=$(rss)
loud=$("${load[@]}" --hostile "$hostile")
echo "hostile: $(head -1 <<<"$loud")"
grep '^hostile:' <<<"$loud"
sleep 3  # the slow connections' sockets are closed by then
rss_after=$(rss)

ratio=$(awk -v a="$(p99 "$loud")" -v b="$(p99 "$quiet")" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
growth=$(awk -v a="$rss_after" -v b="$rss_before" 'BEGIN { printf "%.1f", 100 * (a - b) / b }')
echo "p99 beside hostile clients / quiet p99 = $ratio (goal <= 2)"
echo "resident memory after the hostile run: ${rss_after} kB against ${rss_before} kB, ${growth} % (goal <= 10 %)"
awk -v r="$ratio" -v g="$growth" 'BEGIN { exit !(r <= 2 && g <= 10) }' && echo "hostile mix: goals met" ||
  { echo "hostile mix: a goal was missed"; exit 1; }
