//! Compile-fail snapshots: each file under tests/ui is compiled by rustc and
//! its diagnostics compared with the .stderr beside it.

#[test]
fn ui() {
    let t = trybuild::TestCases::new();
    t.compile_fail("tests/ui/*.rs");
}
