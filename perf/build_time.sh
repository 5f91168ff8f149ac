#!/usr/bin/env bash
# Clean build cost of a small proc-macro crate whose 8-field options struct
# is derived, with quarvel's syn 3 line (the engine built by the compiler
# the build picks by itself, and by each of `g++` and `clang++` the machine
# has, through CXX) and its syn 2 line, beside the same crate with deluxe
# 0.5 (on syn 2) and with attribute-derive 0.11 (on syn 3), and beside
# options parsed by hand with syn 3's `parse_nested_meta` (syn `full` and
# syn's default features). Also `cargo build -p quarvel_macro` alone beside
# syn 3 `full` alone. The `+serde` rows build the quarvel lines and deluxe
# with `serde_derive` in the same build, as most macro crates' users have
# it: serde_derive is on syn 3, so the syn 3 line shares its syn.
#
# Every build goes into an empty target directory (debug profile), at each
# job count, pinned with taskset to as many cores as jobs: the last ones
# the machine has (`-j2` on the last two, `-j4` on the last four; see
# perf/cores.sh), or QUARVEL_BENCH_CPUS_J2, QUARVEL_BENCH_CPUS_J4 (any
# `QUARVEL_BENCH_CPUS_J<N>`) as taskset lists. The
# builds are interleaved (one run of each, then the next run), so that a
# change in the machine's load falls on all of them alike. Prints, for each
# build and job count, the median wall and CPU (user + system) seconds with
# the min-max. Run on demand, never by the tests.
#
#   bash perf/build_time.sh [RUNS]          (default 5)
#   JOBS="2 4" ONLY="quarvel deluxe" QUARVEL_OTHERS="base=/path/to/checkout ..." ...
#
# QUARVEL_OTHERS adds the same quarvel builds from other checkouts (rows
# named after them), to compare changes with where they started in one run.
# The peers are dependencies of the crates this script writes into a
# temporary folder, never of quarvel's.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
jobs=${JOBS:-2 4}
others=${QUARVEL_OTHERS:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The proc macro every crate implements: `#[derive(Bench)]` reads
# `#[opts(...)]` into eight fields and writes a constant from them.
macro_body='
#[proc_macro_derive(Bench, attributes(opts))]
pub fn derive_bench(input: proc_macro::TokenStream) -> proc_macro::TokenStream {
    let input = syn::parse_macro_input!(input as syn::DeriveInput);
    match read(&input) {
        Ok(o) => {
            let ident = &input.ident;
            let text = format!(
                "{} {:?} {} {:?} {:?} {:?} {:?} {:?}",
                o.name,
                o.rename,
                o.skip,
                o.count,
                o.limit,
                o.with,
                o.prefix,
                o.doc,
            );
            quote::quote!(impl #ident { pub const OPTS: &str = #text; }).into()
        }
        Err(e) => e.into(),
    }
}
'
fields='
    name: String,
    rename: Option<String>,
    skip: bool,
    count: Option<u32>,
    limit: Option<u64>,
    with: Option<String>,
    prefix: Option<String>,
    doc: Option<String>,'

# new_crate DIR NAME DEPENDENCIES SOURCE
new_crate() {
  mkdir -p "$work/$1/src"
  cat > "$work/$1/Cargo.toml" <<TOML
[package]
name = "$2"
version = "0.0.0"
edition = "2021"
publish = false
[workspace]
[lib]
proc-macro = true
[dependencies]
$3
TOML
  printf '%s\n' "$4" > "$work/$1/src/lib.rs"
}

# quarvel_crate DIR CHECKOUT [LINE]: LINE is the folder of the runtime
# package in the checkout; its syn is the one that package names (a
# checkout from before the syn 3 line has only `quarvel/`, on syn 2).
quarvel_crate() {
  local package=$2/${3:-quarvel} syn=2
  if [ "${3:-quarvel}" = quarvel ] && [ -d "$2/syn2" ]; then syn=3; fi
  new_crate "$1" bench_quarvel "quarvel = { path = \"$package\" }
syn = \"$syn\"
quote = \"1\"
proc-macro2 = \"1\"" "
#[derive(quarvel::FromMeta)]
struct Opts {$fields
}
// The items of every \`#[opts(...)]\`, read as one list.
fn read(input: &syn::DeriveInput) -> Result<Opts, proc_macro2::TokenStream> {
    let mut items = Vec::new();
    for attr in input.attrs.iter().filter(|a| a.path().is_ident(\"opts\")) {
        let list = quarvel::util::parse_attribute_to_meta_list(attr).map_err(|e| e.write_errors())?;
        items.extend(quarvel::ast::NestedMeta::parse_meta_list(list.tokens).map_err(|e| quarvel::Error::from(e).write_errors())?);
    }
    <Opts as quarvel::FromMeta>::from_list(&items).map_err(|e| e.write_errors())
}
$macro_body"
  # `bool` fields are flags that default to false only when asked.
  sed -i 's/^    skip: bool,/    #[quarvel(default)]\n    skip: bool,/' "$work/$1/src/lib.rs"
}

quarvel_crate quarvel "$repo"
quarvel_crate quarvel_syn2 "$repo" syn2/quarvel
for other in $others; do
  quarvel_crate "quarvel_${other%%=*}" "${other#*=}"
done

new_crate deluxe bench_deluxe 'deluxe = "0.5"
syn = "2"
quote = "1"
proc-macro2 = "1"' "
#[derive(deluxe::ParseAttributes)]
#[deluxe(attributes(opts))]
struct Opts {$fields
}
fn read(input: &syn::DeriveInput) -> Result<Opts, proc_macro2::TokenStream> {
    deluxe::parse_attributes(input).map_err(|e| e.into_compile_error())
}
$macro_body"
sed -i 's/^    \(rename\|skip\|count\|limit\|with\|prefix\|doc\):/    #[deluxe(default)]\n    \1:/' "$work/deluxe/src/lib.rs"

# attribute-derive 0.11 is built on syn 3: the crate uses the same.
new_crate attribute_derive bench_attribute_derive 'attribute-derive = "0.11"
syn = "3"
quote = "1"
proc-macro2 = "1"' "
#[derive(attribute_derive::FromAttr)]
#[attribute(ident = opts)]
struct Opts {$fields
}
fn read(input: &syn::DeriveInput) -> Result<Opts, proc_macro2::TokenStream> {
    <Opts as attribute_derive::FromAttr>::from_attributes(&input.attrs).map_err(|e| e.to_compile_error())
}
$macro_body"

by_hand_source="
#[derive(Default)]
struct Opts {$fields
}
fn read(input: &syn::DeriveInput) -> Result<Opts, proc_macro2::TokenStream> {
    let mut o = Opts::default();
    let mut name = None;
    for attr in input.attrs.iter().filter(|a| a.path().is_ident(\"opts\")) {
        attr.parse_nested_meta(|meta| {
            let key = meta.path.get_ident().map(|i| i.to_string()).unwrap_or_default();
            match key.as_str() {
                \"name\" => name = Some(meta.value()?.parse::<syn::LitStr>()?.value()),
                \"rename\" => o.rename = Some(meta.value()?.parse::<syn::LitStr>()?.value()),
                \"skip\" => o.skip = true,
                \"count\" => o.count = Some(meta.value()?.parse::<syn::LitInt>()?.base10_parse()?),
                \"limit\" => o.limit = Some(meta.value()?.parse::<syn::LitInt>()?.base10_parse()?),
                \"with\" => o.with = Some(meta.value()?.parse::<syn::LitStr>()?.value()),
                \"prefix\" => o.prefix = Some(meta.value()?.parse::<syn::LitStr>()?.value()),
                \"doc\" => o.doc = Some(meta.value()?.parse::<syn::LitStr>()?.value()),
                _ => return Err(meta.error(\"unknown option\")),
            }
            Ok(())
        })
        .map_err(|e| e.to_compile_error())?;
    }
    match name {
        Some(n) => o.name = n,
        None => return Err(syn::Error::new_spanned(&input.ident, \"missing \`name\`\").to_compile_error()),
    }
    Ok(o)
}
$macro_body"
new_crate by_hand_full bench_by_hand_full 'syn = { version = "3", features = ["full"] }
quote = "1"
proc-macro2 = "1"' "$by_hand_source"
new_crate by_hand_default bench_by_hand_default 'syn = "3"
quote = "1"
proc-macro2 = "1"' "$by_hand_source"

mkdir -p "$work/syn_full/src"
cat > "$work/syn_full/Cargo.toml" <<'TOML'
[package]
name = "syn_full_build"
version = "0.0.0"
edition = "2021"
publish = false
[workspace]
[dependencies]
syn = { version = "3", features = ["full"] }
TOML
echo > "$work/syn_full/src/lib.rs"

# The same crate, with serde_derive in its build.
with_serde() {
  cp -r "$work/$1" "$work/$1_serde"
  echo 'serde_derive = "1"' >> "$work/$1_serde/Cargo.toml"
}
for crate in quarvel quarvel_syn2 deluxe; do with_serde $crate; done

# label -> cargo arguments (the target directory is added per run).
declare -A build=(
  [quarvel]="--manifest-path $work/quarvel/Cargo.toml"
  [quarvel-syn2]="--manifest-path $work/quarvel_syn2/Cargo.toml"
  [quarvel+serde]="--manifest-path $work/quarvel_serde/Cargo.toml"
  [quarvel-syn2+serde]="--manifest-path $work/quarvel_syn2_serde/Cargo.toml"
  [deluxe+serde]="--manifest-path $work/deluxe_serde/Cargo.toml"
  [deluxe]="--manifest-path $work/deluxe/Cargo.toml"
  [attribute-derive]="--manifest-path $work/attribute_derive/Cargo.toml"
  [by-hand-full]="--manifest-path $work/by_hand_full/Cargo.toml"
  [by-hand-default]="--manifest-path $work/by_hand_default/Cargo.toml"
  [quarvel_macro]="--manifest-path $repo/Cargo.toml -p quarvel_macro"
  [syn-full]="--manifest-path $work/syn_full/Cargo.toml"
)
order=(quarvel quarvel-syn2 deluxe attribute-derive quarvel+serde quarvel-syn2+serde deluxe+serde
  by-hand-full by-hand-default quarvel_macro syn-full)
# label -> environment of its build: the quarvel rows with CXX set to each
# compiler there is; every other build runs without CXX and CXXFLAGS, so
# that the plain quarvel row is the build's own pick.
declare -A env_of=()
for cxx in clang++ g++; do
  command -v "$cxx" >/dev/null || continue
  build[quarvel-$cxx]=${build[quarvel]}
  env_of[quarvel-$cxx]="CXX=$cxx"
  order=("quarvel-$cxx" "${order[@]}")
done
for other in $others; do
  name=${other%%=*}
  build[quarvel-$name]="--manifest-path $work/quarvel_$name/Cargo.toml"
  build[quarvel_macro-$name]="--manifest-path ${other#*=}/Cargo.toml -p quarvel_macro"
  order=("quarvel-$name" "${order[@]}" "quarvel_macro-$name")
done
if [ -n "${ONLY:-}" ]; then
  read -r -a order <<< "$ONLY"
fi

# Fetch and lock first, so that neither downloads nor the index are timed;
# then check once that every crate builds, untimed.
for label in "${order[@]}"; do
  # shellcheck disable=SC2086
  cargo fetch --quiet ${build[$label]/ -p quarvel_macro/}
done
for label in "${order[@]}"; do
  # shellcheck disable=SC2086
  env -u CXX -u CXXFLAGS ${env_of[$label]:-} cargo build --quiet --offline ${build[$label]} --target-dir "$work/check" \
    || { echo "build of $label failed" >&2; exit 1; }
done
rm -rf "$work/check"

# shellcheck source=perf/cores.sh
source "$repo/perf/cores.sh"
declare -A cores_of
for j in $jobs; do
  override="QUARVEL_BENCH_CPUS_J$j"
  cores_of[$j]=${!override:-$(last_cores "$j")}
  echo "-j$j pinned to cores ${cores_of[$j]}" >&2
done

results="$work/results"
: > "$results"
for run in $(seq "$runs"); do
  for j in $jobs; do
    for label in "${order[@]}"; do
      target="$work/target"
      rm -rf "$target"
      # shellcheck disable=SC2086
      /usr/bin/time -f "%e %U %S" -o "$work/time" \
        env -u CXX -u CXXFLAGS ${env_of[$label]:-} \
        taskset -c "${cores_of[$j]}" cargo build --quiet --offline -j "$j" ${build[$label]} \
        --target-dir "$target" >/dev/null 2>"$work/stderr" \
        || { cat "$work/stderr" >&2; exit 1; }
      read -r wall user sys < "$work/time"
      echo "$label $j $wall $(echo "$user + $sys" | bc)" >> "$results"
      echo "run $run -j$j $label: wall $wall s" >&2
    done
  done
done
rm -rf "$work/target"

# median (min-max) of a column of numbers
summary() {
  sort -n | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%6.2f (%.2f-%.2f)", m, v[1], v[NR] }'
}
# column N of the results of one build and job count
column() { awk -v l="$1" -v j="$2" -v c="$3" '$1 == l && $2 == j { print $c }' "$results"; }

printf '\n%s runs each, medians (min-max), seconds\n' "$runs"
printf '%-26s %5s  %-24s %-24s\n' build jobs wall cpu
for j in $jobs; do
  for label in "${order[@]}"; do
    w=$(column "$label" "$j" 3 | summary)
    c=$(column "$label" "$j" 4 | summary)
    printf '%-26s %5s  %-24s %-24s\n' "$label" "-j$j" "$w" "$c"
  done
done

# The quarvel rows against deluxe's medians, when both were built.
median() { summary | awk '{ print $1 }'; }
if [ -n "$(column deluxe "${jobs%% *}" 3)" ]; then
  printf '\n%-26s %5s  %-8s %-8s\n' "ratio to deluxe" jobs wall cpu
  for j in $jobs; do
    for label in "${order[@]}"; do
      case $label in quarvel_macro*) continue ;; quarvel*) ;; *) continue ;; esac
      # A `+serde` row against deluxe's `+serde` row.
      peer=deluxe
      case $label in *+serde) peer=deluxe+serde ;; esac
      [ -n "$(column "$peer" "$j" 3)" ] || continue
      dw=$(column "$peer" "$j" 3 | median)
      dc=$(column "$peer" "$j" 4 | median)
      w=$(column "$label" "$j" 3 | median)
      c=$(column "$label" "$j" 4 | median)
      printf '%-26s %5s  %-8.2f %-8.2f\n' "$label" "-j$j" "$(echo "$w / $dw" | bc -l)" "$(echo "$c / $dc" | bc -l)"
    done
  done
fi
