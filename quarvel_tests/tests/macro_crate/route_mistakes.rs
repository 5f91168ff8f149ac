// The mistakes a user of `#[route(...)]` and `#[table]` can make, each
// reported where it was made.
use quarvel_test_macros::{route, table};

// A method close to a known one, or one in another case, is suggested.
#[route("delte", "/a")]
fn close() {}

#[route("Get", "/b")]
fn other_case() {}

// Too few values, at the list; one too many, at itself.
#[route("GET")]
fn no_path() {}

#[route("GET", "/c", 1, 2)]
fn extra() {}

// A field's option with a mistake: nothing is removed, so only the
// mistake is reported.
#[table]
struct Broken {
    #[table(colum = "x")]
    a: u8,
    #[table(col = "y", column = "z")]
    b: u8,
}

fn main() {}
