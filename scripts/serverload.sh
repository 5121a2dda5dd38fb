#!/usr/bin/env bash
# Puts the server-time server under load on loopback and prints what ordinary clients saw: with a crowd
# of slow connections open from the same address, then with many concurrent clients. Builds both
# optimised, starts the server on a free port of 127.0.0.1, stops it at the end; bounded in count and
# time (each request gives up after 5 s, each of the two phases after 30 s).
#
#   scripts/serverload.sh [--slow 500] [--slow-addresses 1] [--requests 100] [--clients 64] [--per-client 200]
#
# SERVER=path runs another build of the server instead (to compare with an older one).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
build_log=$(mktemp)
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target servertime serverload >"$build_log" ||
  { cat "$build_log" >&2; rm -f "$build_log"; exit 1; }
rm -f "$build_log"
server=${SERVER:-build/release/app/servertime/servertime}
load=build/release/bench/serverload/serverload

log=$(mktemp)
server_pid=""
stop_server() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -f "$log"
  return 0
}
trap stop_server EXIT
"$server" --port 0 --fixed-time 2024-03-07T13:05:09 >"$log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 50); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log")
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$port" ] || { echo "serverload: the server did not start" >&2; cat "$log" >&2; exit 1; }
echo "server: $server on 127.0.0.1:$port"
timeout 300 "$load" --port "$port" "$@"
