//! Expansion cost of the derives, in process through the bridge: `FromMeta`
//! on option structs of 10 to 10,000 fields, and `FromDeriveInput` and
//! `FromField` on receivers of 10 to 1,000 option fields, each beside
//! `syn::parse2::<syn::DeriveInput>` of the same input and beside the bare
//! round trip of its tokens through the bridge, with the growth of each
//! tenfold step.
//!
//! Run on demand: `cargo bench -p quarvel_core --bench expand`, or
//! `... -- --bench FromMeta` for one derive. Under `cargo test` the harness
//! only checks that each derive expands its inputs cleanly.

use proc_macro2::{TokenStream, TokenTree};
use quarvel_core::Derive;
use std::hint::black_box;
use std::time::{Duration, Instant};

/// `f0: String, f1: Option<u32>, ...` with a few field options, so the
/// derive has renames, defaults and multiple fields to read.
fn option_fields(src: &mut String, fields: usize) {
    for i in 0..fields {
        match i % 4 {
            0 => src.push_str(&format!("    f{i}: String,\n")),
            1 => src.push_str(&format!(
                "    #[quarvel(default)]\n    f{i}: Option<u32>,\n"
            )),
            2 => src.push_str(&format!(
                "    #[quarvel(rename = \"field_{i}\")]\n    f{i}: bool,\n"
            )),
            _ => src.push_str(&format!(
                "    #[quarvel(multiple)]\n    f{i}: Vec<String>,\n"
            )),
        }
    }
}

/// The input of one derive with `fields` option fields.
fn input(derive: Derive, fields: usize) -> TokenStream {
    let mut src = String::new();
    match derive {
        Derive::FromDeriveInput => {
            src.push_str("#[quarvel(attributes(opts), forward_attrs(doc))]\nstruct Receiver {\n");
            src.push_str("    ident: syn::Ident,\n    generics: syn::Generics,\n");
            src.push_str("    attrs: Vec<syn::Attribute>,\n");
            src.push_str("    data: quarvel::ast::Data<(), FieldReceiver>,\n");
        }
        Derive::FromField => {
            src.push_str("#[quarvel(attributes(opts))]\nstruct FieldReceiver {\n");
            src.push_str("    ident: Option<syn::Ident>,\n    ty: syn::Type,\n");
        }
        _ => src.push_str("#[quarvel(allow_unknown_fields)]\nstruct Options {\n"),
    }
    option_fields(&mut src, fields);
    src.push('}');
    src.parse().expect("benchmark input lexes")
}

struct Timing {
    per_call: Duration,
    spread: Duration,
}

/// Runs `f` in batches of at least 20 ms, 15 batches, and gives the median
/// time of one call with the spread (max - min) of the batch means.
fn measure(mut f: impl FnMut()) -> Timing {
    f();
    let mut batch = 1u32;
    loop {
        let start = Instant::now();
        for _ in 0..batch {
            f();
        }
        if start.elapsed() >= Duration::from_millis(20) {
            break;
        }
        batch *= 2;
    }
    let mut samples: Vec<Duration> = (0..15)
        .map(|_| {
            let start = Instant::now();
            for _ in 0..batch {
                f();
            }
            start.elapsed() / batch
        })
        .collect();
    samples.sort();
    Timing {
        per_call: samples[samples.len() / 2],
        spread: samples[samples.len() - 1] - samples[0],
    }
}

fn show(label: &str, fields: usize, t: &Timing) {
    let us = t.per_call.as_secs_f64() * 1e6;
    println!(
        "{label:<32} {fields:>5} fields  {us:>11.2} µs/call  ±{:>8.2} µs  {:>8.1} ns/field",
        t.spread.as_secs_f64() * 1e6,
        us * 1e3 / fields as f64
    );
}

