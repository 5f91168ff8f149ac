// A malformed element of an options list hides none of the mistakes after
// it: each is reported at its place.
use quarvel::FromMeta;

#[derive(FromMeta)]
#[quarvel(rename_all = 1 +, bogus, allow_unknown_fields = "x")]
struct A {
    #[quarvel(default = &, skip = 3, renam = "b")]
    a: u8,
}

fn main() {}
