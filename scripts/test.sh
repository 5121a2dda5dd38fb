#!/usr/bin/env bash
# Installs what is missing, then builds everything and runs every test under the address and
# undefined-behaviour sanitizers, and the threaded hand-offs under the thread sanitizer. (The plain
# debug build runs the same tests, less strictly: on two cores it would add a third to the time.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# Folder dependencies as docs/architecture.md lists them.
bash scripts/check-includes.sh
# Every C++ source as the repo's .clang-format lays it out.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
echo "== asan ==" >&2
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
# The WebAssembly build under node: the game's tests through its harness, and its bot runs and
# replays against the sanitizer build's, byte for byte.
echo "== web ==" >&2
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ctest --preset web -j "$jobs"
bash scripts/web-check.sh build/asan/app/sprintway/sprintway
# The hand-offs between threads (web requests, ad callbacks, sounds rendered side by side) under
# ThreadSanitizer.
echo "== tsan ==" >&2
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target test_web test_sdk_stress test_game_ads_stress test_audio
ctest --preset tsan -L tsan -j "$jobs"
# A short bounded fuzz of every parser (the long runs are scripts/fuzz.sh SECONDS, by hand).
echo "== fuzz ==" >&2
bash scripts/fuzz.sh 10
# The real game killed at 20 random frames, and a two-minute soak of every road under the sanitizers
# (the long runs are scripts/crashtest.sh 1000 and scripts/soak.sh 60, by hand).
echo "== crash ==" >&2
CRASHTEST_PRESET=asan bash scripts/crashtest.sh 20
echo "== soak ==" >&2
bash scripts/soak.sh 2
