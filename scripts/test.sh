#!/usr/bin/env bash
# Runs every test: the include order and the format of the engine's modules,
# the engine's C++ tests through CTest (plain and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and Release builds with GCC and Clang,
# warnings as errors), then the Rust tests of the workspace, including the
# compile-fail snapshots, and clippy.
#
#   bash scripts/test.sh         # every test, as CI runs it (.ci/run)
#   bash scripts/test.sh quick   # the edit loop: the engine's Debug build
#                                # through CTest, then the workspace's cargo
#                                # tests and doc tests
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-full}
case $mode in
quick) bash scripts/setup.sh cxx cmake rust ;;
full) bash scripts/setup.sh ;;
*)
  echo "usage: bash scripts/test.sh [quick]" >&2
  exit 64
  ;;
esac
[ -f "$HOME/.cargo/env" ] && . "$HOME/.cargo/env"

jobs=$(nproc)
status=0

# One set of rustc flags for every cargo command of both runs: flags that
# differ would make each command rebuild every crate and rerun the engine's
# build script, so the doc tests reuse the build of the tests, and the
# quick run and the full one share their builds. Clippy compiles the
# workspace's own crates with its driver, the build script among them, and
# so builds the engine once more.
export RUSTFLAGS="${RUSTFLAGS:-} -D warnings"

# The engine's C++ tests, Debug build.
engine_tests() {
  cmake -S quarvel_core -B target/cmake -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build target/cmake -j "$jobs"
  ctest --test-dir target/cmake --output-on-failure -j "$jobs" || status=1
}

# The Rust tests of the workspace: unit, integration and compile-fail
# tests, then the doc tests (the guide and the option references).
cargo_tests() {
  cargo test --workspace --all-targets || status=1
  cargo test --workspace --doc || status=1
}

if [ "$mode" = quick ]; then
  engine_tests
  cargo_tests
  [ $status -eq 0 ] || echo "some tests failed" >&2
  exit $status
fi

# The engine's modules include one another only in the order data flows.
bash scripts/check_includes.sh || status=1

# The engine's C++ keeps the format of .clang-format (`clang-format -i` on
# the files below rewrites them so).
engine_cpp=$(find quarvel_core -type d \( -name target -o -name 'build*' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
clang-format --dry-run --Werror $engine_cpp || status=1
# The Rust crates keep rustfmt's format.
cargo fmt --all --check || status=1

engine_tests

cmake -S quarvel_core -B target/cmake-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARVEL_SANITIZE=ON >/dev/null
cmake --build target/cmake-sanitize -j "$jobs"
ctest --test-dir target/cmake-sanitize --output-on-failure -j "$jobs" || status=1

# Release builds with GCC and with Clang, warnings as errors: optimisation
# brings warnings of its own (GCC's -Wrestrict and -Wmaybe-uninitialized see
# through inlined standard code).
for cxx in g++ clang++; do
  dir=target/cmake-release-$cxx
  cmake -S quarvel_core -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$cxx >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" >/dev/null || status=1
done

# A user's release build compiles the engine in other units than CMake's;
# it prints no warning either (its own target folder, as its C++ flags
# differ).
CXXFLAGS="${CXXFLAGS:-} -Werror" cargo build --release -p quarvel_core --target-dir target/release-werror || status=1
cargo_tests
# The option references link to each other; a broken link fails here.
RUSTDOCFLAGS="${RUSTDOCFLAGS:-} -D warnings" cargo doc --workspace --no-deps --quiet || status=1
cargo clippy --workspace --all-targets -- -D warnings || status=1
# The worked derive example: what its macro's users see when they err.
cargo test --manifest-path samples/derive_example/Cargo.toml --target-dir target/samples || status=1

if [ $status -ne 0 ]; then
  echo "some tests failed" >&2
fi
exit $status
