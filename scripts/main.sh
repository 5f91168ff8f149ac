#!/usr/bin/env bash
# The main job, a demonstration of quarvel:
#   1. what the library does: the example macros' input beside what they
#      produce (samples/example, samples/derive_example);
#   2. what a macro's user sees for common mistakes (the `mistakes` crates,
#      which fail to compile on purpose);
#   3. the expand tool on sample derive inputs, each beside its output;
#   4. the retired FromMetaItem derive, refused with its replacement named.
# Ends with a one-line summary; exits non-zero when something that should
# work did not, or something that should fail did not.
set -uo pipefail
cd "$(dirname "$0")/.."

echo "Setting up (a C++ compiler and Rust's rustfmt, when missing)..."
bash scripts/setup.sh cxx rust || exit 1
[ -f "$HOME/.cargo/env" ] && . "$HOME/.cargo/env"

target=target/samples
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
failed=()
done_steps=()

section() {
  echo
  echo "================================================================"
  echo "$1"
  echo "================================================================"
}

# `build WHAT -- CARGO ARGS`: says what is built, runs cargo showing each
# crate as it starts to compile, and shows cargo's whole output only on
# failure. grep and sed pass each line on as it comes (`--line-buffered`,
# `-u`), so that a log written to a file shows each crate as it starts too.
build() {
  local what=$1
  shift 2
  echo "Building $what..."
  cargo "$@" 2>&1 | tee "$log/build" | grep --line-buffered -E '^ +Compiling ' | sed -u 's/^ */  /'
  local code=${PIPESTATUS[0]}
  [ "$code" -eq 0 ] || cat "$log/build" >&2
  return "$code"
}

# The width that two columns may take: the terminal's, or 200 in a log.
columns=200
if [ -t 1 ]; then
  columns=$(tput cols 2>/dev/null || echo 80)
fi

