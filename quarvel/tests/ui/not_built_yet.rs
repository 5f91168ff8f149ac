// Until its driver lands, a working derive abandons with a message.
#[derive(quarvel::FromDeriveInput)]
struct Options {
    verbose: bool,
}

fn main() {}
