//! The record layout both sides write: the shared cases of
//! testdata/cases/wire.tsv, flattened here from proc-macro2's tokens; the
//! engine's tests read the same cases through its lexer.

use quarvel_core::{flatten, Wire};
use std::str::FromStr;

mod common;

fn describe(wire: &Wire) -> String {
    let records: Vec<String> = wire
        .tokens
        .iter()
        .map(|t| {
            let payload = match t.kind {
                0 | 2 => String::from_utf8(wire.text[t.a as usize..][..t.b as usize].to_vec())
                    .expect("UTF-8 text"),
                1 => char::from_u32(t.a).expect("a character").to_string(),
                _ => t.a.to_string(),
            };
            format!("{}/{}/{}", t.kind, t.flags, payload)
        })
        .collect();
    records.join(" ; ")
}

#[test]
fn flattened_records_are_the_shared_cases() {
    for (line, input, records) in common::two_columns("wire.tsv") {
        let stream = proc_macro2::TokenStream::from_str(&input).expect("input lexes");
        assert_eq!(
            describe(&flatten(stream)),
            records,
            "line {line}: `{input}`"
        );
    }
}
