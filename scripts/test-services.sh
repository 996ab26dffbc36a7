#!/usr/bin/env bash
# Throw-away PostgreSQL and Redis servers for the back-end tests: each lives in a temporary
# folder (data, Unix socket, log), listens on no network port, keeps nothing, and is stopped at
# the end. PostgreSQL refuses to run as root, so under root both run as the unprivileged user
# berrimax-ci, made when missing. The folder is 0700: only that user (and root) reach the
# sockets, which is why PostgreSQL trusts local connections there.
#
# Sourced by scripts/test.sh:
#   source scripts/test-services.sh && berrimax_test_services_start
# sets BERRIMAX_TEST_POSTGRES (a libpq URL) and BERRIMAX_TEST_REDIS (unix://...) for the tests
# and stops both when the script exits, also on failure.
# Run directly, for one server of a test's own (the fault tests restart theirs):
#   bash scripts/test-services.sh postgres-start|postgres-restart|postgres-stop DIR
#   bash scripts/test-services.sh redis-start|redis-stop DIR
# postgres-start and redis-start print the URL to connect to.

berrimax_ci_user=berrimax-ci
berrimax_pg_bin=${BERRIMAX_PG_BIN:-/usr/lib/postgresql/15/bin}

# Runs a command as the unprivileged user when we are root, else as ourselves.
berrimax_as_service_user() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u "$berrimax_ci_user" -- "$@"
  else
    "$@"
  fi
}

berrimax_service_folder() {  # berrimax_service_folder DIR: made, 0700, owned by the service user
  mkdir -p "$1"
  if [ "$(id -u)" = 0 ]; then
    id -u "$berrimax_ci_user" >/dev/null 2>&1 ||
      useradd --system --no-create-home --shell /usr/sbin/nologin "$berrimax_ci_user"
    chown "$berrimax_ci_user" "$1"
  fi
  chmod 0700 "$1"
}

berrimax_postgres_url() { echo "postgresql:///berrimax?host=$1&user=$berrimax_ci_user"; }

berrimax_postgres_start() {  # DIR
  local dir=$1
  berrimax_service_folder "$dir"
  berrimax_as_service_user "$berrimax_pg_bin/initdb" -D "$dir/data" -U "$berrimax_ci_user" -A trust \
    --no-sync -E UTF8 --locale=C >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; return 1; }
  # No TCP at all; fsync off because nothing here outlives the run; room for parallel tests.
  berrimax_as_service_user "$berrimax_pg_bin/pg_ctl" -D "$dir/data" -l "$dir/postgres.log" -w -t 30 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c max_connections=300" \
    start >/dev/null || { cat "$dir/postgres.log" >&2; return 1; }
  berrimax_as_service_user "$berrimax_pg_bin/createdb" -h "$dir" -U "$berrimax_ci_user" berrimax
  berrimax_postgres_url "$dir"
}

berrimax_postgres_restart() {  # DIR: a fast restart, as a database failing over would look
  berrimax_as_service_user "$berrimax_pg_bin/pg_ctl" -D "$1/data" -l "$1/postgres.log" -w -t 30 -m fast \
    restart >/dev/null
}

berrimax_postgres_stop() {  # DIR
  [ -d "$1/data" ] && berrimax_as_service_user "$berrimax_pg_bin/pg_ctl" -D "$1/data" -w -t 30 -m immediate \
    stop >/dev/null 2>&1
  rm -rf "$1"
}

berrimax_redis_start() {  # DIR
  local dir=$1
  berrimax_service_folder "$dir"
  berrimax_as_service_user redis-server --port 0 --unixsocket "$dir/redis.sock" --unixsocketperm 700 \
    --save "" --appendonly no --daemonize yes --pidfile "$dir/redis.pid" --logfile "$dir/redis.log" \
    --dir "$dir" || return 1
  local tries=0
  until [ -S "$dir/redis.sock" ] && [ -s "$dir/redis.pid" ]; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && { cat "$dir/redis.log" >&2; return 1; }
    sleep 0.05
  done
  echo "unix://$dir/redis.sock"
}

berrimax_redis_stop() {  # DIR
  [ -s "$1/redis.pid" ] && kill "$(cat "$1/redis.pid")" 2>/dev/null
  local tries=0
  while [ -S "$1/redis.sock" ] && [ $tries -lt 100 ]; do
    tries=$((tries + 1))
    sleep 0.05
  done
  rm -rf "$1"
}

# For test.sh: both servers for the whole run, stopped when the script exits. Whatever the
# script had set to run at exit still runs after.
berrimax_test_services_start() {
  berrimax_services_dir=$(mktemp -d /tmp/berrimax-services.XXXXXX)
  chmod 0711 "$berrimax_services_dir"  # the service user passes through to its own folders
  local previous
  eval "set -- $(trap -p EXIT)"
  previous=${3:-}
  trap "berrimax_test_services_stop; $previous" EXIT
  trap 'exit 130' INT TERM
  # Should a later `trap ... EXIT` replace ours, a watchdog still stops both once the script is gone.
  local script_pid=$$
  (
    while kill -0 "$script_pid" 2>/dev/null; do sleep 1; done
    berrimax_test_services_stop
  ) </dev/null >/dev/null 2>&1 &
  disown
  BERRIMAX_TEST_POSTGRES=$(berrimax_postgres_start "$berrimax_services_dir/postgres") || return 1
  BERRIMAX_TEST_REDIS=$(berrimax_redis_start "$berrimax_services_dir/redis") || return 1
  export BERRIMAX_TEST_POSTGRES BERRIMAX_TEST_REDIS
  echo "test: throw-away PostgreSQL and Redis in $berrimax_services_dir"
}

berrimax_test_services_stop() {
  [ -n "${berrimax_services_dir:-}" ] || return 0
  berrimax_postgres_stop "$berrimax_services_dir/postgres"
  berrimax_redis_stop "$berrimax_services_dir/redis"
  rm -rf "$berrimax_services_dir"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    postgres-start) berrimax_postgres_start "$2" ;;
    postgres-restart) berrimax_postgres_restart "$2" ;;
    postgres-stop) berrimax_postgres_stop "$2" ;;
    redis-start) berrimax_redis_start "$2" ;;
    redis-stop) berrimax_redis_stop "$2" ;;
    *)
      echo "usage: $0 postgres-start|postgres-restart|postgres-stop|redis-start|redis-stop DIR" >&2
      exit 2
      ;;
  esac
fi
