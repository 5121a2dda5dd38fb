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
if [ -x "$bin/servertime/servertime" ]; then
  "$bin/servertime/servertime" --port "${SPRINTWAY_SERVERTIME_PORT:-8089}" >/dev/null 2>&1 &
  server_pid=$!
fi
stop_server() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; }
trap stop_server EXIT
"$bin/sprintway/sprintway" "$@"
