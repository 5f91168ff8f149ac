// Misused options of the outer derives, each reported at its place.
use quarvel::{FromAttributes, FromDeriveInput, FromField, FromTypeParam, FromVariant};

// An unknown key, and a shape word that belongs to `FromVariant`.
#[derive(FromDeriveInput)]
#[quarvel(atributes(my), supports(struct_named, named))]
struct Container {
    ident: syn::Ident,
}

// `from_ident` sets the container's default, so a later `default` is a
// duplicate.
#[derive(FromField)]
#[quarvel(from_ident, default)]
struct Field {
    ident: Option<syn::Ident>,
}

// Two unknown shape words and a literal.
#[derive(FromVariant)]
#[quarvel(supports(named, enum_unit, "unit", tupel))]
struct Variant {
    ident: syn::Ident,
}

// An `attrs` field without `forward_attrs`, and a misspelt key on it.
#[derive(FromTypeParam)]
struct Param {
    ident: syn::Ident,
    attrs: Vec<syn::Attribute>,
}

#[derive(FromDeriveInput)]
#[quarvel(forward_attrs)]
struct Forwarding {
    #[quarvel(wiht = f)]
    attrs: Vec<syn::Attribute>,
}

// Nothing to read.
#[derive(FromAttributes)]
struct Collects {
    level: u8,
}

#[derive(FromAttributes)]
#[quarvel(attributes())]
struct CollectsNothingEither {
    level: u8,
}

fn main() {}
