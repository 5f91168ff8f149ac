#!/usr/bin/env bash
# Parse time of a 1,000-field derive input with an optimised engine build.
# Run on demand.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S quarvel_core -B target/cmake-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARVEL_TESTS=OFF >/dev/null
cmake --build target/cmake-release -j 8 --target quarvel_parse_time >/dev/null
target/cmake-release/quarvel_parse_time
