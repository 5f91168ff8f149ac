#!/usr/bin/env bash
# Expands derive inputs under every derive and keeps what the expand tool
# printed, so that two versions of the engine can be compared output for
# output:
#
#   bash scripts/expand_all.sh /tmp/before            # samples/inputs/*.rs
#   bash scripts/expand_all.sh /tmp/after more/*.rs   # these files instead
#   diff -r /tmp/before /tmp/after
#
# For each FILE and derive NAME it writes FILE.NAME.out (stdout), .err
# (stderr) and .rc (exit status) into the folder, which it empties first.
# rustfmt is kept off the PATH, so the code is the tool's own layout, token
# for token. The tool is target/cmake/quarvel-expand (the CMake build), or
# $QUARVEL_EXPAND.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="${QUARVEL_EXPAND:-$root/target/cmake/quarvel-expand}"
[ $# -ge 1 ] || { echo "usage: bash scripts/expand_all.sh OUT_DIR [FILE...]" >&2; exit 64; }
[ -x "$tool" ] || { echo "expand_all: no expand tool at $tool (build it with CMake, or set QUARVEL_EXPAND)" >&2; exit 64; }
out="$1"
shift
[ $# -gt 0 ] || set -- "$root"/samples/inputs/*.rs
# The derive names, as the tool's usage line lists them.
names=$("$tool" --help | sed -e 's/.*NAME: //' -e 's/)$//' -e 's/,//g' -e 's/ or / /')
rm -rf "$out"
mkdir -p "$out"
for file in "$@"; do
  base=$(basename "$file" .rs)
  for name in $names; do
    status=0
    PATH=/nonexistent "$tool" --derive "$name" "$file" >"$out/$base.$name.out" 2>"$out/$base.$name.err" || status=$?
    echo "$status" >"$out/$base.$name.rc"
  done
done
echo "expand_all: $# inputs under $(echo $names | wc -w) derives into $out"
