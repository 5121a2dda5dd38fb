#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the leaderboard's tests: initdb in a temporary folder, listening
# on a free loopback port only, trusted local connections, no fsync. PostgreSQL refuses to run as
# root, so as root it runs as the package's postgres user.
#
#   scripts/pg-test.sh start STATE   starts it; STATE gets "url=postgresql://..." and "dir=...",
#                                    or "skip=why" when no PostgreSQL is installed
#   scripts/pg-test.sh stop STATE    stops it and removes its folder
set -euo pipefail
command=${1:?start or stop}
state=${2:?a state file}

as_owner=()
if [ "$(id -u)" -eq 0 ]; then as_owner=(runuser -u postgres --); fi

if [ "$command" = stop ]; then
  [ -f "$state" ] || exit 0
  dir=$(sed -n 's/^dir=//p' "$state")
  bin=$(sed -n 's/^bin=//p' "$state")
  if [ -n "$dir" ] && [ -d "$dir" ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
  fi
  rm -f "$state"
  exit 0
fi

# A cluster left by a run that was interrupted before its stop.
[ -f "$state" ] && "$0" stop "$state"

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "skip=no PostgreSQL binaries under /usr/lib/postgresql (scripts/install-deps.sh installs them)" >"$state"
  exit 0
fi
if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
  echo "skip=running as root and there is no postgres user to run PostgreSQL as" >"$state"
  exit 0
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/leaderboard-pg-XXXXXX")
chmod 700 "$dir"
if [ "$(id -u)" -eq 0 ]; then chown postgres "$dir"; fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
if ! "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1; then
  cat "$dir/initdb.log" >&2
  rm -rf "$dir"
  exit 1
fi
if ! "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
  -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c synchronous_commit=off -c max_connections=200" \
  start >/dev/null; then
  cat "$dir/server.log" >&2
  rm -rf "$dir"
  exit 1
fi
{
  echo "url=postgresql://postgres@127.0.0.1:$port/postgres"
  echo "dir=$dir"
  echo "bin=$bin"
} >"$state"
echo "PostgreSQL on 127.0.0.1:$port in $dir"
