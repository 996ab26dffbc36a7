# Helpers for the account sessions (tests/scripts/account_*.sh), sourced after session.bash:
# a berrimax-server on a loopback port of its own with a database and a config in the test's
# folder, stopped when the test ends, and the game's settings that point at it.
#
#   start_server NAME [JQ_FILTER]   config = the shipped one, changed by the jq filter
#                                   ('.tokens.accessLifetimeSeconds = 2'); sets $url and
#                                   writes $work/NAME.settings.json for the game
#   stop_server NAME                stops it (SIGTERM), keeping its database for a restart
#   embedded_settings NAME          settings for the embedded back-end (the default)
#   dump_texts FILE                 "path<TAB>text" of every label in a --dump
source_dir=$(cd "$2" && pwd)
server_bin=$(dirname "$berrimax")/berrimax-server
declare -A server_pids
trap 'for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT

# Login-screen paths.
LOGIN=Canvas/LoginPanel
GUEST=$LOGIN/LoginButtonsRoot/GuestLoginButton
GOOGLE=$LOGIN/LoginButtonsRoot/GoogleLoginButton
NICK_FIELD=$LOGIN/NickNameRoot/NicknameField
CREATE_NICK=$LOGIN/NickNameRoot/CreateNickButton
TOAST=Canvas/InformText/Rise/Text
NOTICE=Canvas/InformPanel/InformLabel
SETTINGS=Canvas/ExitPanel
RANKS=Canvas/RankPanel
CHOOSER=SignInChooser/SignInWindow

start_server() {
  local name=$1 filter=${2:-.}
  local config=$work/$name.config.json log=$work/$name.server.log
  jq --arg keys "$source_dir/resources/dev-keys" \
    '.signin.developmentKeyFile = ($keys + "/signin-dev-public.pem") | .receipts.publicKeyFile = ($keys + "/store-dev-public.pem")
     | .signin.developmentSigningKeyFile = ($keys + "/signin-dev-private.pem")
     | .receipts.developmentSigningKeyFile = ($keys + "/store-dev-private.pem") | '"$filter" \
    "$source_dir/resources/server-config.json" >"$config"
  "$server_bin" --listen 127.0.0.1:0 --db "$work/$name.db" --config "$config" --threads 8 --dev >"$log" 2>&1 &
  server_pids[$name]=$!
  local port=""
  for _ in $(seq 1 300); do
    port=$(grep -o 'listening on 127\.0\.0\.1:[0-9]*' "$log" | head -1 | sed 's/.*://')
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "FAIL: server $name did not start: $(cat "$log")"; exit 1; }
  url=http://127.0.0.1:$port
  echo "{\"backend\": {\"url\": \"$url\", \"timeoutSeconds\": 3}}" >"$work/$name.settings.json"
}

stop_server() {
  local pid=${server_pids[$1]}
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  unset "server_pids[$1]"
}

embedded_settings() {
  echo '{}' >"$work/$1.settings.json"
}

dump_texts() {
  jq -r '.. | objects | select(.components.Label? != null) | "\(.path)\t\(.components.Label.text)"' "$1"
}
