// A magic field of the wrong type is a type error in the user's field, not
// at the derive; so is a forwarding `with` of the wrong signature, and a
// type that `from_ident` cannot build.
use quarvel::{FromDeriveInput, FromField, FromTypeParam, FromVariant};

#[derive(FromDeriveInput)]
struct Container {
    vis: bool,
    data: Vec<u8>,
    generics: String,
}

#[derive(FromField)]
struct Field {
    ident: syn::Ident,
    ty: String,
}

#[derive(FromVariant)]
#[quarvel(forward_attrs)]
struct Variant {
    discriminant: Option<u8>,
    attrs: Vec<String>,
}

fn wrong(_: &[syn::Attribute]) -> quarvel::Result<Vec<String>> {
    Ok(Vec::new())
}

#[derive(FromTypeParam)]
#[quarvel(forward_attrs)]
struct Param {
    bounds: u8,
    #[quarvel(with = wrong)]
    attrs: Vec<String>,
}

// `from_ident` needs a type that can be made from the identifier.
#[derive(FromDeriveInput)]
#[quarvel(from_ident)]
struct Unnamed {
    level: u8,
}

fn main() {}
