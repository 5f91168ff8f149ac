// A value left out at the end of an option list is reported at its key, not
// at the derive.
use quarvel::FromMeta;

#[derive(FromMeta)]
#[quarvel(default = )]
struct Container {
    a: u8,
}

#[derive(FromMeta)]
struct Field {
    a: u8,
    #[quarvel(skip, rename =)]
    b: u8,
}

fn main() {}
