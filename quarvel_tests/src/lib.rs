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
    error
        .flatten()
        .into_iter()
        .map(|leaf| {
            let at = if leaf.has_span() {
                leaf.span().start().column.to_string()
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
