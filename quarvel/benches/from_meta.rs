//! The generated parser at run time: `from_meta` of a derived 50-key options
//! struct beside a hand-written parser of the same keys with syn's
//! `parse_nested_meta`, on the same attribute with every key given.
//!
//! Run on demand, pinned to quiet cores:
//! `taskset -c 12-14 cargo bench -p quarvel --bench from_meta`. The two
//! parsers are timed in alternating rounds; each figure is the median of
//! the rounds with their range. Under `cargo test` the harness does nothing.

use std::hint::black_box;
use std::time::{Duration, Instant};

use quarvel::FromMeta;
use syn::parse::Parser;

/// Declares the derived struct `Derived` and the hand-written parser
/// `by_hand` over one list of keys, each a `String`, `bool`, `u32` or path.
macro_rules! options {
    ($($key:ident: $kind:ident,)*) => {
        #[derive(Debug, FromMeta)]
        #[allow(dead_code)]
        struct Derived {
            $($key: options!(@ty $kind),)*
        }

        #[derive(Debug)]
        #[allow(dead_code)]
        struct ByHand {
            $($key: options!(@ty $kind),)*
        }

        /// What a macro author writes without a derive: one branch per key,
        /// a duplicate and an unknown key refused, a missing key reported.
        fn by_hand(attr: &syn::Attribute) -> syn::Result<ByHand> {
            $(let mut $key: Option<options!(@ty $kind)> = None;)*
            attr.parse_nested_meta(|meta| {
                $(
                    if meta.path.is_ident(stringify!($key)) {
                        if $key.is_some() {
                            return Err(meta.error(concat!("duplicate field `", stringify!($key), "`")));
                        }
                        $key = Some(options!(@read $kind, meta));
                        return Ok(());
                    }
                )*
                Err(meta.error("unknown field"))
            })?;
            Ok(ByHand {
                $($key: $key.ok_or_else(|| syn::Error::new_spanned(attr, concat!("missing field `", stringify!($key), "`")))?,)*
            })
        }

        /// The attribute with every key given once.
        fn attribute() -> syn::Attribute {
            let items: Vec<String> = vec![$(options!(@value $kind, $key),)*];
            let source = format!("#[opts({})]", items.join(", "));
            let mut attrs = syn::Attribute::parse_outer
                .parse_str(&source)
                .expect("the attribute parses");
            attrs.remove(0)
        }
    };
    (@ty string) => { String };
    (@ty flag) => { bool };
    (@ty number) => { u32 };
    (@ty path) => { syn::Path };
    (@read string, $meta:ident) => { $meta.value()?.parse::<syn::LitStr>()?.value() };
    (@read flag, $meta:ident) => {
        if $meta.input.peek(syn::Token![=]) {
            $meta.value()?.parse::<syn::LitBool>()?.value
        } else {
            true
        }
    };
    (@read number, $meta:ident) => { $meta.value()?.parse::<syn::LitInt>()?.base10_parse()? };
    (@read path, $meta:ident) => { $meta.value()?.parse::<syn::Path>()? };
    (@value string, $key:ident) => { format!("{} = \"value of {}\"", stringify!($key), stringify!($key)) };
    (@value flag, $key:ident) => { stringify!($key).to_string() };
    (@value number, $key:ident) => { format!("{} = 42", stringify!($key)) };
    (@value path, $key:ident) => { format!("{} = my_crate::module::item", stringify!($key)) };
}

options! {
    s0: string, s1: string, s2: string, s3: string, s4: string,
    s5: string, s6: string, s7: string, s8: string, s9: string,
    s10: string, s11: string, s12: string, s13: string, s14: string,
    s15: string, s16: string, s17: string, s18: string, s19: string,
    b0: flag, b1: flag, b2: flag, b3: flag, b4: flag,
    b5: flag, b6: flag, b7: flag, b8: flag, b9: flag,
    n0: number, n1: number, n2: number, n3: number, n4: number,
    n5: number, n6: number, n7: number, n8: number, n9: number,
    p0: path, p1: path, p2: path, p3: path, p4: path,
    p5: path, p6: path, p7: path, p8: path, p9: path,
}

/// The mean time of one call over a batch of `batch` calls.
fn batch_time(batch: u32, f: &mut impl FnMut()) -> Duration {
    let start = Instant::now();
    for _ in 0..batch {
        f();
    }
    start.elapsed() / batch
}

/// Calls per batch so that one batch takes at least 20 ms.
fn batch_size(f: &mut impl FnMut()) -> u32 {
    let mut batch = 1;
    while batch_time(batch, f) * batch < Duration::from_millis(20) {
        batch *= 2;
    }
    batch
}

fn median_and_range(mut samples: Vec<Duration>) -> (f64, f64, f64) {
    samples.sort();
    let us = |d: Duration| d.as_secs_f64() * 1e6;
    (
        us(samples[samples.len() / 2]),
        us(samples[0]),
        us(samples[samples.len() - 1]),
    )
}

fn main() {
    if !std::env::args().any(|a| a == "--bench") {
        return;
    }
    let attr = attribute();
    // Both read the same attribute to the same values.
    let derived = Derived::from_meta(&attr.meta).expect("the derived parser reads it");
    let hand = by_hand(&attr).expect("the hand-written parser reads it");
    assert_eq!(
        format!("{derived:?}")["Derived".len()..],
        format!("{hand:?}")["ByHand".len()..]
    );

    let mut derive = || {
        black_box(Derived::from_meta(black_box(&attr.meta)).expect("reads"));
    };
    let mut hand = || {
        black_box(by_hand(black_box(&attr)).expect("reads"));
    };
    let (derive_batch, hand_batch) = (batch_size(&mut derive), batch_size(&mut hand));
    let rounds = 21;
    let (mut derive_times, mut hand_times) = (Vec::new(), Vec::new());
    for _ in 0..rounds {
        derive_times.push(batch_time(derive_batch, &mut derive));
        hand_times.push(batch_time(hand_batch, &mut hand));
    }
    let (d, d_min, d_max) = median_and_range(derive_times);
    let (h, h_min, h_max) = median_and_range(hand_times);
    println!("50-key attribute, median of {rounds} alternating rounds of >= 20 ms (min-max):");
    println!("  derived from_meta          {d:>8.2} µs/call  ({d_min:.2}-{d_max:.2})");
    println!("  by hand, parse_nested_meta {h:>8.2} µs/call  ({h_min:.2}-{h_max:.2})");
    println!("  ratio                      {:>8.2}", d / h);
}
