#!/usr/bin/env bash
# Fails on an include that breaks the folder dependencies listed in docs/architecture.md: every
# `#include "a/b/..."` of a source under a listed folder must name a folder its row allows (a row
# naming `game` or `platform` allows everything below it), and the third-party headers stay in the
# folders that wrap them.
set -euo pipefail
cd "$(dirname "$0")/.."
doc=docs/architecture.md
declare -A allowed headers
while IFS='|' read -r _ folder deps _; do
  folder=$(echo "$folder" | xargs)
  deps=$(echo "$deps" | tr -d ' ')
  [[ $folder =~ ^(platform|game|app)(/|$) ]] || continue
  allowed[$folder]=$deps
done < <(grep -E '^\| *(platform|game|app)' "$doc")
while IFS='|' read -r _ names where _; do
  names=$(echo "$names" | tr -d ' ')
  where=$(echo "$where" | tr -d ' ')
  [[ -n $names && $names != header && $names != --- ]] || continue
  headers[$names]=$where
done < <(sed -n '/^## Third-party headers/,$p' "$doc" | grep -E '^\| *[a-zA-Z]')

fail=0
# The row a file falls under: the longest listed folder that prefixes its path.
row_of() {
  local path=$1 best=""
  for folder in "${!allowed[@]}"; do
    if [[ $path == "$folder"/* && ${#folder} -gt ${#best} ]]; then best=$folder; fi
  done
  echo "$best"
}
permits() {
  local deps=$1 target=$2 dep
  IFS=',' read -ra list <<<"$deps"
  for dep in "${list[@]}"; do
    [[ -z $dep ]] && continue
    if [[ $target == "$dep" || $target == "$dep"/* ]]; then return 0; fi
  done
  return 1
}
while IFS= read -r file; do
  row=$(row_of "$file")
  [[ -n $row ]] || continue
  while IFS= read -r line; do
    inc=${line#*\"}
    inc=${inc%%\"*}
    [[ $inc == */* ]] || continue
    top=${inc%%/*}
    [[ $top == platform || $top == game || $top == app ]] || continue
    target=$(dirname "$inc")
    [[ $target == "$row" || $target == "$row"/* ]] && continue
    if ! permits "${allowed[$row]}" "$target"; then
      echo "$file: includes \"$inc\", which $row may not use (docs/architecture.md)" >&2
      fail=1
    fi
  done < <(grep -E '^\s*#\s*include\s+"' "$file" || true)
  for names in "${!headers[@]}"; do
    pattern=$(echo "$names" | sed 's/,/|/g')
    if grep -qiE "^\s*#\s*include\s+<($pattern)[^a-z_]" "$file"; then
      ok=0
      IFS=',' read -ra places <<<"${headers[$names]}"
      for place in "${places[@]}"; do
        [[ $file == "$place"/* ]] && ok=1
      done
      if [[ $ok == 0 ]]; then
        echo "$file: includes a header of $names outside ${headers[$names]} (docs/architecture.md)" >&2
        fail=1
      fi
    fi
  done
done < <(git ls-files 'platform/*.cpp' 'platform/*.h' 'game/*.cpp' 'game/*.h' 'app/*.cpp' 'app/*.h')
if [[ $fail == 0 ]]; then echo "includes follow docs/architecture.md"; fi
exit $fail
