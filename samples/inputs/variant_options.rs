/// The options of one variant of a `#[derive(Builder)]` enum, as
/// `#[derive(FromVariant)]` receives them: only unit and newtype variants
/// are accepted, and the variant's fields are read with `FromField`.
#[quarvel(attributes(builder), supports(unit, newtype))]
struct BuilderVariant {
    ident: syn::Ident,
    discriminant: Option<syn::Expr>,
    fields: quarvel::ast::Fields<BuilderField>,
    /// `#[builder(skip)]`
    #[quarvel(default)]
    skip: bool,
}
