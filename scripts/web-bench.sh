#!/usr/bin/env bash
# The bot's run in node and on the desktop release build, side by side: frames per second of the
# running game (start-up and loading taken out by timing a short and a long run), their ratio, and
# the size of the .wasm. Builds both presets first.
#   scripts/web-bench.sh [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-36000}
short=3600
cmake --preset release >/dev/null && cmake --build --preset release >/dev/null
cmake --preset web >/dev/null && cmake --build --preset web --target sprintway >/dev/null
desktop=(build/release/app/sprintway/sprintway)
web=(node build/web/app/sprintway/sprintway.js)
wasm=build/web/app/sprintway/sprintway.wasm
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

seconds() {  # seconds FRAMES GAME...: the best of three
  local n=$1 best=""
  shift
  for _ in 1 2 3; do
    rm -rf "$out/data"
    local t0 t1
    t0=$(date +%s.%N)
    "$@" --headless --scene Game_Runner --bot --frames "$n" --seed 1 --road City \
      --set serverTime.url=offline: --data-dir "$out/data" >/dev/null 2>&1
    t1=$(date +%s.%N)
    best=$(echo "$t0 $t1 ${best:-1e9}" | awk '{d = $2 - $1; print (d < $3 ? d : $3)}')
  done
  echo "$best"
}
fps() {  # fps GAME...
  local a b
  a=$(seconds "$short" "$@")
  b=$(seconds "$frames" "$@")
  echo "$a $b" | awk -v n=$((frames - short)) '{printf "%.0f %.2f %.3f", n / ($2 - $1), 1e6 * ($2 - $1) / n, $1}'
}
read -r dfps dus dstart <<<"$(fps "${desktop[@]}")"
read -r wfps wus wstart <<<"$(fps "${web[@]}")"
printf "%-28s %12s %12s %14s\n" "bot run, $frames frames" "frames/s" "us/frame" "3600 frames s"
printf "%-28s %12s %12s %14s\n" "desktop release" "$dfps" "$dus" "$dstart"
printf "%-28s %12s %12s %14s\n" "WebAssembly under node" "$wfps" "$wus" "$wstart"
echo "$dus $wus" | awk '{printf "node / desktop frame cost: %.2f (aim: at most 1.5)\n", $2 / $1}'
size=$(stat -c %s "$wasm")
echo "$size" | awk '{printf "sprintway.wasm: %d bytes, %.2f MB (aim: at most 4 MB)\n", $1, $1 / 1048576}'
