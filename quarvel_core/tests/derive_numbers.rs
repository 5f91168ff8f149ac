//! The Rust side lists the derives as the engine's table does: the bridge
//! numbers them alike (the engine names every number the bridge sends, and
//! no other), and the macro crate registers them in that order, each
//! entry `derive_` and the trait in snake case handing its input to the
//! derive of its name.

use quarvel_core::Derive;
use std::os::raw::c_char;

extern "C" {
    fn qv_derive_name(derive: u32, len: *mut usize) -> *const c_char;
}

/// The engine's name for derive number `number`, if it has one.
fn engine_name(number: u32) -> Option<String> {
    let mut len = 0;
    // SAFETY: the engine returns null or `len` bytes of static text.
    unsafe {
        let name = qv_derive_name(number, &mut len);
        (!name.is_null()).then(|| {
            String::from_utf8(std::slice::from_raw_parts(name.cast(), len).to_vec()).unwrap()
        })
    }
}

/// The engine's names, by number.
fn engine_names() -> Vec<String> {
    (1..).map_while(engine_name).collect()
}

/// Every variant, each once (the test checks that no number repeats); the
/// match in `listed` stops compiling when a variant is added, as the
/// reminder to list it here too.
const ALL: [Derive; 7] = [
    Derive::FromMeta,
    Derive::FromMetaItem,
    Derive::FromAttributes,
    Derive::FromDeriveInput,
    Derive::FromField,
    Derive::FromTypeParam,
    Derive::FromVariant,
];

/// Compiled, never called: a match without a wildcard, over every variant.
#[allow(dead_code)]
fn listed(derive: Derive) {
    match derive {
        Derive::FromMeta
        | Derive::FromMetaItem
        | Derive::FromAttributes
        | Derive::FromDeriveInput
        | Derive::FromField
        | Derive::FromTypeParam
        | Derive::FromVariant => {}
    }
}

#[test]
fn engine_and_bridge_number_the_derives_alike() {
    // Seven distinct numbers, each named by the engine as its variant, and
    // the engine names seven: the two number the same derives alike.
    let mut numbers: Vec<u32> = ALL.iter().map(|&derive| derive as u32).collect();
    numbers.sort_unstable();
    numbers.dedup();
    assert_eq!(numbers.len(), ALL.len(), "a derive listed twice in ALL");
    for derive in ALL {
        assert_eq!(
            engine_name(derive as u32).as_deref(),
            Some(format!("{derive:?}").as_str()),
            "derive number {}",
            derive as u32
        );
    }
    assert_eq!(engine_name(0), None);
    assert_eq!(engine_names().len(), ALL.len());
}

/// `FromTypeParam` → `from_type_param`.
fn snake_case(name: &str) -> String {
    let mut out = String::new();
    for c in name.chars() {
        if c.is_ascii_uppercase() {
            if !out.is_empty() {
                out.push('_');
            }
            out.push(c.to_ascii_lowercase());
        } else {
            out.push(c);
        }
    }
    out
}

/// The text after `start` up to `end`, and the rest after it.
fn between<'a>(text: &'a str, start: &str, end: &str) -> Option<(&'a str, &'a str)> {
    let from = text.find(start)? + start.len();
    let len = text[from..].find(end)?;
    Some((&text[from..from + len], &text[from + len..]))
}

#[test]
fn macro_crate_registers_the_engines_derives_in_order() {
    let path = concat!(env!("CARGO_MANIFEST_DIR"), "/../quarvel_macro/src/lib.rs");
    let source = std::fs::read_to_string(path).expect("the macro crate's source beside this crate");
    // (registered name, helper attribute, entry function, derive run)
    let mut entries = Vec::new();
    let mut rest = source.as_str();
    while let Some((registered, after)) = between(rest, "#[proc_macro_derive(", ",") {
        let (helper, after) = between(after, "attributes(", ")").unwrap();
        let (function, after) = between(after, "pub fn ", "(").unwrap();
        let (run, after) = between(after, "run(Derive::", ",").unwrap();
        entries.push((registered, helper, function, run));
        rest = after;
    }
    let names = engine_names();
    let expected: Vec<_> = names
        .iter()
        .map(|name| {
            let function = format!("derive_{}", snake_case(name));
            (name.clone(), "quarvel".to_owned(), function, name.clone())
        })
        .collect();
    let found: Vec<_> = entries
        .iter()
        .map(|&(r, h, f, d)| (r.to_owned(), h.to_owned(), f.to_owned(), d.to_owned()))
        .collect();
    assert_eq!(found, expected);
}
