#!/usr/bin/env bash
# Clean build time of quarvel_macro with its engine beside a clean build of
# syn 2 with the `full` feature, in one run: CPU seconds (user + system) and
# wall seconds, each into an empty target directory. Run on demand.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/syn_full/src"
cat > "$work/syn_full/Cargo.toml" <<'TOML'
[package]
name = "syn_full_build"
version = "0.0.0"
edition = "2021"
publish = false
[workspace]
[dependencies]
syn = { version = "2", features = ["full"] }
TOML
echo > "$work/syn_full/src/lib.rs"
# Fetch first so that downloads are not timed.
cargo fetch --quiet
cargo fetch --quiet --manifest-path "$work/syn_full/Cargo.toml"

measure() {
  local label=$1; shift
  local out="$work/time.$label"
  /usr/bin/time -f "%e %U %S" -o "$out" "$@" >/dev/null 2>&1
  read -r wall user sys < "$out"
  printf '%-34s wall %6.2f s   cpu %6.2f s\n' "$label" "$wall" "$(echo "$user + $sys" | bc)"
}

measure "quarvel_macro (with the engine)" cargo build --quiet -p quarvel_macro --target-dir "$work/t1"
measure "syn 2, features = [\"full\"]" cargo build --quiet --manifest-path "$work/syn_full/Cargo.toml" --target-dir "$work/t2"
