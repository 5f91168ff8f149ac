// Shapes the derive cannot read stop the expansion with a message.
use quarvel::FromMeta;

#[derive(FromMeta)]
struct Pair(u8, u8);

#[derive(FromMeta)]
struct Empty();

#[derive(FromMeta)]
enum Tuples {
    A(u8, u8),
}

#[derive(FromMeta)]
#[quarvel = "x"]
struct NotAList {
    a: u8,
}

fn main() {}
