#!/usr/bin/env bash
# Installs what is missing, builds the game optimised, starts the server-time server on loopback and
# runs the game; the server stops when the game exits. Arguments go to the game (see --help).
# With SPRINTWAY_LEADERBOARD=1 it also starts a shared leaderboard on loopback (port
# SPRINTWAY_LEADERBOARD_PORT, default 8090; its data in SPRINTWAY_LEADERBOARD_DATA, default
# ~/.local/share/sprintway-leaderboard; more server options in SPRINTWAY_LEADERBOARD_ARGS) and one
# verifier that replays the runs it is sent, and points the game at it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
bin=build/release/app
server_pid=""
server_log=$(mktemp)
board_pids=()
stop_server() {
  # A server ended by the signal is no failure of the game: its code is the script's.
  for pid in "${board_pids[@]}" $server_pid; do
    { kill "$pid" && wait "$pid"; } 2>/dev/null || true
  done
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
game_args=()
if [ "${SPRINTWAY_LEADERBOARD:-0}" = 1 ]; then
  board=$bin/leaderboard/leaderboard verifier=$bin/leaderboard/leaderboard-verifier
  if [ ! -x "$board" ] || [ ! -x "$verifier" ]; then
    echo "play: no shared leaderboard in this build ($board); the game keeps its local table" >&2
  else
    port=${SPRINTWAY_LEADERBOARD_PORT:-8090}
    data=${SPRINTWAY_LEADERBOARD_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/sprintway-leaderboard}
    mkdir -p "$data"
    # shellcheck disable=SC2086  # the extra options are words on purpose
    "$board" --port "$port" --data-dir "$data" ${SPRINTWAY_LEADERBOARD_ARGS:-} >"$data/leaderboard.log" 2>&1 &
    board_pids+=($!)
    "$verifier" --game "$(pwd)/$bin/sprintway/sprintway" --data-dir "$data" >"$data/verifier.log" 2>&1 &
    board_pids+=($!)
    # The game sends its first run minutes from now, but its board screen asks at once.
    for _ in $(seq 50); do
      (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
      kill -0 "${board_pids[0]}" 2>/dev/null || { echo "play: the leaderboard did not start (see $data/leaderboard.log)" >&2; break; }
      sleep 0.1
    done
    game_args=(--set "leaderboard.url=http://127.0.0.1:$port/")
  fi
fi
"$bin/sprintway/sprintway" "${game_args[@]}" "$@"
