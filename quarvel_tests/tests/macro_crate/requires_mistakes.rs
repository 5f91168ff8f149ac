// The mistakes a user of `#[requires(...)]` can make, each reported where it
// was made.
use quarvel_test_macros::requires;

// Strings that hold no expression or no parameter list, each at its string.
#[requires(min = "MIN LEN", ctx = "max usize", all = "value < 1, value >")]
fn unparsed(value: usize) -> bool {
    true
}

fn main() {}
