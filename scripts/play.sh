#!/usr/bin/env bash
# Installs what is missing, builds the game optimised, starts the server-time server on loopback and
# runs the game; the server stops when the game exits. Arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
bin=build/release/app
server_pid=""
server_log=$(mktemp)
stop_server() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -f "$server_log"
  return 0
}
trap stop_server EXIT
if [ -x "$bin/servertime/servertime" ]; then
  "$bin/servertime/servertime" --port "${SPRINTWAY_SERVERTIME_PORT:-8089}" >"$server_log" 2>&1 &
  server_pid=$!
  # The game asks for the time at once: let the server be listening first (or give up after 5 s).
  for _ in $(seq 50); do
    grep -q "listening on" "$server_log" && break
    kill -0 "$server_pid" 2>/dev/null || { echo "play: the server-time server did not start" >&2; break; }
    sleep 0.1
  done
fi
"$bin/sprintway/sprintway" "$@"
