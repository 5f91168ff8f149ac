//! Uses the retired derive: rustc reports that it was replaced.

#[derive(quarvel::FromMetaItem)]
struct Options {
    verbose: bool,
}

fn main() {}
