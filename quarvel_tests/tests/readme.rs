//! The README's two macros (`readme_macros`, its code blocks as they are)
//! used as the README uses them: the attribute it shows is read, and the
//! mistakes it shows get the three errors it names, each at its place.

use readme_macros::{timed, Describe};

#[timed(label = "load", quiet)]
fn load() -> u8 {
    7
}

/// The derive reads its options and writes nothing.
#[derive(Describe)]
#[describe(title = "A point")]
#[allow(dead_code)]
struct Point {
    #[describe(skip)]
    x: u8,
    y: u8,
}

#[test]
fn the_readme_macros_accept_its_attributes() {
    // `timed` hands the item back as it was.
    assert_eq!(load(), 7);
}

#[test]
fn the_readme_mistakes() {
    trybuild::TestCases::new().compile_fail("tests/readme/*.rs");
}
