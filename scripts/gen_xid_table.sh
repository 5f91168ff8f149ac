#!/usr/bin/env bash
# Writes quarvel_core/syntax/xid_table.h, the engine's table of identifier
# characters, from the unicode-ident crate that the Rust side uses; the
# identifiers test of quarvel_core fails when the two differ.
set -euo pipefail
cd "$(dirname "$0")/.."
cargo run -q --manifest-path scripts/xid_table/Cargo.toml --target-dir target/xid_table \
  > quarvel_core/syntax/xid_table.h.new
mv quarvel_core/syntax/xid_table.h.new quarvel_core/syntax/xid_table.h