/// Each figure of a line at every size, for the growth of tenfold steps.
#[derive(Default)]
struct Series {
    lines: Vec<(&'static str, Vec<Duration>)>,
}

impl Series {
    fn add(&mut self, label: &'static str, t: &Timing) {
        match self.lines.iter_mut().find(|(l, _)| *l == label) {
            Some((_, v)) => v.push(t.per_call),
            None => self.lines.push((label, vec![t.per_call])),
        }
    }
}

/// The derive's output for a benchmark input, which must expand cleanly: an
/// abandoned expansion or one that reports compile errors would time the
/// wrong path, so either stops the benchmark with the reason.
fn expansion(derive: Derive, tokens: &TokenStream) -> TokenStream {
    let generated = quarvel_core::expand(derive, tokens.clone())
        .unwrap_or_else(|message| panic!("the {derive:?} expansion was abandoned: {message}"));
    if let Some(error) = compile_error(&generated) {
        panic!("the {derive:?} expansion reports a compile error: {error}");
    }
    generated
}

/// The first `compile_error!(...)` call in the tokens, at any depth.
fn compile_error(tokens: &TokenStream) -> Option<String> {
    let mut trees = tokens.clone().into_iter().peekable();
    while let Some(tree) = trees.next() {
        match tree {
            TokenTree::Ident(ident) if ident == "compile_error" => {
                let rest: TokenStream = trees.take(2).collect();
                return Some(format!("{ident}{rest}"));
            }
            TokenTree::Group(group) => {
                if let Some(found) = compile_error(&group.stream()) {
                    return Some(found);
                }
            }
            _ => {}
        }
    }
    None
}

fn main() {
    let args: Vec<String> = std::env::args().collect();
    if !args.iter().any(|a| a == "--bench") {
        // Under `cargo test`, only the inputs are checked, at their
        // smallest size: each derive must expand them cleanly.
        for derive in [Derive::FromMeta, Derive::FromDeriveInput, Derive::FromField] {
            expansion(derive, &input(derive, 10));
        }
        return;
    }
    // A derive's name among the arguments runs only that derive.
    let only: Vec<&str> = args[1..]
        .iter()
        .map(String::as_str)
        .filter(|a| !a.starts_with("--"))
        .collect();
    let resolution = {
        let a = Instant::now();
        let mut b = Instant::now();
        while b == a {
            b = Instant::now();
        }
        b - a
    };
    println!("clock resolution about {resolution:?}; each figure is the median of 15 batches of >= 20 ms,");
    println!("± the spread of the batch means; the input's clone is part of every figure");
    let cases: [(Derive, &[usize]); 3] = [
        (Derive::FromMeta, &[10, 100, 1000, 10000]),
        (Derive::FromDeriveInput, &[10, 100, 1000]),
        (Derive::FromField, &[10, 100, 1000]),
    ];
    for (derive, sizes) in cases {
        let name = format!("{derive:?}");
        if !only.is_empty() && !only.contains(&name.as_str()) {
            continue;
        }
        let mut series = Series::default();
        for &fields in sizes {
            let tokens = input(derive, fields);
            let generated = expansion(derive, &tokens);
            println!(
                "{name}, {fields} fields: {} input tokens, {} output tokens",
                quarvel_core::flatten(tokens.clone()).tokens.len(),
                quarvel_core::flatten(generated.clone()).tokens.len()
            );
            let expand = measure(|| {
                let _ = black_box(quarvel_core::expand(derive, tokens.clone()));
            });
            let parse = measure(|| {
                black_box(syn::parse2::<syn::DeriveInput>(tokens.clone()).expect("input parses"));
            });
            let echo = measure(|| {
                black_box(quarvel_core::echo(tokens.clone()).expect("echo succeeds"));
            });
            // The generated impl through the bridge alone: the share of the
            // expansion spent rebuilding its (much larger) output on the
            // Rust side.
            let output = measure(|| {
                black_box(quarvel_core::echo(generated.clone()).expect("echo succeeds"));
            });
            // The three parts of the expansion: the input flattened for the
            // engine, the engine's own work, the output rebuilt from its
            // records.
            let flatten = measure(|| {
                black_box(quarvel_core::flatten(tokens.clone()));
            });
            let wire = quarvel_core::flatten(generated.clone());
            let rebuild = measure(|| {
                black_box(
                    quarvel_core::rebuild(&wire.tokens, &wire.text, &wire).expect("rebuilds"),
                );
            });
            // The engine alone, through the C ABI on an input flattened once.
            let input_wire = quarvel_core::flatten(tokens.clone());
            let engine = measure(|| {
                black_box(quarvel_core::engine_only(derive, &input_wire));
            });
            let clone = measure(|| {
                black_box(tokens.clone());
            });
            let derive_label = format!("derive {name} (bridge)");
            show(&derive_label, fields, &expand);
            show("syn::parse2::<DeriveInput>", fields, &parse);
            show("bridge round trip", fields, &echo);
            show("round trip of the output", fields, &output);
            show("  flatten of the input", fields, &flatten);
            show("  rebuild of the output", fields, &rebuild);
            show("  engine alone (C ABI)", fields, &engine);
            show("TokenStream clone (in all)", fields, &clone);
            println!(
                "derive / round trip of its output: {:.2}",
                expand.per_call.as_secs_f64() / output.per_call.as_secs_f64()
            );
            println!();
            series.add("derive (bridge)", &expand);
            series.add("engine alone", &engine);
            series.add("syn::parse2", &parse);
        }
        for (label, times) in &series.lines {
            let steps: Vec<String> = times
                .windows(2)
                .map(|w| format!("{:.1}x", w[1].as_secs_f64() / w[0].as_secs_f64()))
                .collect();
            println!(
                "{name} {label}: growth per tenfold step {}",
                steps.join(", ")
            );
        }
        println!();
    }
}
