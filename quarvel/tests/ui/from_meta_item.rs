#[derive(quarvel::FromMetaItem)]
#[quarvel(anything)]
struct Options {
    #[quarvel(default)]
    verbose: bool,
}

fn main() {}
