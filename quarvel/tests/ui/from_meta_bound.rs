// A bound that does not parse is reported at its string, with the text it
// was read as: the predicates after "where ".
use quarvel::FromMeta;

#[derive(FromMeta)]
#[quarvel(bound = "T Clone")]
struct Bounded<T> {
    a: T,
}

fn main() {}
