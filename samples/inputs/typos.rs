/// Options written with mistakes: the tool reports each at its line and
/// column, as rustc would.
struct Options {
    #[quarvel(defualt)]
    verbose: bool,
    #[quarvel(flatten, rename = "common")]
    shared: Common,
    #[quarvel(map = "trim", and_then = "check")]
    name: String,
}
