//! Compile-fail snapshots of a derive macro built on quarvel
//! (`spans_macro`): each file under tests/ui is compiled by rustc and its
//! diagnostics compared with the .stderr beside it, where message and caret
//! are both visible.

#[test]
fn ui() {
    let t = trybuild::TestCases::new();
    t.compile_fail("tests/ui/*.rs");
}
