#!/usr/bin/env bash
# The figures of the back-end for many players, each a ratio measured in one run, on a
# throw-away PostgreSQL and Redis (scripts/test-services.sh) and berrimax-servers on loopback:
#   1. the own rank at 10^6 players (Redis index) against a top-20 page      goal <= 3
#   2. score updates per second against a bare one-row pgbench upsert          goal >= 0.8
#      and, with group commit on, against redis-benchmark ZADD                 goal >= 0.5
#   3. the game's request mix with 200 players: p99 against p50               goal <= 5
#   4. the same mix through two servers against one: throughput               goal >= 1.6
# Each role runs on cores of its own, as it would on a host of its own: the load generator and
# the benchmark clients on 0-3, PostgreSQL and Redis on 4-7, the two servers on 8-9 and 10-11
# (LOAD_CORES, DATABASE_CORES, SERVER1_CORES and SERVER2_CORES move them). Without taskset or
# 12 cores, everything shares the machine.
# Usage: benchmarks/scale_benchmark.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${LOAD_SECONDS:-10}
load_cores=${LOAD_CORES:-0-3}
database_cores=${DATABASE_CORES:-4-7}
server_cores=("${SERVER1_CORES:-8-9}" "${SERVER2_CORES:-10-11}")
pinned=0
command -v taskset >/dev/null && [ "$(nproc)" -ge 12 ] && pinned=1
# pin_shell CORES: this shell, and all it starts from now on, runs on CORES.
pin_shell() { [ "$pinned" = 0 ] || taskset -cp "$1" $$ >/dev/null; }

pin_shell "$database_cores"
source scripts/test-services.sh && berrimax_test_services_start
pin_shell "$load_cores"
[ "$pinned" = 1 ] && echo "cores: load $load_cores, database $database_cores, servers ${server_cores[*]}" ||
  echo "cores: all shared (no taskset, or fewer than 12 cores)"

# The load's players all sign in from this one address: the shipped config with the login
# bucket off, and its key files named absolutely so the copy finds them; the servers take that
# address's hundreds of connections (--connections-per-peer).
config="$build/scale-server-config.json"
jq --arg keys "$PWD/resources/" '.signin.developmentKeyFile |= $keys + . | .receipts.publicKeyFile |= $keys + .
  | .signin.developmentSigningKeyFile |= $keys + . | .receipts.developmentSigningKeyFile |= $keys + .
  | .limits.signinsPerMinute = 0' resources/server-config.json >"$config"

servers=()
start_server() {  # start_server PORT CORES [CONFIG]
  local pin=()
  [ "$pinned" = 1 ] && pin=(taskset -c "$2")  # taskset execs the server: $! is the server
  "${pin[@]}" "$build/berrimax-server" --listen "127.0.0.1:$1" --db "$BERRIMAX_TEST_POSTGRES" --redis "$BERRIMAX_TEST_REDIS" \
    --config "${3:-$config}" --dev --threads 256 --connections-per-peer 1000 >/dev/null 2>&1 &
  servers+=($!)
  for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$1/v1/time" >/dev/null && return 0
    sleep 0.1
  done
  echo "berrimax-server on port $1 did not start" >&2
  return 1
}
stop_servers() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
  servers=()
}
trap 'stop_servers; berrimax_test_services_stop' EXIT
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }  # field NAME < berrimax-load output

echo "== 1. own rank at 10^6 players against a top-20 page"
"$build/benchmarks/rank_index_benchmark" 2>&1 | grep -v -e "^NOTICE" -e "^DETAIL" -e "^drop cascades" | tail -n 8

start_server 18801 "${server_cores[0]}"
start_server 18802 "${server_cores[1]}"
load() { "$build/tools/berrimax-load" "$@"; }

echo "== 2. score updates per second against a bare pgbench upsert, and with group commit against ZADD"
scores=$(load --server 127.0.0.1:18801 --players 50 --seconds "$seconds" --mix scores)
echo "$scores"
updates=$(echo "$scores" | field throughput)
# The yardstick: one-row upserts that keep the higher score, 50 clients, prepared statements,
# on the same database from the load generator's cores.
pgbench_dir=$(mktemp -d)
psql -q "$BERRIMAX_TEST_POSTGRES" -c "CREATE TABLE IF NOT EXISTS bench_scores (id INTEGER PRIMARY KEY, score BIGINT NOT NULL)"
cat >"$pgbench_dir/upsert.sql" <<'SQL'
\set id random(1, 100000)
\set score random(1, 10000000)
INSERT INTO bench_scores (id, score) VALUES (:id, :score) ON CONFLICT (id) DO UPDATE SET score = GREATEST(bench_scores.score, excluded.score);
SQL
upserts=$(pgbench -n -M prepared -c 50 -j 4 -T "$seconds" -f "$pgbench_dir/upsert.sql" "$BERRIMAX_TEST_POSTGRES" 2>/dev/null |
  sed -n 's/^tps = \([0-9.]*\).*/\1/p' | tail -1)
rm -rf "$pgbench_dir"
echo "score updates ${updates}/s, pgbench one-row upsert ${upserts}/s: ratio $(echo "scale=3; $updates / $upserts" | bc)"
zadd=$(redis-benchmark -s "${BERRIMAX_TEST_REDIS#unix://}" -n 200000 -c 50 -q -t zadd 2>/dev/null | tr '\r' '\n' |
  sed -n 's/^ZADD: \([0-9.]*\) requests per second.*/\1/p' | tail -1)
# The same with group commit: the posts of each 2 ms window in one statement.
grouped_config="$build/scale-server-config-grouped.json"
jq '.storage.groupCommitMicroseconds = 2000' "$config" >"$grouped_config"
start_server 18803 "${server_cores[1]}" "$grouped_config"
grouped=$(load --server 127.0.0.1:18803 --players 200 --seconds "$seconds" --mix scores)
echo "$grouped"
grouped_updates=$(echo "$grouped" | field throughput)
kill "${servers[-1]}" && wait "${servers[-1]}" 2>/dev/null || true
unset 'servers[-1]'
rm -f "$grouped_config"
echo "score updates with group commit ${grouped_updates}/s (200 players), redis-benchmark ZADD ${zadd}/s:" \
  "ratio $(echo "scale=3; $grouped_updates / $zadd" | bc)"
# The floor under any request: GET /v1/time touches neither database nor index.
bare=$(load --server 127.0.0.1:18801 --players 50 --seconds "$seconds" --mix time | field throughput)
echo "bare requests (GET /v1/time) ${bare}/s: ratio $(echo "scale=3; $bare / $zadd" | bc) of ZADD"

echo "== 3. the request mix with 200 players through one server: p99 against p50"
one=$(load --server 127.0.0.1:18801 --players 200 --seconds "$seconds")
echo "$one"
echo "p99/p50 $(echo "$one" | field p99_over_p50)"

echo "== 4. the same mix through two servers against one"
two=$(load --server 127.0.0.1:18801 --server 127.0.0.1:18802 --players 200 --seconds "$seconds")
echo "$two"
echo "throughput one $(echo "$one" | field throughput)/s, two $(echo "$two" | field throughput)/s:" \
  "ratio $(echo "scale=3; $(echo "$two" | field throughput) / $(echo "$one" | field throughput)" | bc)"
