#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need, if any are missing.
# Safe to run again: it does nothing when everything is there. With --fuzz, also what the fuzz build needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev
  nlohmann-json3-dev libfmt-dev libglm-dev libsqlite3-dev
  libcpp-httplib-dev libmicrohttpd-dev libssl-dev libbrotli-dev zlib1g-dev libstb-dev
  fonts-dejavu-core python3-glad
  xvfb xauth
  clang-format
)

# The fuzz build (scripts/fuzz.sh) also needs clang with libFuzzer and the sanitizer runtimes.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
