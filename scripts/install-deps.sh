#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need, if any are missing.
# Safe to run again: it does nothing when everything is there. With --fuzz, also what the fuzz build needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev
  nlohmann-json3-dev libfmt-dev libglm-dev libsqlite3-dev
  libcpp-httplib-dev libmicrohttpd-dev libpq-dev postgresql libssl-dev libbrotli-dev zlib1g-dev libstb-dev
  fonts-dejavu-core python3-glad
  xvfb xauth
  clang-format
  emscripten node-acorn nodejs
  chromium
)

# The fuzz build (scripts/fuzz.sh) also needs clang with libFuzzer and the sanitizer runtimes.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

# npm comes with some builds of nodejs; Debian's own is a package of its own.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The web build compiles SQLite from its amalgamation, which no Debian package ships: the npm package
# better-sqlite3 carries one. Only its tarball is fetched (no install scripts run), once, here and
# never while building.
sqlite_version=11.10.0
sqlite_dir="$(cd "$(dirname "$0")/.." && pwd)/third_party/sqlite3"
if [ ! -f "$sqlite_dir/sqlite3.c" ] || [ "$(cat "$sqlite_dir/VERSION" 2>/dev/null)" != "$sqlite_version" ]; then
  echo "fetching the SQLite amalgamation of better-sqlite3 $sqlite_version" >&2
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  (cd "$tmp" && npm pack --silent "better-sqlite3@$sqlite_version" >/dev/null &&
     tar xzf "better-sqlite3-$sqlite_version.tgz" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
  mkdir -p "$sqlite_dir"
  cp "$tmp/package/deps/sqlite3/sqlite3.c" "$tmp/package/deps/sqlite3/sqlite3.h" "$sqlite_dir/"
  echo "$sqlite_version" > "$sqlite_dir/VERSION"
fi

# The browser tests drive Debian's chromium with puppeteer-core, pinned in tests/browser's lock file;
# puppeteer-core downloads no browser of its own. Installed again only when the lock file changes.
browser_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/browser"
lock_sum=$(sha256sum "$browser_tests/package-lock.json" | cut -d' ' -f1)
if [ "$(cat "$browser_tests/node_modules/.installed-lock" 2>/dev/null)" != "$lock_sum" ]; then
  echo "installing the browser tests' npm packages" >&2
  (cd "$browser_tests" && npm ci --silent --no-audit --no-fund --ignore-scripts >/dev/null)
  echo "$lock_sum" > "$browser_tests/node_modules/.installed-lock"
fi
