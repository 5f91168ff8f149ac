#!/usr/bin/env bash
# `cargo check` of a crate with 200 derived option structs of 10 fields
# each, written with quarvel (its syn 3 line, and its syn 2 line) and with
# the two peer libraries deluxe 0.5 (on syn 2) and attribute-derive 0.11 (on
# syn 3) (dependencies of the generated crates only), with
# the dependencies built and incremental compilation off. Reports the whole
# check's wall time and rustc's macro-expansion pass (`-Z time-passes` on
# the nightly toolchain), as medians with min-max over interleaved runs.
#
#   bash perf/check_time.sh [RUNS]        (default 5)
#
# Cores: QUARVEL_BENCH_CPUS (a taskset list; default the machine's last
# three cores, see perf/cores.sh) pins every timed command.
# QUARVEL_BENCH_REPO names the checkout whose quarvel is measured (default
# this one): a copy keeps edits made meanwhile out of the timing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${QUARVEL_BENCH_REPO:-$(pwd)}
runs=${1:-5}
# shellcheck source=perf/cores.sh
source perf/cores.sh
cpus=${QUARVEL_BENCH_CPUS:-$(last_cores 3)}
work=${QUARVEL_BENCH_DIR:-$(mktemp -d)}
structs=200

# The same 10 fields in every library: strings, flags, numbers and
# optional values, one field with a default.
gen_crate() {
  local name=$1 dep=$2 derive=$3 default=$4 header=$5 syn=$6
  mkdir -p "$work/$name/src"
  cat > "$work/$name/Cargo.toml" <<TOML
[package]
name = "check_$name"
version = "0.0.0"
edition = "2021"
publish = false
[workspace]
[dependencies]
$dep
# syn beside the library, on the library's major, as in a macro author's
# crate.
syn = "$syn"
TOML
  {
    for ((i = 0; i < structs; i++)); do
      echo "#[derive($derive)]"
      [ -n "$header" ] && echo "${header//@/$i}"
      cat <<RS
pub struct Options$i {
    pub name: String,
    pub title: String,
    #[$default]
    pub verbose: bool,
    pub enabled: bool,
    pub count: u32,
    pub limit: u64,
    pub level: Option<u32>,
    pub depth: Option<i64>,
    pub label: Option<String>,
    pub offset: i32,
}
RS
    done
  } > "$work/$name/src/lib.rs"
}

# A checkout from before the syn 3 line has only `quarvel/`, on syn 2.
crates=(quarvel)
if [ -d "$root/syn2" ]; then
  gen_crate quarvel "quarvel = { path = \"$root/quarvel\" }" "quarvel::FromMeta" "quarvel(default)" "" 3
  gen_crate quarvel_syn2 "quarvel = { path = \"$root/syn2/quarvel\" }" "quarvel::FromMeta" "quarvel(default)" "" 2
  crates+=(quarvel_syn2)
else
  gen_crate quarvel "quarvel = { path = \"$root/quarvel\" }" "quarvel::FromMeta" "quarvel(default)" "" 2
fi
gen_crate deluxe 'deluxe = "0.5"' "deluxe::ParseMetaItem" "deluxe(default)" "" 2
gen_crate attribute_derive 'attribute-derive = "0.11"' "attribute_derive::FromAttr" "attribute(optional)" \
  "#[attribute(ident = options@)]" 3
crates+=(deluxe attribute_derive)

# Dependencies built once per toolchain, outside the timing.
for c in "${crates[@]}"; do
  (cd "$work/$c" && cargo check --quiet --target-dir "$work/target-$c" \
    && cargo +nightly check --quiet --target-dir "$work/nightly-$c") >/dev/null 2>&1 \
    || { echo "$c: the crate does not check" >&2; (cd "$work/$c" && cargo check --target-dir "$work/target-$c") >&2; exit 1; }
done

declare -A wall expand
# One untimed round: the first check after the dependencies' build is slower.
for c in "${crates[@]}"; do
  touch "$work/$c/src/lib.rs"
  (cd "$work/$c" && CARGO_INCREMENTAL=0 cargo check --quiet --target-dir "$work/target-$c") >/dev/null 2>&1
done
for ((r = 0; r < runs; r++)); do
  for c in "${crates[@]}"; do
    touch "$work/$c/src/lib.rs"
    s=$(date +%s.%N)
    (cd "$work/$c" && CARGO_INCREMENTAL=0 taskset -c "$cpus" cargo check --quiet --target-dir "$work/target-$c") >/dev/null 2>&1
    e=$(date +%s.%N)
    wall[$c]+="$(echo "$e - $s" | bc) "
    touch "$work/$c/src/lib.rs"
    passes=$(cd "$work/$c" && CARGO_INCREMENTAL=0 taskset -c "$cpus" cargo +nightly rustc --quiet --lib \
      --target-dir "$work/nightly-$c" -- -Z time-passes 2>&1) \
      || { echo "$c: the nightly check failed:" >&2; echo "$passes" >&2; exit 1; }
    t=$(awk '/[[:space:]]macro_expand_crate$/ { sub(";", "", $2); print $2 }' <<<"$passes")
    # A nightly that names or prints the pass otherwise would leave no
    # figure, and the median of none would read as 0.00.
    [[ $t =~ ^[0-9]+(\.[0-9]+)?$ ]] \
      || { echo "$c: no macro_expand_crate time in -Z time-passes' output:" >&2; echo "$passes" >&2; exit 1; }
    expand[$c]+="$t "
  done
done

# median [min-max] of a list of numbers
stats() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f [%.2f-%.2f]", v[int((NR + 1) / 2)], v[1], v[NR] }'; }

echo "$structs structs of 10 fields, $runs interleaved runs, cores $cpus; seconds, median [min-max]"
printf '%-18s %-24s %-24s\n' library "cargo check (wall)" "macro_expand_crate"
for c in "${crates[@]}"; do
  printf '%-18s %-24s %-24s\n' "$c" "$(echo "${wall[$c]}" | stats)" "$(echo "${expand[$c]}" | stats)"
done
[ -n "${QUARVEL_BENCH_DIR:-}" ] || rm -rf "$work"
