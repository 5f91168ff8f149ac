/// Options of a `#[my_macro(...)]` attribute, as `#[derive(FromMeta)]`
/// receives them.
#[quarvel(rename_all = "snake_case")]
struct Options {
    /// Print what the macro does.
    #[quarvel(default)]
    verbose: bool,
    name: String,
    #[quarvel(multiple)]
    alias: Vec<String>,
}
