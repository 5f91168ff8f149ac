//! The usual mistakes of a `#[derive(Describe)]` user: each is reported at
//! its place in this file, all of one item's at once.

use describe_macro::Describe;

// A misspelt key (with a suggestion), a value the option does not know, a
// nested option without its required key.
#[derive(Describe)]
#[describe(stlye = "long", label(uppercase))]
#[describe(style = "medium")]
struct Typos {
    a: u8,
}

// A key given in two attributes, and an attribute that is not a list
// (`#[describe]` alone is fine: the empty list).
#[derive(Describe)]
#[describe(rename = "A")]
#[describe(rename = "B")]
#[describe = "C"]
struct Twice;

// Options of fields and variants, each reported at the field or variant.
#[derive(Describe)]
struct Fields {
    #[describe(skipp)]
    a: u8,
    #[describe(rename = 3)]
    b: u8,
}

#[derive(Describe)]
enum Variants {
    #[describe(skip = "yes")]
    A,
    B(#[describe(renam = "x")] u8),
}

// A shape the macro does not describe.
#[derive(Describe)]
struct Tuple(u8, u8);

fn main() {}
