//! Reading a value out of one enum variant.

use syn::{Ident, Variant};

use crate::Result;

/// A value read out of one enum variant. `#[derive(FromVariant)]` writes it
/// for an options struct; the variant type of
/// [`ast::Data`](crate::ast::Data) implements it.
pub trait FromVariant: Sized {
    /// Reads the value out of `variant`.
    fn from_variant(variant: &Variant) -> Result<Self>;
}

/// The variant itself.
impl FromVariant for Variant {
    fn from_variant(variant: &Variant) -> Result<Self> {
        Ok(variant.clone())
    }
}

/// The variant's name.
impl FromVariant for Ident {
    fn from_variant(variant: &Variant) -> Result<Self> {
        Ok(variant.ident.clone())
    }
}

/// Nothing: a body whose variants are ignored, such as
/// `ast::Data<(), MyField>` for a derive that only reads structs' fields.
impl FromVariant for () {
    fn from_variant(_: &Variant) -> Result<Self> {
        Ok(())
    }
}
