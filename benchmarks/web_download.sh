#!/usr/bin/env bash
# What a page load of the browser build downloads, per device pixel ratio: the bytes
# berrimax-server --web sends gzipped for the page, its JS, its worker's JS, the wasm, the data
# every ratio shares and the art package of that ratio (web/index.html picks it), against the
# goal of 3 MB (3,000,000 bytes). Exit 1 when a ratio misses the goal.
#   benchmarks/web_download.sh BUILD_WEB_DIR [BERRIMAX_SERVER]   (default: build/berrimax-server)
# The server runs on loopback as players meet it, without the development keys, and stops with
# the script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
web="$(realpath "${1:?usage: benchmarks/web_download.sh BUILD_WEB_DIR [BERRIMAX_SERVER]}")"
server_program="${2:-$root/build/berrimax-server}"
goal=3000000
work="$(mktemp -d)"
server=""
finish() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT

jq 'del(.signin.developmentKeyFile, .signin.developmentSigningKeyFile, .receipts.publicKeyFile,
  .receipts.developmentSigningKeyFile)' "$root/resources/server-config.json" >"$work/config.json"
"$server_program" --listen 127.0.0.1:0 --operator-listen 127.0.0.1:0 --db "$work/server.db" \
  --config "$work/config.json" --web "$web/page" >"$work/server.log" 2>&1 &
server=$!
url=""
for _ in $(seq 300); do  # up to 30 seconds
  url="$(grep -o -m1 'listening on 127\.0\.0\.1:[0-9]*' "$work/server.log" | sed 's/listening on /http:\/\//' || true)"
  [ -n "$url" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$url" ]; then
  echo "web_download: the server did not start:" >&2
  cat "$work/server.log" >&2
  exit 2
fi

# The bytes of one answer as sent to a browser that takes gzip.
sent() {
  local answer
  answer="$(curl -s -o /dev/null -H 'Accept-Encoding: gzip, deflate, br' -w '%{http_code} %{size_download}' "$url/$1")"
  if [ "${answer% *}" != 200 ]; then
    echo "web_download: /$1 answered ${answer% *}" >&2
    exit 2
  fi
  echo "${answer#* }"
}

missed=0
printf '%-6s %10s %10s %10s %10s %10s %8s\n' ratio page+js wasm data art total "/ goal"
for ratio in 1 2 3; do
  grep -q "berrimax-art-' + Module.artRatio + 'x.js" "$web/index.html" || {
    echo "web_download: $web/index.html does not load an art package per ratio" >&2
    exit 2
  }
  page=0
  for file in "" web-config berrimax.js berrimax.worker.js; do page=$((page + $(sent "$file"))); done
  wasm=$(sent berrimax.wasm)
  data=$(sent berrimax.data)
  art=$(($(sent "berrimax-art-${ratio}x.js") + $(sent "berrimax-art-${ratio}x.data")))
  total=$((page + wasm + data + art))
  printf '%-6s %10d %10d %10d %10d %10d %8s\n' "${ratio}x" "$page" "$wasm" "$data" "$art" "$total" \
    "$(awk -v t="$total" -v g="$goal" 'BEGIN { printf "%.3f", t / g }')"
  [ "$total" -le "$goal" ] || missed=1
done
echo "goal: at most $goal bytes a page load (ratio at most 1.000)"
exit "$missed"
