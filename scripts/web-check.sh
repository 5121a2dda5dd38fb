#!/usr/bin/env bash
# The WebAssembly build against a desktop build: the bot's run on every road, for three seeds, must
# give the same trace byte for byte; a run recorded on either must replay on the other to the same
# trace; a recording of another version, or a damaged one, must fail with its reason on both.
#   scripts/web-check.sh DESKTOP_GAME [WEB_GAME_JS] [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
desktop=${1:?usage: scripts/web-check.sh DESKTOP_GAME [WEB_GAME_JS] [FRAMES]}
web=${2:-build/web/app/sprintway/sprintway.js}
frames=${3:-18000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Server time comes from the network, which no trace can promise: every run goes without it.
common=(--headless --scene Game_Runner --set serverTime.url=offline:)
run() {  # run NAME desktop|web ARGS...
  local name=$1 build=$2
  shift 2
  local game=("$desktop")
  [ "$build" = web ] && game=(node "$web")
  if ! "${game[@]}" "$@" --data-dir "$out/$name.data" >"$out/$name.log" 2>&1; then
    [ -n "${refusal:-}" ] && return 1
    echo "FAIL: $build run $name exited non-zero:" >&2
    tail -5 "$out/$name.log" >&2
    return 1
  fi
}
same() {  # same A B
  if ! cmp -s "$out/$1" "$out/$2"; then
    echo "FAIL: $1 and $2 differ: $(cmp "$out/$1" "$out/$2" 2>&1 | head -1)" >&2
    return 1
  fi
}

# One road and seed on both builds, then their traces compared.
pair() {
  local name=$1-$2 status=0
  local args=("${common[@]}" --bot --frames "$frames" --seed "$2" --road "$1")
  run "$name-d" desktop "${args[@]}" --trace "$out/$name-d.trace" &
  run "$name-w" web "${args[@]}" --trace "$out/$name-w.trace" || status=1
  wait $! || status=1
  same "$name-d.trace" "$name-w.trace" || status=1
  return $status
}

failed=0
# As many pairs at once as there are cores: a desktop sanitizer build's run is the slow half of each.
running=0
for road in City Village Hutor; do
  for seed in 1 2 3; do
    pair "$road" "$seed" &
    running=$((running + 1))
    if [ "$running" -ge "$(nproc)" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
  done
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
echo "bot runs: 3 roads x 3 seeds x $frames frames compared" >&2

# Recorded on one build, replayed on the other.
rec=("${common[@]}" --bot --frames 3000 --seed 7 --road Hutor)
run rec-d desktop "${rec[@]}" --record "$out/d.rec" --trace "$out/rec-d.trace" || failed=1
run rec-w web "${rec[@]}" --record "$out/w.rec" --trace "$out/rec-w.trace" || failed=1
run play-dw web --replay "$out/d.rec" --trace "$out/play-dw.trace" || failed=1
run play-wd desktop --replay "$out/w.rec" --trace "$out/play-wd.trace" || failed=1
same rec-d.trace play-dw.trace || failed=1
same rec-w.trace play-wd.trace || failed=1
# The clock readings are each run's own moment, and the checksums run over them.
for r in d w; do sed -E 's/ c [0-9]+//g; s/ #[0-9a-f]{8}$//' "$out/$r.rec" >"$out/$r.rec.bare"; done
same d.rec.bare w.rec.bare || failed=1

# Another version's recording, and a damaged one: refused, with the reason, by both.
sed 's/^version .*/version 0000000/' "$out/d.rec" >"$out/other.rec"
sed '1,/^frames$/!{12s/.*/0.0166 q/}' "$out/d.rec" >"$out/damaged.rec"
for bad in other:"recorded by version 0000000" damaged:"bad input event"; do
  file=${bad%%:*} reason=${bad#*:}
  for build in desktop web; do
    if refusal=1 run "$file-$build" "$build" --replay "$out/$file.rec" --trace "$out/$file-$build.trace"; then
      echo "FAIL: $build replayed the $file recording" >&2
      failed=1
    elif ! grep -q "$reason" "$out/$file-$build.log"; then
      echo "FAIL: $build refused the $file recording without saying \"$reason\":" >&2
      tail -3 "$out/$file-$build.log" >&2
      failed=1
    fi
  done
done
[ "$failed" -eq 0 ] && echo "web and desktop agree" >&2
exit "$failed"
