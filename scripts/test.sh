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

# Says whether a test failed, and exits with the status.
finish() {
  [ $status -eq 0 ] || echo "some tests failed" >&2
  exit $status
}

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
  finish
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

# ---- The engine under ThreadSanitizer ----
# rustc may call derives from several threads at once: the CTest suite,
# with a test that runs every derive on several threads together, built
# with -fsanitize=thread, fails on any data race.
cmake -S quarvel_core -B target/cmake-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARVEL_SANITIZE=thread >/dev/null
cmake --build target/cmake-tsan -j "$jobs"
ctest --test-dir target/cmake-tsan --output-on-failure -j "$jobs" || status=1
# ---- end of the ThreadSanitizer block ----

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

# ---- The engine's build script and the C++ compilers ----
# The build script runs the compiler itself. Each compiler the machine has
# builds the engine and the expand tool through cargo, warnings as errors,
# and the tools of all of them write the same code for the sample inputs
# (scripts/expand_all.sh, under every derive the tool names).
# CXX naming a wrapper before the compiler (as `sccache clang++` does) runs
# every compile through it: the wrapper records its calls. With no compiler
# on the PATH the build stops with its one line.
cxx_dir=$(mktemp -d)
cat > "$cxx_dir/record-cxx" <<'SH'
#!/bin/sh
printf '%s\n' "$*" >> "${0%/*}/calls"
exec "$@"
SH
chmod +x "$cxx_dir/record-cxx"
built=()
for cxx in g++ clang++; do
  command -v "$cxx" >/dev/null || continue
  CXX=$cxx CXXFLAGS="${CXXFLAGS:-} -Werror" cargo build --quiet -p quarvel_core --target-dir "target/cxx-$cxx" || { status=1; continue; }
  QUARVEL_EXPAND="$PWD/target/cxx-$cxx/debug/quarvel-expand" bash scripts/expand_all.sh "$cxx_dir/expand-$cxx" >/dev/null || { status=1; continue; }
  built+=("$cxx")
done
for cxx in "${built[@]:1}"; do
  diff -rq "$cxx_dir/expand-${built[0]}" "$cxx_dir/expand-$cxx" || { echo "the engine built by $cxx writes other code than by ${built[0]}" >&2; status=1; }
done
rm -rf target/cxx-wrapper
wrapped=${built[0]:-c++}
if CXX="$cxx_dir/record-cxx $wrapped" cargo build --quiet -p quarvel_core --target-dir target/cxx-wrapper; then
  # The compiler's version (for the object cache), then every unit.
  grep -q -- "^$wrapped --version\$" "$cxx_dir/calls" \
    && grep -q -- "^$wrapped .* -c .*/unit_[a-z]*\.cpp -o " "$cxx_dir/calls" \
    && ! grep -qv -- "^$wrapped " "$cxx_dir/calls" \
    || { echo "CXX with a wrapper: not every call went through it:" >&2; cat "$cxx_dir/calls" >&2; status=1; }
else
  status=1
fi
mkdir "$cxx_dir/bin"
for tool in cargo rustc cc ld; do ln -s "$(command -v "$tool")" "$cxx_dir/bin/"; done
if PATH="$cxx_dir/bin" cargo build --quiet -p quarvel_core --target-dir target/cxx-none 2> "$cxx_dir/none"; then
  echo "the engine built without a C++ compiler on the PATH" >&2; status=1
else
  grep -qx "  error: quarvel's engine is C++20, and no C++ compiler was found: none of \`clang++\`, \`c++\`, \`g++\` is on the PATH." "$cxx_dir/none" \
    || { echo "without a C++ compiler, the build did not stop with its one line:" >&2; cat "$cxx_dir/none" >&2; status=1; }
fi
rm -rf "$cxx_dir"
# ---- end of the build script's block ----
# --- The packages and the stated minimum versions of their dependencies ---

# The committed lock files hold what the manifests ask for, so that every
# run resolves the same versions: the workspace's, the samples' and the
# table tool's.
check_locks() {
  local lock ok=0
  for lock in Cargo.lock samples/*/Cargo.lock samples/*/*/Cargo.lock scripts/*/Cargo.lock; do
    cargo metadata --locked --format-version 1 --manifest-path "${lock%.lock}.toml" >/dev/null || ok=1
  done
  return $ok
}
check_locks || status=1

# The three published crates package in dependency order, and a crate that
# depends on them as a user's crate does (scripts/packaged, its three
# dependencies pointed at the unpacked packages, never at the repository's
# paths) builds its derives and runs them, with the versions of the
# workspace's Cargo.lock. That build is the packages' verification: cargo's
# own would unpack each into its cache once per version and build that
# stale copy on every later run.
check_packages() {
  local dir=target/packaged crates="quarvel_core quarvel_macro quarvel" version crate
  version=$(sed -n 's/^version = "\(.*\)"$/\1/p' Cargo.toml | head -n 1)
  # shellcheck disable=SC2086 # one -p per crate
  cargo package --quiet --no-verify --allow-dirty $(printf -- '-p %s ' $crates) || return 1
  rm -rf "$dir/crates" && mkdir -p "$dir/crates"
  cp scripts/packaged/Cargo.toml scripts/packaged/main.rs Cargo.lock "$dir/"
  printf '\n[patch.crates-io]\n' >>"$dir/Cargo.toml"
  for crate in $crates; do
    tar -xzf "target/package/$crate-$version.crate" -C "$dir/crates"
    printf '%s = { path = "crates/%s-%s" }\n' "$crate" "$crate" "$version" >>"$dir/Cargo.toml"
  done
  cargo run --quiet --manifest-path "$dir/Cargo.toml"
}
check_packages || status=1

# Each dependency's requirement is the lowest version whose API the crates
# use: a copy of the workspace, resolved by nightly cargo with every direct
# dependency at the lowest version its requirement allows, builds and
# passes its tests, the compile-fail snapshots included (the doc tests, one
# crate each, would double the time of this check).
check_minimal_versions() {
  local dir=target/minimal-versions
  cargo +nightly --version >/dev/null 2>&1 ||
    rustup toolchain install nightly --profile minimal --no-self-update >/dev/null || return 1
  rm -rf "$dir/workspace" && mkdir -p "$dir/workspace"
  tar --exclude=target --exclude=quarvel_core/build --exclude='quarvel_core/build-*' -cf - \
    Cargo.toml quarvel quarvel_macro quarvel_core quarvel_tests testdata | tar -xf - -C "$dir/workspace"
  (cd "$dir/workspace" && cargo +nightly update --quiet -Z direct-minimal-versions) || return 1
  cargo test --quiet --locked --manifest-path "$dir/workspace/Cargo.toml" --target-dir "$dir/target" --workspace --tests
}
check_minimal_versions || status=1

finish
