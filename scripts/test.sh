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

# In CI (CI set, as .ci/run and CI services set it) snapshots are compared,
# never written: with QUARVEL_BLESS or TRYBUILD=overwrite the checked-in
# expansions and diagnostics would be rewritten and the run would pass
# whatever the code produces.
refuse_blessing_in_ci() {
  [ -n "${CI:-}" ] || return 0
  local var
  for var in QUARVEL_BLESS TRYBUILD; do
    if [ -n "${!var+set}" ]; then
      echo "$var is set in CI: the checked-in snapshots would be rewritten, not compared" >&2
      return 1
    fi
  done
}
refuse_blessing_in_ci || exit 1

jobs=$(nproc)
status=0

# ---- The summary line ----
# Each stage below begins with `stage NAME`, which prints a marker line
# `==> NAME`. The run's output is shown as it comes and kept, so that the
# last line can say, for every stage, whether it passed, with the test
# counts that cargo ("test result: ...") and CTest ("... tests failed out
# of N") printed in it, and how long the run took. A stage fails when it
# sets `status`; the status is then kept in `overall` and cleared for the
# next stage.
run_log=$(mktemp)
exec 3>&1 4>&2 > >(tee "$run_log") 2>&1
log_pid=$!
start_time=$SECONDS
stage_names=()
stage_results=()
overall=0

