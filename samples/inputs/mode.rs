/// How a `#[my_macro(mode = ...)]` option is written: `mode = "fast"`,
/// `mode(level = 3)`, `mode(custom(depth = 2))`, or the bare word `mode`.
#[quarvel(rename_all = "snake_case")]
enum Mode {
    #[quarvel(word)]
    Fast,
    Level(u8),
    Custom {
        depth: u8,
        #[quarvel(default)]
        name: String,
    },
}
