/// The options of a type parameter of a `#[derive(Builder)]` input, as
/// `#[derive(FromTypeParam)]` receives them. The container's `default`
/// fills the options not given; the field named `default` receives the
/// parameter's own default type.
#[quarvel(attributes(builder), default)]
struct BuilderParam {
    ident: syn::Ident,
    bounds: Vec<syn::TypeParamBound>,
    default: Option<syn::Type>,
    /// `#[builder(phantom)]`
    phantom: bool,
}
