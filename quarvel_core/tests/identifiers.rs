//! Identifiers by Rust's rules on both sides of the bridge: the shared cases
//! go through the bridge's rebuild here and through the engine's lexer in
//! its own tests, and the engine's character table is unicode-ident's
//! (scripts/gen_xid_table.sh writes it).

use proc_macro2::{TokenStream, TokenTree};
use quarvel_core::{rebuild, Wire, WireToken};

mod common;

/// The rows of testdata/cases/identifiers.tsv: the text and whether it is
/// one identifier.
fn cases() -> Vec<(usize, String, bool)> {
    common::two_columns("identifiers.tsv")
        .into_iter()
        .map(|(line, text, identifier)| (line, text, identifier == "yes"))
        .collect()
}

#[test]
fn the_bridge_rebuilds_exactly_the_identifiers() {
    for (line, text, identifier) in cases() {
        let record = WireToken {
            kind: 0, // an identifier
            flags: 0,
            reserved: 0,
            span: u32::MAX,
            a: 0,
            b: text.len() as u32,
        };
        let rebuilt = rebuild(&[record], text.as_bytes(), &Wire::default());
        assert_eq!(rebuilt.is_ok(), identifier, "line {line}: `{text}`");
        // proc-macro2, like rustc, lexes the same text as one identifier.
        let lexed: Option<Vec<TokenTree>> = text
            .parse::<TokenStream>()
            .ok()
            .map(|s| s.into_iter().collect());
        let one_ident = matches!(lexed.as_deref(), Some([TokenTree::Ident(i)]) if i == &text);
        assert_eq!(
            one_ident, identifier,
            "line {line}: proc-macro2 on `{text}`"
        );
    }
}

/// The ranges of the table `name` in the engine's header.
fn engine_ranges(header: &str, name: &str) -> Vec<(u32, u32)> {
    let start = header
        .find(&format!("{name}[] = {{"))
        .expect("table present");
    let body = &header[start..start + header[start..].find("};").expect("table ends")];
    let hex = |s: &str| u32::from_str_radix(s.trim().trim_start_matches("0x"), 16).expect("hex");
    body.split('{')
        .skip(2) // the declaration and the opening brace of the array
        .map(|pair| {
            let (first, rest) = pair.split_once(',').expect("a pair");
            (hex(first), hex(rest.split('}').next().expect("a pair")))
        })
        .collect()
}

#[test]
fn the_engine_table_is_unicode_idents() {
    let header = include_str!("../syntax/xid_table.h");
    for (name, is) in [
        ("kStart", unicode_ident::is_xid_start as fn(char) -> bool),
        ("kContinue", unicode_ident::is_xid_continue),
    ] {
        let ranges = engine_ranges(header, name);
        let in_table = |c: u32| {
            ranges
                .binary_search_by(|&(first, last)| {
                    if last < c {
                        std::cmp::Ordering::Less
                    } else if first > c {
                        std::cmp::Ordering::Greater
                    } else {
                        std::cmp::Ordering::Equal
                    }
                })
                .is_ok()
        };
        let differs = (0x80..=0x10FFFF)
            .filter_map(char::from_u32)
            .find(|&c| in_table(c as u32) != is(c));
        assert_eq!(
            differs, None,
            "{name} differs from unicode-ident: run scripts/gen_xid_table.sh"
        );
    }
}

#[test]
fn fields_named_by_any_identifier_derive() {
    for (line, text, identifier) in cases() {
        if !identifier || text == "_" {
            continue;
        }
        let input: TokenStream = format!("struct S {{ {text}: u8 }}").parse().expect("lexes");
        let output = quarvel_core::expand(quarvel_core::Derive::FromMeta, input);
        let output = output.unwrap_or_else(|e| panic!("line {line}: `{text}`: {e}"));
        assert!(
            output.to_string().contains(&format!("\"{text}\"")),
            "line {line}: `{text}`"
        );
    }
}
