//! What the macro's users see: the `mistakes` crate fails to compile, each
//! error at its place, and the diagnostics, with their lines, are compared
//! with the snapshot `mistakes/src/main.stderr` (`TRYBUILD=overwrite` writes
//! it anew).

#[test]
fn mistakes() {
    let t = trybuild::TestCases::new();
    t.compile_fail("mistakes/src/main.rs");
}