close_stage() {
  [ ${#stage_names[@]} -gt ${#stage_results[@]} ] || return 0
  if [ "$status" -eq 0 ]; then stage_results+=(ok); else stage_results+=(FAILED) overall=1; fi
  status=0
}

stage() {
  close_stage
  stage_names+=("$1")
  echo "==> $1"
}

# The counts of each stage's output, one line per stage in order.
stage_counts() {
  awk '
    /^==> / { if (n++) print out(); p = f = seen = 0; next }
    /^test result: / {
      for (i = 2; i < NF; i++) { if ($(i + 1) ~ /^passed/) p += $i; if ($(i + 1) ~ /^failed/) f += $i }
      seen = 1
    }
    / tests failed out of [0-9]+/ {
      for (i = 1; i < NF; i++) { if ($i == "tests" && $(i + 1) == "failed") cf = $(i - 1); if ($i == "of") t = $(i + 1) }
      p += t - cf; f += cf; seen = 1
    }
    function out() { if (!seen) return ""; return f ? p " passed, " f " failed" : p " passed" }
    END { if (n) print out() }' "$run_log"
}

# The summary line, then the exit with the run's status. Also on an early
# stop (a build that failed under `set -e`), naming the stage it stopped in.
finish() {
  local code=$? stopped=${1:-stopped} line="" i counts elapsed
  trap - EXIT
  [ "$stopped" = done ] || [ "$code" -eq 0 ] || status=$code
  close_stage
  [ "$stopped" = done ] || [ "$code" -eq 0 ] || stage_results[${#stage_results[@]} - 1]="STOPPED"
  # The output's copy is complete once tee has read everything.
  exec 1>&3 2>&4
  wait "$log_pid" 2>/dev/null || true
  mapfile -t counts < <(stage_counts)
  for i in "${!stage_names[@]}"; do
    line+="${line:+; }${stage_names[$i]} ${stage_results[$i]}${counts[$i]:+ (${counts[$i]})}"
  done
  rm -f "$run_log"
  elapsed=$((SECONDS - start_time))
  elapsed="$((elapsed / 60))m$(printf '%02d' $((elapsed % 60)))s"
  # On a line of its own, whatever the last output left unfinished.
  echo
  if [ "$overall" -eq 0 ]; then
    echo "test summary: $line; all passed in $elapsed"
  else
    echo "test summary: $line; FAILED, in $elapsed" >&2
  fi
  exit "$overall"
}
trap finish EXIT

# One set of rustc flags for every cargo command of both runs: flags that
# differ would make each command rebuild every crate and rerun the engine's
# build script, so the doc tests reuse the build of the tests, and the
# quick run and the full one share their builds. Clippy compiles the
# workspace's own crates with its driver, the build script among them, and
# so builds the engine once more.
export RUSTFLAGS="${RUSTFLAGS:-} -D warnings"

# The engine's C++ tests, Debug build, with GCC whatever CXX says (the
# README's GCC stages; the cargo stages below take each compiler in turn).
engine_tests() {
  cmake -S quarvel_core -B target/cmake -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ >/dev/null
  cmake --build target/cmake -j "$jobs"
  ctest --test-dir target/cmake --output-on-failure -j "$jobs" || status=1
}

# The Rust tests of the workspace: unit, integration and compile-fail
# tests, then the doc tests (the guide and the option references).
cargo_tests() {
  cargo test --workspace --all-targets || status=1
  cargo test --workspace --doc || status=1
}

# The same tests against the runtime's syn 2 line: its workspace (syn2/)
# holds the syn 2 package and links to the other crates, so the runtime's
# tests, the derive tests and their compile-fail snapshots all run again on
# syn 2. Its own target folder, as every crate is built anew on syn 2.
syn2_target=target/syn2
syn2_tests() {
  cargo test --manifest-path syn2/Cargo.toml --target-dir $syn2_target --workspace --all-targets || status=1
  cargo test --manifest-path syn2/Cargo.toml --target-dir $syn2_target --workspace --doc || status=1
}

# A sample workspace (made for the main line) built and tested on the syn 2
# line: a copy whose macro crate takes syn 2 and the syn 2 package, so the
# same macro source builds on either line. Cargo resolves syn 2 anew from
# the copied lock file.
sample_on_syn2() {
  local sample=$1 dir=$syn2_target/samples/$1
  rm -rf "$dir" && mkdir -p "$dir"
  tar --exclude=target -cf - -C samples "$sample" | tar -xf - -C "$syn2_target/samples"
  find "$dir" -name Cargo.toml -exec sed -i \
    -e 's|^quarvel = { path = "\(\.\./\)*quarvel" }|quarvel = { path = "'"$PWD"'/syn2/quarvel" }|' \
    -e 's|^syn = "3"|syn = "2"|' {} +
  cargo test --quiet --manifest-path "$dir/Cargo.toml" --target-dir "$syn2_target/samples-target" --workspace
}

if [ "$mode" = quick ]; then
  stage "engine tests (CTest, Debug)"
  engine_tests
  stage "cargo tests"
  cargo_tests
  finish done
fi

stage "include order"
# The engine's modules include one another only in the order data flows.
bash scripts/check_includes.sh || status=1

stage "format"
# The engine's C++ keeps the format of .clang-format (`clang-format -i` on
# the files below rewrites them so).
engine_cpp=$(find quarvel_core -type d \( -name target -o -name 'build*' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
clang-format --dry-run --Werror $engine_cpp || status=1
# The Rust crates keep rustfmt's format; each line's `syn_line.rs` is
# included as text, which cargo fmt does not reach.
cargo fmt --all --check || status=1
rustfmt --check --edition 2021 quarvel/syn_line.rs syn2/quarvel/syn_line.rs || status=1

stage "engine tests (CTest, Debug)"
engine_tests

stage "engine tests under ASan and UBSan"

cmake -S quarvel_core -B target/cmake-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARVEL_SANITIZE=ON -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build target/cmake-sanitize -j "$jobs"
ctest --test-dir target/cmake-sanitize --output-on-failure -j "$jobs" || status=1

# The robustness harness and the parse-time benchmark run on demand, and so
# build here, under the sanitizers and in Release: neither can stop
# compiling unseen. The harness runs for a few seconds, and one input again
# alone (`--seed S --only I`, as the README shows); its faults fail the run.
harness_and_benchmarks() {
  local repro ok=0
  cmake --build target/cmake-sanitize -j "$jobs" --target quarvel_fuzz || return 1
  repro=$(mktemp -d)
  target/cmake-sanitize/quarvel_fuzz --seed 1 --seconds 5 --jobs 2 --out "$repro" || ok=1
  target/cmake-sanitize/quarvel_fuzz --seed 1 --only 7 --out "$repro" >/dev/null || ok=1
  rm -rf "$repro"
  cmake --build target/cmake-release-g++ -j "$jobs" --target quarvel_parse_time || ok=1
  return $ok
}

stage "engine tests under ThreadSanitizer"
# ---- The engine under ThreadSanitizer ----
# rustc may call derives from several threads at once: the CTest suite,
# with a test that runs every derive on several threads together, built
# with -fsanitize=thread, fails on any data race.
cmake -S quarvel_core -B target/cmake-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ -DQUARVEL_SANITIZE=thread >/dev/null
cmake --build target/cmake-tsan -j "$jobs"
ctest --test-dir target/cmake-tsan --output-on-failure -j "$jobs" || status=1
# ---- end of the ThreadSanitizer block ----

# Release builds with GCC and with Clang, warnings as errors: optimisation
# brings warnings of its own (GCC's -Wrestrict and -Wmaybe-uninitialized see
# through inlined standard code).
stage "engine tests in Release (GCC, Clang)"
for cxx in g++ clang++; do
  dir=target/cmake-release-$cxx
  cmake -S quarvel_core -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$cxx >/dev/null
  cmake --build "$dir" -j "$jobs"
  # Quiet when it passes; a failure shows CTest's whole output.
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" >"$dir/ctest.log" 2>&1 || { cat "$dir/ctest.log" >&2; status=1; }
done

stage "robustness harness and benchmarks build"
harness_and_benchmarks || status=1

# A user's release build compiles the engine in other units than CMake's;
# it prints no warning either (its own target folder, as its C++ flags
# differ).
stage "release build without warnings"
CXXFLAGS="${CXXFLAGS:-} -Werror" cargo build --release -p quarvel_core --target-dir target/release-werror || status=1
stage "cargo tests"
cargo_tests
stage "cargo tests on syn 2"
syn2_tests
stage "rustdoc"
# The option references link to each other; a broken link fails here.
RUSTDOCFLAGS="${RUSTDOCFLAGS:-} -D warnings" cargo doc --workspace --no-deps --quiet || status=1
stage "clippy"
cargo clippy --workspace --all-targets -- -D warnings || status=1
# The code the derives write is clean under clippy's pedantic lints, in
# every crate of the workspace that uses them, which allow none of them:
# no pedantic lint may come from inside a derive's expansion (the crates'
# own code is not held to them).
pedantic_in_generated_code() {
  local found
  found=$(cargo clippy --workspace --all-targets --message-format=json -- -W clippy::pedantic 2>/dev/null |
    grep '"reason":"compiler-message"' |
    grep -E '"macro_decl_name":"#\[derive\((::quarvel::)?From(Meta|DeriveInput|Field|Variant|TypeParam|Attributes)\)\]"' |
    grep -oE '"file_name":"[^"]*","is_primary":true|"rendered":"[^\\]*' | sed 's/^"[a-z_]*":"//; s/",.*//' || true)
  [ -z "$found" ] && return 0
  echo "clippy's pedantic lints in generated code (message, then the file where the derive is used):" >&2
  echo "$found" >&2
  return 1
}
stage "clippy pedantic on generated code"
pedantic_in_generated_code || status=1
# The sample workspaces, the crates a macro author copies: each builds, its
# app prints what src/main.stdout holds, and its macro's `mistakes` crate
# gets the diagnostics, lines included, of its src/main.stderr (the
# macro's trybuild test). The same workspaces run again on the syn 2 line.
samples=(example derive_example attribute_example)
sample_tests() {
  local sample ok=0
  for sample in "${samples[@]}"; do
    cargo test --quiet --manifest-path "samples/$sample/Cargo.toml" --target-dir target/samples || ok=1
  done
  return $ok
}
stage "samples"
sample_tests || status=1
stage "clippy on syn 2"
# The syn 2 line differs from the main one only in its package.
cargo clippy --manifest-path syn2/Cargo.toml --target-dir $syn2_target -p quarvel --all-targets -- -D warnings || status=1
stage "samples on syn 2"
for sample in "${samples[@]}"; do
  sample_on_syn2 $sample || status=1
done

# ---- The engine's build script and the C++ compilers ----
# The build script runs the compiler itself. Each compiler the machine has
# builds the engine and the expand tool through cargo, warnings as errors,
# and the tools of all of them write the same code for the sample inputs
# (scripts/expand_all.sh, under every derive the tool names).
# CXX naming a wrapper before the compiler (as `sccache clang++` does) runs
# every compile through it: the wrapper records its calls. With no compiler
# on the PATH the build stops with its one line.
stage "the engine's build by each compiler"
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
# CXXFLAGS end with a mark, so that the calls show where they went: after
# the engine's own warning flags, and last before the unit (so that
# `-Werror` there, and any flag a user sets, wins over the script's).
last_flag=-DQUARVEL_CXXFLAGS_LAST
if CXX="$cxx_dir/record-cxx $wrapped" CXXFLAGS="${CXXFLAGS:-} -Werror $last_flag" \
  cargo build --quiet -p quarvel_core --target-dir target/cxx-wrapper; then
  # The compiler's version (for the object cache), then every unit.
  grep -q -- "^$wrapped --version\$" "$cxx_dir/calls" \
    && grep -q -- "^$wrapped .* -c .*/unit_[a-z]*\.cpp -o " "$cxx_dir/calls" \
    && ! grep -qv -- "^$wrapped " "$cxx_dir/calls" \
    || { echo "CXX with a wrapper: not every call went through it:" >&2; cat "$cxx_dir/calls" >&2; status=1; }
  ! grep -- " -c " "$cxx_dir/calls" | grep -qv -- " -Wall -Wextra .*-Werror $last_flag -c [^ ]*/unit_[a-z_]*\.cpp -o [^ ]*\$" \
    || { echo "CXX with a wrapper: a unit compiled without -Werror after -Wall -Wextra, or with flags after CXXFLAGS:" >&2; cat "$cxx_dir/calls" >&2; status=1; }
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
  for lock in Cargo.lock syn2/Cargo.lock samples/*/Cargo.lock samples/*/*/mistakes/Cargo.lock scripts/*/Cargo.lock; do
    cargo metadata --locked --format-version 1 --manifest-path "${lock%.lock}.toml" >/dev/null || ok=1
  done
  return $ok
}
stage "lock files"
check_locks || status=1

# The published crates package in dependency order, and a crate that
# depends on them as a user's crate does (scripts/packaged, its three
# dependencies pointed at the unpacked packages, never at the repository's
# paths) builds its derives and runs them, once on each line, with the
# versions of that line's lock file. That build is the packages'
# verification: cargo's own would unpack each into its cache once per
# version and build that stale copy on every later run. The syn 2 line's
# package, made in its own workspace, takes the engine crates from the
# packages just made (they are on no registry yet), and must hold real files
# where its folder has links.
version_of() { sed -n 's/^version = "\(.*\)"$/\1/p' "$1" | head -n 1; }
# Builds scripts/packaged in target/packaged/LINE against the engine's
# packages and the runtime package RUNTIME (a .crate), on syn SYN.
packaged_run() {
  local line=$1 syn=$2 runtime=$3 lock=$4 dir=target/packaged/$1 crate
  rm -rf "$dir" && mkdir -p "$dir/crates"
  cp scripts/packaged/main.rs "$lock" "$dir/"
  sed -e "s/^quarvel = \".*\"/quarvel = \"=$(basename "$runtime" .crate | sed 's/^quarvel-//')\"/" \
    -e "s/^syn = \".*\"/syn = \"$syn\"/" scripts/packaged/Cargo.toml >"$dir/Cargo.toml"
  printf '\n[patch.crates-io]\n' >>"$dir/Cargo.toml"
  for crate in target/package/quarvel_core-*.crate target/package/quarvel_macro-*.crate "$runtime"; do
    tar -xzf "$crate" -C "$dir/crates" || return 1
    crate=$(basename "$crate" .crate)
    printf '%s = { path = "crates/%s" }\n' "${crate%-*}" "$crate" >>"$dir/Cargo.toml"
  done
  [ -z "$(find "$dir/crates" -type l)" ] || { echo "the $line packages hold links" >&2; return 1; }
  cargo run --quiet --manifest-path "$dir/Cargo.toml"
}
check_packages() {
  local version runtime2 engine=target/packaged/engine
  version=$(version_of Cargo.toml)
  runtime2=$(version_of syn2/quarvel/Cargo.toml)
  rm -rf target/package/*.crate
  cargo package --quiet --no-verify --allow-dirty -p quarvel_core -p quarvel_macro -p quarvel || return 1
  rm -rf "$engine" && mkdir -p "$engine"
  tar -xzf "target/package/quarvel_core-$version.crate" -C "$engine" &&
    tar -xzf "target/package/quarvel_macro-$version.crate" -C "$engine" || return 1
  # The patch is recorded in the lock file as unused; the committed one is
  # put back.
  cp syn2/Cargo.lock "$engine/syn2.lock"
  cargo package --quiet --no-verify --allow-dirty --manifest-path syn2/Cargo.toml --target-dir $syn2_target -p quarvel \
    --config "patch.crates-io.quarvel_core.path=\"$engine/quarvel_core-$version\"" \
    --config "patch.crates-io.quarvel_macro.path=\"$engine/quarvel_macro-$version\""
  local packaged=$?
  cp "$engine/syn2.lock" syn2/Cargo.lock
  [ $packaged -eq 0 ] || return 1
  packaged_run syn3 3 "target/package/quarvel-$version.crate" Cargo.lock &&
    packaged_run syn2 2 "$syn2_target/package/quarvel-$runtime2.crate" syn2/Cargo.lock
}
stage "packages"
check_packages || status=1

# A copy of the workspace's sources in DIR, for a build with other
# dependency versions: copy_workspace DIR.
copy_workspace() {
  rm -rf "$1" && mkdir -p "$1"
  tar --exclude=target --exclude=quarvel_core/build --exclude='quarvel_core/build-*' -cf - \
    Cargo.toml Cargo.lock README.md quarvel quarvel_macro quarvel_core quarvel_tests testdata syn2 | tar -xf - -C "$1"
}

# The crates' `rust-version`, 1.82, builds and tests the workspace: a copy
# resolved with the newest dependency versions that 1.82 takes (cargo's
# fallback for incompatible `rust-version`s; the dev-dependencies' newest
# need later compilers). The compile-fail snapshots hold rustc's own texts
# too, which change between compilers: there the cases must still fail to
# compile, and a snapshot of quarvel's errors alone (no `error[E...]` of
# rustc's) must be the same as with the current compiler.
# A snapshot without the width of rustc's line-number gutter, which rustc
# 1.82 pads otherwise around a long multi-line span.
gutterless() { sed -E 's/^ *([0-9]+|\.\.\.)? *\|/\1|/' "$1"; }
check_rust_1_82() {
  local dir=target/rust-1.82 snapshot ok=0
  copy_workspace "$dir/workspace"
  (cd "$dir/workspace" && CARGO_RESOLVER_INCOMPATIBLE_RUST_VERSIONS=fallback cargo update --quiet) || return 1
  TRYBUILD=overwrite cargo +1.82 test --quiet --locked --manifest-path "$dir/workspace/Cargo.toml" \
    --target-dir "$dir/target" --workspace --all-targets || return 1
  for snapshot in $(cd "$dir/workspace" && find quarvel quarvel_tests -name '*.stderr'); do
    grep -q '^error\[E' "$snapshot" && continue
    diff -u <(gutterless "$snapshot") <(gutterless "$dir/workspace/$snapshot") >&2 ||
      { echo "rustc 1.82 reports otherwise: $snapshot" >&2; ok=1; }
  done
  return $ok
}
stage "Rust 1.82"
check_rust_1_82 || status=1

# Each dependency's requirement is the lowest version whose API the crates
# use: a copy of the workspace, resolved by nightly cargo with every direct
# dependency at the lowest version its requirement allows, builds and
# passes its tests, the compile-fail snapshots included (the doc tests, one
# crate each, would double the time of this check). The same for the syn 2
# line's workspace, whose requirements are its own.
check_minimal_versions() {
  local dir=target/minimal-versions line root
  cargo +nightly --version >/dev/null 2>&1 ||
    rustup toolchain install nightly --profile minimal --no-self-update >/dev/null || return 1
  copy_workspace "$dir/workspace"
  for line in syn3:. syn2:syn2; do
    root=${line#*:}
    (cd "$dir/workspace/$root" && cargo +nightly update --quiet -Z direct-minimal-versions) || return 1
    cargo test --quiet --locked --manifest-path "$dir/workspace/$root/Cargo.toml" \
      --target-dir "$dir/target-${line%%:*}" --workspace --tests || return 1
  done
}
stage "lowest dependency versions"
check_minimal_versions || status=1

finish done
