// The mistakes a user of `#[derive(Shadow)]` can make. The checks run after
// the options are read, on records that carry their field's, variant's or
// input's span.
use quarvel_test_macros::Shadow;

// `skip` with `keep` is refused at the `skip`; a variant cannot be
// skipped: the error covers the whole variant, from its first token.
#[derive(Shadow)]
enum Both {
    A(#[shadow(skip, keep)] u8),
    #[shadow(skip)]
    B,
}

// Nothing left: the error is at the input, its first token.
/// A doc comment is the input's first token.
#[derive(Shadow)]
struct Empty {
    #[shadow(skip)]
    a: u8,
}

// A name-value attribute where a list is expected, at its name.
#[derive(Shadow)]
struct Valued {
    #[shadow = "skip"]
    a: u8,
}

fn main() {}
