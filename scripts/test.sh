#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the debug build, the address and
# undefined-behaviour sanitizer build, and the threaded hand-offs under the thread sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
for preset in dev asan; do
  echo "== $preset ==" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# The hand-offs between threads (web requests, ad callbacks) under ThreadSanitizer.
echo "== tsan ==" >&2
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target test_web test_sdk_stress test_game_ads_stress
ctest --preset tsan -L tsan -j "$jobs"
# A short bounded fuzz of every parser (the long runs are scripts/fuzz.sh SECONDS, by hand).
echo "== fuzz ==" >&2
bash scripts/fuzz.sh 10
# The real game killed at 20 random frames, and a two-minute soak of every road under the sanitizers
# (the long runs are scripts/crashtest.sh 1000 and scripts/soak.sh 60, by hand).
echo "== crash ==" >&2
bash scripts/crashtest.sh 20
echo "== soak ==" >&2
bash scripts/soak.sh 2
