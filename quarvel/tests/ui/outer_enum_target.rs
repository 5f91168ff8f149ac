// The outer derives read structs only: an enum is refused at each variant,
// and an enum without variants, which has none to refuse, at its name.
use quarvel::{FromDeriveInput, FromField};

#[derive(FromDeriveInput)]
enum Container {
    A,
    B(u8),
}

#[derive(FromField)]
enum Field {
    A { level: u8 },
}

#[derive(FromDeriveInput)]
enum Empty {}

fn main() {}
