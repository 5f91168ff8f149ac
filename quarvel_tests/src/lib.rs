//! Helpers for the derive tests: read a type from an attribute written as
//! Rust source, and describe the errors it gives.

use quarvel::{Error, FromMeta};

/// Parses `src` (a meta item such as `opts(a = 1)`) and reads `T` from it.
pub fn read<T: FromMeta>(src: &str) -> quarvel::Result<T> {
    let meta: syn::Meta = syn::parse_str(src).expect("test attribute parses");
    T::from_meta(&meta)
}

/// Every leaf error, in order, as its display text followed by `@ N`, the
/// column where its span starts, or `@ -` when it has no span of its own.
pub fn leaves(error: Error) -> Vec<String> {
    describe_leaves(error, |start| start.column.to_string())
}

/// Every leaf error as `TEXT @ AT`, where `AT` is `at` of the start of its
/// span, or `-` when it has none.
fn describe_leaves(error: Error, at: fn(proc_macro2::LineColumn) -> String) -> Vec<String> {
    error
        .flatten()
        .into_iter()
        .map(|leaf| {
            let at = if leaf.has_span() {
                at(leaf.span().start())
            } else {
                "-".to_owned()
            };
            format!("{leaf} @ {at}")
        })
        .collect()
}

/// Reads each case's attribute as `T` and compares the value, or the leaf
/// errors as [`leaves`] writes them.
pub fn check<T: FromMeta + PartialEq + std::fmt::Debug>(cases: Vec<(&str, Result<T, Vec<&str>>)>) {
    for (src, want) in cases {
        let got = read::<T>(src).map_err(leaves);
        let want = want.map_err(|v| v.into_iter().map(str::to_owned).collect::<Vec<_>>());
        assert_eq!(got, want, "reading `{src}`");
    }
}

/// Parses `src` as a syntax node with real positions (line 1 is the first
/// line of `src`).
pub fn parse<T: syn::parse::Parse>(src: &str) -> T {
    syn::parse_str(src).unwrap_or_else(|e| panic!("test input `{src}` parses: {e}"))
}

/// Parses `src` with a parser function, such as `syn::Field::parse_named`.
pub fn parse_with<T>(parser: fn(syn::parse::ParseStream) -> syn::Result<T>, src: &str) -> T {
    use syn::parse::Parser;
    parser
        .parse_str(src)
        .unwrap_or_else(|e| panic!("test input `{src}` parses: {e}"))
}

/// The outer attributes written in `src`, such as `#[a(x)] #[doc = "d"]`.
pub fn attrs(src: &str) -> Vec<syn::Attribute> {
    parse_with(syn::Attribute::parse_outer, src)
}

/// Every leaf error, in order, as its display text followed by
/// `@ LINE:COLUMN` where its span starts (line from 1, column from 0), or
/// `@ -` when it has no span of its own and would be shown at the derive.
pub fn located(error: Error) -> Vec<String> {
    describe_leaves(error, |start| format!("{}:{}", start.line, start.column))
}

/// The tokens of a syntax node as text, for comparing nodes such as types
/// and visibilities.
pub fn text<T: quarvel::ToTokens>(node: &T) -> String {
    node.to_token_stream().to_string()
}

pub mod by_macro;
