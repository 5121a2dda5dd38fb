#!/usr/bin/env bash
# Builds the game's web page into build/web/page and serves it on loopback beside the server-time
# server, printing the page's address; both stop with Ctrl+C. The page is plain files: any static host
# serves build/web/page as well.
#   scripts/web.sh [PORT]    (the page on PORT, default 8080; the server-time server on
#                             SPRINTWAY_SERVERTIME_PORT, default 8089, the port the page asks)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
time_port=${SPRINTWAY_SERVERTIME_PORT:-8089}
bash scripts/install-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web --target sprintway_page
# The server-time server is the desktop's.
cmake --preset release >/dev/null
cmake --build --preset release --target servertime

pids=()
logs=$(mktemp -d)
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$logs"
}
trap stop EXIT
trap 'exit 130' INT TERM
build/release/app/servertime/servertime --port "$time_port" >"$logs/servertime.log" 2>&1 &
pids+=($!)
python3 -u -m http.server "$port" --bind 127.0.0.1 --directory build/web/page >"$logs/http.log" 2>&1 &
pids+=($!)
# Both say so once they listen (or give up after 10 s).
for _ in $(seq 100); do
  grep -q "listening on" "$logs/servertime.log" && grep -q "Serving HTTP" "$logs/http.log" && break
  sleep 0.1
done
grep -q "listening on" "$logs/servertime.log" || echo "web: the server-time server did not start" >&2
if ! grep -q "Serving HTTP" "$logs/http.log"; then
  echo "web: the page's server did not start:" >&2
  cat "$logs/http.log" >&2
  exit 1
fi
url="http://127.0.0.1:$port/"
[ "$time_port" != 8089 ] && url+="?set=serverTime.url=http://127.0.0.1:$time_port/"
echo "Sprintway is at $url (Ctrl+C stops it)"
wait "${pids[@]}"
