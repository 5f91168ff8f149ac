// Until its driver lands, a working derive abandons with a message.
#[derive(quarvel::FromMeta)]
struct Options {
    verbose: bool,
}

fn main() {}
