#!/usr/bin/env bash
# Fuzzes every parser for SECONDS each (default 60) in the fuzz build (clang, libFuzzer, address and
# undefined-behaviour sanitizers), from seeds out of fuzz/seeds/, assets/ and the test fixtures.
# Prints each target's executions and findings; exits non-zero if any target found a crash, a leak or
# a hang. Findings land in build/fuzz/findings/TARGET/; keep them in fuzz/regressions/TARGET/ so that
# the ordinary test suite replays them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
out=build/fuzz
targets=(datafile anim sound input servertime richtext settings material link serveroptions catalogue)
# Only the fuzz targets: the game's executable and the servers are the other builds' to check.
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

# Copies files matching the patterns under assets/ and tests/ into a target's corpus, named by content.
seed() {
  local target=$1
  shift
  mkdir -p "$out/corpus/$target"
  for pattern in "$@"; do
    find assets tests -type f -name "$pattern" -print0 |
      while IFS= read -r -d '' file; do
        cp "$file" "$out/corpus/$target/$(sha1sum <"$file" | cut -c1-16)"
      done
  done
}
seed datafile '*.json'
seed anim '*.anim'
seed sound '*.sound'
seed material '*.mat'
seed settings 'settings.json'
seed catalogue '*.txt'

# One target per core at a time, each for SECONDS: on two cores the short run in the test command
# takes half as long as one after another.
fuzz_target() {
  local target=$1 seeds=() status=0
  mkdir -p "$out/corpus/$target" "$out/findings/$target"
  [ -d "fuzz/seeds/$target" ] && seeds+=("fuzz/seeds/$target")
  [ -d "fuzz/regressions/$target" ] && seeds+=("fuzz/regressions/$target")
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$out/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$target/" "$out/corpus/$target" "${seeds[@]}" >"$out/findings/$target.log" 2>&1 ||
    status=$?
  echo "$status" >"$out/findings/$target.status"
}
rm -f "$out"/findings/*.status
slots=$(nproc)
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$slots" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_target "$target" &
  running=$((running + 1))
done
wait

failed=0
printf '%-14s %14s %8s\n' target executions findings
for target in "${targets[@]}"; do
  log="$out/findings/$target.log"
  status=$(cat "$out/findings/$target.status" 2>/dev/null || echo 1)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  findings=$(find "$out/findings/$target" -type f | wc -l)
  printf '%-14s %14s %8s\n' "$target" "${runs:-0}" "$findings"
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    failed=1
    grep -m 5 -E 'ERROR|SUMMARY|runtime error' "$log" >&2 || true
  fi
done
exit $failed
