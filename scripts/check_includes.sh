#!/usr/bin/env bash
# Checks that the engine's modules include one another in the order data
# flows through them, and prints the include graph between modules.
#
#   bash scripts/check_includes.sh          # check; print violations only
#   bash scripts/check_includes.sh --graph  # also print every module edge
#
# A module is the first folder of a source's path below quarvel_core/. A
# source may include its own module and the modules before it in ORDER,
# never one after it. Tests (`*_test.cpp`) may also include the test
# helpers in test_support/. Exits 1 on a violation.
set -euo pipefail
cd "$(dirname "$0")/../quarvel_core"

ORDER="base tokens syntax error ast from_meta util options usage codegen derive bridge tools fuzz test_support"

graph=0
[ "${1:-}" = "--graph" ] && graph=1

sources=$(find . -path ./target -prune -o -path ./src -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)

# One line per include between modules: "FILE FROM TO".
edges=$(for f in $sources; do
  awk -v file="$f" '
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      inc = $0
      sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
      from = file; sub(/\/.*$/, "", from)
      to = inc
      if (to !~ /\//) to = "(root)"; else sub(/\/.*$/, "", to)
      if (from != to) print file, from, to
    }' "$f"
done)

rank() {
  local i=0 m
  for m in $ORDER; do
    [ "$m" = "$1" ] && { echo $i; return; }
    i=$((i + 1))
  done
  echo -1
}

status=0
while read -r file from to; do
  [ -n "$file" ] || continue
  rf=$(rank "$from")
  rt=$(rank "$to")
  if [ "$rf" -lt 0 ]; then
    echo "check_includes: $file: module '$from' is not in the order" >&2; status=1; continue
  fi
  if [ "$rt" -lt 0 ]; then
    echo "check_includes: $file includes '$to', which is not a module in the order" >&2; status=1; continue
  fi
  case "$file" in *_test.cpp) [ "$to" = test_support ] && continue ;; esac
  if [ "$rt" -gt "$rf" ]; then
    echo "check_includes: $file ($from) includes $to, which comes after it" >&2
    status=1
  fi
done <<< "$edges"

if [ $graph = 1 ]; then
  echo "module -> module (includes)"
  awk '{ print $2 " -> " $3 }' <<< "$edges" | sort | uniq -c | awk '{ printf "  %-12s -> %-12s %3d\n", $2, $4, $1 }'
fi
[ $status = 0 ] && echo "check_includes: every module includes only itself and the modules before it"
exit $status
