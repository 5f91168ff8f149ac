// A bound that does not parse is reported at its string, with its text as
// written.
use quarvel::FromMeta;

#[derive(FromMeta)]
#[quarvel(bound = "T Clone")]
struct Bounded<T> {
    a: T,
}

fn main() {}
