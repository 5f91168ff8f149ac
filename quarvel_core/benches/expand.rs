//! Expansion cost of the `FromMeta` derive, in process through the bridge,
//! on option structs of 10, 100 and 1,000 fields, beside
//! `syn::parse2::<syn::DeriveInput>` of the same input and beside the bare
//! round trip of its tokens through the bridge.
//!
//! Run on demand: `cargo bench -p quarvel_core --bench expand`. Under
//! `cargo test` the harness does nothing.

use proc_macro2::TokenStream;
use std::hint::black_box;
use std::time::{Duration, Instant};

/// `struct Options { f0: String, f1: Option<u32>, ... }` with a few field
/// options, so the derive has renames, defaults and multiple fields to read.
fn input(fields: usize) -> TokenStream {
    let mut src = String::from("#[quarvel(allow_unknown_fields)]\nstruct Options {\n");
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
        "{label:<28} {fields:>5} fields  {us:>11.2} µs/call  ±{:>8.2} µs  {:>8.1} ns/field",
        t.spread.as_secs_f64() * 1e6,
        us * 1e3 / fields as f64
    );
}

fn main() {
    if !std::env::args().any(|a| a == "--bench") {
        return;
    }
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
    match quarvel_core::expand(quarvel_core::Derive::FromMeta, input(1)) {
        Ok(_) => {}
        Err(message) => println!("note: the FromMeta expansion was abandoned: {message}"),
    }
    for fields in [10, 100, 1000] {
        let tokens = input(fields);
        let generated = quarvel_core::expand(quarvel_core::Derive::FromMeta, tokens.clone())
            .unwrap_or_default();
        println!(
            "{fields} fields: {} input tokens, {} output tokens",
            quarvel_core::flatten(tokens.clone()).tokens.len(),
            quarvel_core::flatten(generated.clone()).tokens.len()
        );
        let expand = measure(|| {
            let _ = black_box(quarvel_core::expand(
                quarvel_core::Derive::FromMeta,
                tokens.clone(),
            ));
        });
        let parse = measure(|| {
            black_box(syn::parse2::<syn::DeriveInput>(tokens.clone()).expect("input parses"));
        });
        let echo = measure(|| {
            black_box(quarvel_core::echo(tokens.clone()).expect("echo succeeds"));
        });
        // The generated impl through the bridge alone: the share of the
        // expansion spent rebuilding its (much larger) output on the Rust side.
        let generated = quarvel_core::expand(quarvel_core::Derive::FromMeta, tokens.clone())
            .unwrap_or_default();
        let output = measure(|| {
            black_box(quarvel_core::echo(generated.clone()).expect("echo succeeds"));
        });
        // The three parts of the expansion: the input flattened for the
        // engine, the engine's own work, the output rebuilt from its records.
        let flatten = measure(|| {
            black_box(quarvel_core::flatten(tokens.clone()));
        });
        let wire = quarvel_core::flatten(generated.clone());
        let rebuild = measure(|| {
            black_box(
                quarvel_core::rebuild(&wire.tokens, &wire.text, &wire.spans).expect("rebuilds"),
            );
        });
        // The engine alone, through the C ABI on an input flattened once.
        let input_wire = quarvel_core::flatten(tokens.clone());
        let engine = measure(|| {
            black_box(quarvel_core::engine_only(
                quarvel_core::Derive::FromMeta,
                &input_wire,
            ));
        });
        let clone = measure(|| {
            black_box(tokens.clone());
        });
        show("derive FromMeta (bridge)", fields, &expand);
        show("syn::parse2::<DeriveInput>", fields, &parse);
        show("bridge round trip", fields, &echo);
        show("round trip of the output", fields, &output);
        show("  flatten of the input", fields, &flatten);
        show("  rebuild of the output", fields, &rebuild);
        show("  engine alone (C ABI)", fields, &engine);
        show("TokenStream clone (in all)", fields, &clone);
        println!();
    }
}
