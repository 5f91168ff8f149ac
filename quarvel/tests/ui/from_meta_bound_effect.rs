// A container's `bound` is the impl's bound: a type argument that does not
// meet it is refused where the impl is needed, and the note points at the
// predicate in the string.
use quarvel::FromMeta;

#[derive(FromMeta)]
#[quarvel(bound = "T: FromMeta + Copy")]
struct Copied<T> {
    a: T,
}

fn readable<T: FromMeta>() {}

fn main() {
    readable::<Copied<u8>>();
    readable::<Copied<String>>();
}
