/// The options of one field of a `#[derive(Builder)]` input, as
/// `#[derive(FromField)]` receives them: `#[builder(...)]` on the field is
/// read, every other attribute is handed over in `attrs`.
#[quarvel(attributes(builder), forward_attrs)]
struct BuilderField {
    ident: Option<syn::Ident>,
    ty: syn::Type,
    vis: syn::Visibility,
    attrs: Vec<syn::Attribute>,
    /// `#[builder(skip)]`
    #[quarvel(default)]
    skip: bool,
    /// `#[builder(rename = "...")]`
    #[quarvel(default, rename = "rename")]
    setter_name: Option<String>,
    /// `#[builder(each = "push")]`, once per collection method.
    #[quarvel(multiple)]
    each: Vec<String>,
}
