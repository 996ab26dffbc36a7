# Helpers for the shop's scripted sessions (tests/scripts/shop_*.sh), sourced after session.bash.
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
SHOP=Canvas/IapPanel
TOAST=Canvas/InformText/Rise/Text
# A player whose session was kept from an earlier run: signed in silently.
RESUME_SIGNED_IN="frames 3
expect LoginPanel active false
"
# The analytics check answers half a second after start: events before it are not sent.
OPEN_SHOP="wait 1
click ShopButton
frames 2
expect IapPanel active true
"

# expect_event DATA_DIR NAME FRAGMENT: the analytics events file holds the event with that text.
expect_event() {
  grep "\"name\":\"$2\"" "$1/analytics_events.jsonl" 2>/dev/null | grep -qF "$3" ||
    fail "no event $2 with $3 in $1"
}

# pending_count LEDGER N: the desktop store holds N unconsumed purchases.
pending_count() {
  [ "$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["pending"]))' "$1")" = "$2" ]
}

# Starts berrimax-server (beside the game's executable) on a free loopback port with a
# database in the work folder; sets server_port. Stopped when the test ends.
start_server() {
  local binary
  binary=$(dirname "$berrimax")/berrimax-server
  "$binary" --listen 127.0.0.1:0 --db "$work/server.db" --config "$source_dir/resources/server-config.json" \
    --dev >"$work/server.out" 2>&1 &
  server_pid=$!
  trap 'kill $server_pid ${proxy_pid:-} 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 300); do
    server_port=$(grep -o 'listening on 127.0.0.1:[0-9]*' "$work/server.out" | grep -o '[0-9]*$')
    [ -n "$server_port" ] && return 0
    sleep 0.1
  done
  fail "berrimax-server did not start: $(cat "$work/server.out")"
  finish
}

# Starts the proxy that loses receipt validations in front of port $1; sets proxy_port.
start_receipt_dropping_proxy() {
  python3 "$source_dir/tests/scripts/lib/receipt_dropping_proxy.py" "$1" 120 >"$work/proxy.out" 2>&1 &
  proxy_pid=$!
  trap 'kill $server_pid $proxy_pid 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 300); do
    proxy_port=$(head -1 "$work/proxy.out")
    [ -n "$proxy_port" ] && return 0
    sleep 0.1
  done
  fail "the proxy did not start: $(cat "$work/proxy.out")"
  finish
}

# used_up DUMP CELL: in the dump, the free-charge cell's count and time labels are red and the
# time label counts down ("03:07:09\nremain").
used_up() {
  python3 - "$1" "$2" <<'PY'
import json, re, sys
dump, cell = json.load(open(sys.argv[1])), sys.argv[2]
def find(objects, path):
    for o in objects:
        if o["path"] == path:
            return o
        found = find(o["children"], path)
        if found:
            return found
def label(name):
    return find(dump["objects"], "Canvas/IapPanel/%s/%s" % (cell, name))["components"]["Label"]
time, count = label("TimeLabel"), label("CountLabel")
red = lambda l: l["color"][0] > 0.9 and l["color"][1] < 0.5
sys.exit(0 if re.fullmatch(r"\d\d:\d\d:\d\d\nremain", time["text"]) and red(time) and red(count) else 1)
PY
}

# A POSIX time zone in which the local time is 23:59:00 now, for a run that passes midnight.
minute_before_midnight_zone() {
  local now offset
  now=$(date -u +%s)
  offset=$(((now % 86400 - 86340 + 86400) % 86400))  # local = UTC - offset
  printf 'BMX+%02d:%02d:%02d' $((offset / 3600)) $((offset / 60 % 60)) $((offset % 60))
}
