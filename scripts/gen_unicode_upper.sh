#!/usr/bin/env bash
# Writes quarvel_core/from_meta/unicode_upper.h, the engine's table of
# upper-case characters (the snake-case rename of variant names inserts an
# underscore before each), from the Unicode database of python3. Python 3.11
# (Debian 12's) has Unicode 14, the table's version; a later Python writes
# the table of its own version, and says so in the header.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 scripts/unicode_upper/main.py > quarvel_core/from_meta/unicode_upper.h.new
mv quarvel_core/from_meta/unicode_upper.h.new quarvel_core/from_meta/unicode_upper.h
