/// The options a `#[builder_fn]` attribute macro reads from the other
/// attributes of the function it is put on, as `#[derive(FromAttributes)]`
/// receives them: `#[builder(...)]` is read, doc comments are converted
/// by `docs_to_lines` into the `attrs` field.
#[quarvel(attributes(builder), forward_attrs(doc), map = Self::checked)]
struct BuilderFnOptions {
    #[quarvel(with = docs_to_lines)]
    attrs: Vec<String>,
    /// `#[builder(name = "...")]`
    name: String,
    /// `#[builder(inline)]`
    #[quarvel(default)]
    inline: bool,
}
