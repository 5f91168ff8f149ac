/// The container options of a `#[derive(Builder)]` macro, as
/// `#[derive(FromDeriveInput)]` receives them: `#[builder(...)]` on the
/// item is read, doc comments are handed over in `attrs`, and only structs
/// with named fields and enums of unit or newtype variants are accepted.
#[quarvel(
    attributes(builder),
    forward_attrs(doc),
    supports(struct_named, enum_unit, enum_newtype)
)]
struct BuilderOptions<T> {
    ident: syn::Ident,
    generics: syn::Generics,
    vis: syn::Visibility,
    attrs: Vec<syn::Attribute>,
    data: quarvel::ast::Data<BuilderVariant, BuilderField>,
    /// `#[builder(name = "...")]`: the builder's name.
    #[quarvel(default)]
    name: Option<String>,
    /// `#[builder(setter(prefix = "with_"))]`, a nested FromMeta struct.
    #[quarvel(default)]
    setter: SetterOptions,
    /// `#[builder(extra = ...)]`, typed by the macro's user.
    extra: T,
}