# `beside TITLE FILE TITLE FILE`: the two texts in two columns when they fit
# in $columns, else one after the other.
beside() {
  local left_width right_width
  left_width=$(awk '{ if (length > w) w = length } END { print w + 0 }' "$2")
  right_width=$(awk '{ if (length > w) w = length } END { print w + 0 }' "$4")
  [ "$left_width" -lt "${#1}" ] && left_width=${#1}
  if [ $((left_width + right_width + 3)) -le "$columns" ]; then
    awk -v w="$left_width" -v lt="$1" -v rt="$3" -v right="$4" '
      BEGIN {
        printf "%-" w "s | %s\n", lt, rt
        line = ""; for (i = 0; i < w; i++) line = line "-"
        printf "%s-+-%s\n", line, "--------"
        while ((getline r < right) > 0) rows[n++] = r
      }
      { left[m++] = $0 }
      END {
        max = m > n ? m : n
        for (i = 0; i < max; i++) printf "%-" w "s | %s\n", (i < m ? left[i] : ""), (i < n ? rows[i] : "")
      }' "$2"
  else
    echo "--- $1"
    cat "$2"
    echo "--- $3"
    cat "$4"
  fi
}

# The part of a source file that uses a macro: what follows its docs, `use`
# lines and inner attributes, up to `fn main`, without blank lines at either
# end.
uses_of() {
  awk '{ line[NR] = $0 } /^(use |#!\[|\/\/!)/ { start = NR }
    END {
      for (i = start + 1; i <= NR && line[i] !~ /^fn main/; i++) {
        if (line[i] == "") { blank++; continue }
        if (printed && blank) print ""
        print line[i]; printed = 1; blank = 0
      }
    }' "$1"
}

# `refused WHAT MANIFEST`: builds a crate that must not compile and shows
# rustc's errors; fails when it compiles or reports no error.
refused() {
  local what=$1 manifest=$2
  echo "Building $what (fails on purpose)..."
  if cargo build --quiet --manifest-path "$manifest" --target-dir "$target" >"$log/out" 2>"$log/err"; then
    echo "expected compile errors, but $what built" >&2
    return 1
  fi
  grep -vE '^(error: could not compile|warning: build failed)' "$log/err"
  local errors
  errors=$(grep -cE '^error(\[E[0-9]+\])?: ' "$log/err")
  errors=$((errors - $(grep -cE '^error: could not compile' "$log/err")))
  [ "$errors" -eq 1 ] && echo "($what: 1 compile error)" || echo "($what: $errors compile errors, each at its place)"
  [ "$errors" -gt 0 ]
}

# Builds and runs the `app` crate of the sample workspace DIR and shows its
# uses of the macro beside what it prints: demo DIR CRATES NAME STEP.
demo() {
  local dir=$1 crates=$2 name=$3 step=$4
  if build "$dir ($crates)" -- build --manifest-path "$dir/Cargo.toml" -p app --target-dir "$target" &&
    cargo run --quiet --manifest-path "$dir/Cargo.toml" -p app --target-dir "$target" >"$log/$name.out"; then
    uses_of "$dir/app/src/main.rs" >"$log/$name.in"
    echo
    beside "$dir/app/src/main.rs" "$log/$name.in" "what it prints" "$log/$name.out"
    done_steps+=("$step")
  else
    failed+=("$dir")
  fi
}

# Shows what the crate DIR writes and the diagnostics it gets, which must
# stop its build: mistakes DIR WHAT STEP.
mistakes() {
  local dir=$1 what=$2 step=$3
  echo "$dir $what"
  echo
  uses_of "$dir/src/main.rs"
  echo
  if refused "$dir" "$dir/Cargo.toml"; then
    done_steps+=("$step")
  else
    failed+=("$dir")
  fi
}

# ------------------------------------------------------------------------
section "1. What quarvel does"

echo "samples/example/greet_macro is a derive macro, #[derive(Greet)], whose"
echo "#[greet(...)] options are plain Rust types with #[derive(FromMeta)]."
echo "samples/example/app uses it; below, what it writes beside what it prints."
echo "(The first build compiles quarvel's engine, C++, which takes a minute.)"
demo samples/example "greet_macro, app" greet "example ran"

if [ -f samples/derive_example/Cargo.toml ]; then
  echo
  echo "samples/derive_example/describe_macro is a derive macro whose options"
  echo "are read with #[derive(FromDeriveInput)], FromField and FromVariant."
  demo samples/derive_example "describe_macro, app" describe "derive example ran"
fi

# ------------------------------------------------------------------------
section "2. What a macro's user sees for mistakes"

mistakes samples/example/greet_macro/mistakes "writes #[greet(...)] with typos and wrong forms:" "mistakes refused"

if [ -f samples/derive_example/describe_macro/mistakes/Cargo.toml ]; then
  echo
  mistakes samples/derive_example/describe_macro/mistakes "misuses the derive macro's options:" "derive mistakes refused"
fi

# ------------------------------------------------------------------------
section "3. The expand tool: what a derive generates"

tool_ok=0
# Built in the samples' target folder, so that the engine's build script
# finds the objects it kept from the builds above: of the C++, only the
# tool's own is compiled.
if build "quarvel-expand (the engine's command-line tool)" -- build -p quarvel_core --bin quarvel-expand --target-dir "$target"; then
  expand=$target/debug/quarvel-expand
  # Each input with the derive it is meant for, and the exit status the
  # tool gives: 0 generated code, 1 compile errors, 2 an abandoned expansion.
  for run in "FromMeta samples/inputs/options.rs 0" "FromDeriveInput samples/inputs/derive_options.rs 0" \
    "FromMeta samples/inputs/typos.rs 1"; do
    set -- $run
    derive=$1 input=$2 want=$3
    [ -f "$input" ] || continue
    echo
    echo "\$ quarvel-expand --derive $derive $input"
    "$expand" --derive "$derive" "$input" >"$log/expand.out" 2>"$log/expand.err"
    code=$?
    cat "$log/expand.err" >>"$log/expand.out"
    beside "$input" "$input" "its output (exit status $code)" "$log/expand.out"
    if [ "$code" -eq "$want" ]; then
      tool_ok=$((tool_ok + 1))
    else
      echo "expected exit status $want from quarvel-expand --derive $derive $input" >&2
      failed+=("quarvel-expand $derive $input")
    fi
  done
  done_steps+=("expand tool on $tool_ok inputs")
else
  failed+=("quarvel-expand")
fi

# ------------------------------------------------------------------------
section "4. The retired derive"

echo "samples/from_meta_item still uses #[derive(FromMetaItem)]:"
if refused "samples/from_meta_item" samples/from_meta_item/Cargo.toml &&
  grep -q 'quarvel::FromMetaItem has been replaced by quarvel::FromMeta' "$log/err"; then
  done_steps+=("retired derive refused")
else
  failed+=("samples/from_meta_item")
fi

echo
if [ ${#failed[@]} -eq 0 ]; then
  summary=$(IFS=,; echo "${done_steps[*]}" | sed 's/,/, /g')
  echo "main job: all as expected ($summary)"
  exit 0
fi
summary=$(IFS=,; echo "${failed[*]}" | sed 's/,/, /g')
echo "main job: FAILED: $summary"
exit 1
