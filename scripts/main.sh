#!/usr/bin/env bash
# The main job: builds the sample crate that uses the retired FromMetaItem
# derive and shows rustc's diagnostic for it.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1
[ -f "$HOME/.cargo/env" ] && . "$HOME/.cargo/env"

echo "== cargo build in samples/from_meta_item (fails on purpose) =="
if cargo build --quiet --manifest-path samples/from_meta_item/Cargo.toml --target-dir target/samples; then
  echo "expected a compile error, but the sample built" >&2
  exit 1
fi
exit 0
