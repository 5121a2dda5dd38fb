#!/usr/bin/env bash
# The game page's figures beside the desktop's, on this machine, both on software rendering: frames
# per second of the same bot run at 1280x720 in headless chromium (SwiftShader WebGL2) and in the
# desktop release build in a window under Xvfb (Mesa's llvmpipe), and their ratio; the page's weight,
# file by file, raw and gzip-compressed; the time from opening the page to the main menu on
# localhost; and what a frame that writes a stored value costs the page. By hand, not in the test
# command.
#   scripts/web-page-bench.sh [SECONDS]   (how long each frame rate is measured, default 20)
#   SPRINTWAY_PAGE_DIR=FOLDER measures a page built elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
page=${SPRINTWAY_PAGE_DIR:-build/web/page}
cmake --preset release >/dev/null && cmake --build --preset release --target sprintway >/dev/null
cmake --preset web >/dev/null && cmake --build --preset web >/dev/null
if [ ! -f "$page/index.html" ]; then
  echo "no page at $page/index.html: the sprintway_page target builds it" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The desktop: the running part of the bot's run, timed as the difference of a short and a long run,
# so start-up and loading drop out.
desktop_seconds() {  # desktop_seconds FRAMES
  rm -rf "$out/data"
  local t0 t1
  t0=$(date +%s.%N)
  vblank_mode=0 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1280x720x24" build/release/app/sprintway/sprintway --width 1280 --height 720 \
    --scene Game_Runner --bot --seed 3 --road City --frames "$1" --set serverTime.url=offline: \
    --data-dir "$out/data" >/dev/null 2>&1
  t1=$(date +%s.%N)
  echo "$t0 $t1" | awk '{print $2 - $1}'
}
short=600
long=$((short + seconds * 60))
a=$(desktop_seconds "$short")
b=$(desktop_seconds "$long")
desktop_fps=$(echo "$a $b" | awk -v n=$((long - short)) '{printf "%.1f", n / ($2 - $1)}')

node bench/webpage/page-figures.mjs "$page" "$seconds" >"$out/page.txt"
page_fps=$(awk '$1 == "page_fps" {print $2}' "$out/page.txt")
menu_best=$(awk '$1 == "menu_ms_best" {print $2}' "$out/page.txt")
menu_median=$(awk '$1 == "menu_ms_median" {print $2}' "$out/page.txt")

echo "bot run on the City road at 1280x720, software rendering"
printf "  %-40s %8s frames/s\n" "desktop release, window under Xvfb" "$desktop_fps"
printf "  %-40s %8s frames/s\n" "page in headless chromium" "$page_fps"
echo "$page_fps $desktop_fps" | awk '{printf "  page / desktop: %.2f\n", $1 / $2}'
echo
echo "the page's weight"
total=0
total_gz=0
while IFS= read -r file; do
  raw=$(stat -c %s "$file")
  gz=$(gzip -9 -c "$file" | wc -c)
  total=$((total + raw))
  total_gz=$((total_gz + gz))
  printf "  %-40s %10d bytes %10d gzipped\n" "${file#"$page"/}" "$raw" "$gz"
done < <(find "$page" -type f | sort)
printf "  %-40s %10d bytes %10d gzipped" "all" "$total" "$total_gz"
echo "$total_gz" | awk '{printf " (%.2f MB; aim: under 5 MB)\n", $1 / 1048576}'
echo
echo "opening the page to the main menu on localhost: best $menu_best ms, median of 3 $menu_median ms (aim: under 2000)"
echo
echo "the stored values in IndexedDB (the platform test page)"
node bench/webpage/storage-figures.mjs build/web/tests/browser | sed 's/^/  /'
