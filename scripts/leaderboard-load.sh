#!/usr/bin/env bash
# Puts the leaderboard under load on loopback: many concurrent clients submitting a real bot run and
# reading the board for a while (60 s unless --seconds), with verifiers replaying the queue, then
# prints requests a second, the 99th percentile of the reads and the runs verified a second per core.
# Builds optimised, keeps its runs in a temporary folder (SQLite, or the PostgreSQL given with --db),
# stops everything at the end; the rate limits are off, since every client shares 127.0.0.1.
#
#   scripts/leaderboard-load.sh [--seconds 60] [--clients 64] [--verifiers 2] [--submit-every 10] [--db URL]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60 clients=64 verifiers=2 submit_every=10 db=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2 ;;
    --clients) clients=$2 ;;
    --verifiers) verifiers=$2 ;;
    --submit-every) submit_every=$2 ;;
    --db) db=$2 ;;
    *) echo "leaderboard-load: unknown switch $1" >&2; exit 2 ;;
  esac
  shift 2
done
bash scripts/install-deps.sh
cmake --preset release >/dev/null
build_log=$(mktemp)
cmake --build --preset release -j "${JOBS:-4}" --target leaderboard leaderboard-verifier sprintway leaderboardload \
  >"$build_log" || { cat "$build_log" >&2; rm -f "$build_log"; exit 1; }
rm -f "$build_log"
bin=build/release/app
work=$(mktemp -d)
server_pid=""
finish() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
  return 0
}
trap finish EXIT

# The run every client submits: the bot's, ended by the pause menu as the tests end it.
"$bin/sprintway/sprintway" --headless --scene Game_Runner --road City --bot --seed 3 --frames 962 \
  --input tests/leaderboard/fixtures/bot-run-ends.txt --record "$work/run.rec" --trace "$work/run.trace" \
  --data-dir "$work/game" --set serverTime.url=offline: >/dev/null 2>&1
score=$(tail -n 1 "$work/run.trace" | python3 -c 'import json, sys; print(int(json.load(sys.stdin)["score"]))')

store=(--data-dir "$work/board")
[ -n "$db" ] && store=(--db "$db")
"$bin/leaderboard/leaderboard" --port 0 "${store[@]}" --rate 0 --submits-per-minute 0 --max-pending 1000000 \
  >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 50); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$port" ] || { echo "leaderboard-load: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
echo "server: 127.0.0.1:$port; the run scores $score; $(nproc) cores"
timeout $((seconds + 120)) build/release/bench/leaderboardload/leaderboardload --port "$port" --run "$work/run.rec" \
  --score "$score" --seconds "$seconds" --clients "$clients" --verifiers "$verifiers" --submit-every "$submit_every" \
  --verifier "$bin/leaderboard/leaderboard-verifier" --verifier-args "${store[*]}"
