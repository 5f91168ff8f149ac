// The mistakes a user of `#[derive(Builder)]` can make, each reported where
// it was made.
use quarvel_test_macros::Builder;

// Only structs with named fields are accepted: the refusal is at the derive,
// as an enum's would be.
#[derive(Builder)]
struct Pair(u8, u8);

// A bound that does not parse names its text as written.
#[derive(Builder)]
#[builder(bound = "T Clone")]
struct Bounded<T> {
    a: T,
}

// `#[builder]` alone is fine; `#[builder = ...]` is refused at its name,
// and an `init` that is no expression at its string.
#[derive(Builder)]
struct Fields {
    #[builder]
    a: u8,
    #[builder = "skip"]
    b: u8,
    #[builder(init = "1 +")]
    c: u8,
}

fn main() {}
