#!/usr/bin/env bash
# The main job: builds the sample crate that uses the retired FromMetaItem
# derive and shows rustc's diagnostic for it, runs the expand tool on a
# sample derive input and shows what the derives make of it, then builds and
# runs the example: a proc-macro crate whose options are read with
# `#[derive(FromMeta)]` types, and a crate that uses it (plus one that makes
# mistakes, to show the diagnostics its users get).
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1
[ -f "$HOME/.cargo/env" ] && . "$HOME/.cargo/env"

echo "== cargo build in samples/from_meta_item (fails on purpose) =="
if cargo build --quiet --manifest-path samples/from_meta_item/Cargo.toml --target-dir target/samples; then
  echo "expected a compile error, but the sample built" >&2
  exit 1
fi

cargo build --quiet -p quarvel_core --bin quarvel-expand || exit 1
status=0
for run in "FromMetaItem samples/inputs/options.rs" "FromMeta samples/inputs/options.rs" \
  "FromMeta samples/inputs/mode.rs"; do
  set -- $run
  derive=$1 input=$2
  echo
  echo "== quarvel-expand --derive $derive $input =="
  out=$(cargo run --quiet -p quarvel_core --bin quarvel-expand -- --derive "$derive" "$input")
  code=$?
  # 0: generated code, 1: compile errors, 2: an abandoned expansion; the
  # rest is a failure of the tool itself.
  if [ $code -eq 0 ] && command -v rustfmt >/dev/null; then
    printf '%s\n' "$out" | rustfmt --edition 2021 --emit stdout 2>/dev/null || printf '%s\n' "$out"
  else
    [ -n "$out" ] && printf '%s\n' "$out"
  fi
  echo "(exit status $code)"
  [ $code -le 2 ] || status=1
done

echo
echo "== cargo run in samples/example (greet_macro reads its options with FromMeta) =="
cargo run --quiet --manifest-path samples/example/Cargo.toml -p app --target-dir target/samples || status=1

echo
echo "== cargo build in samples/example/mistakes (fails on purpose) =="
if cargo build --quiet --manifest-path samples/example/mistakes/Cargo.toml --target-dir target/samples; then
  echo "expected compile errors, but the crate built" >&2
  status=1
fi
exit $status
