// Names in the values of `#[requires(...)]` are resolved by rustc, at the
// place the macro took them from.
use quarvel_test_macros::requires;

const MIN_LEN: usize = 1;

// The code in a string carries the string's span: rustc's own error about
// it points at the string.
#[requires(min = "MIN_LNE")]
fn quoted(value: usize) -> bool {
    true
}

// A value that is not a string is taken as written.
#[requires(min = MIN_LN)]
fn bare(value: usize) -> bool {
    true
}

fn main() {}
