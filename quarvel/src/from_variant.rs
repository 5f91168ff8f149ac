//! Reading a value out of one enum variant.

use syn::{Ident, Variant};

use crate::Result;

/// A value read out of one enum variant. `#[derive(FromVariant)]` writes it
/// for an options struct; the variant type of
/// [`ast::Data`](crate::ast::Data) implements it.
///
/// Written by hand:
///
/// ```
/// use quarvel::ast::Data;
/// use quarvel::{Error, FromVariant, Result};
///
/// /// A unit variant's name; a variant with fields is refused.
/// struct UnitName(syn::Ident);
///
/// impl FromVariant for UnitName {
///     fn from_variant(variant: &syn::Variant) -> Result<Self> {
///         match variant.fields {
///             syn::Fields::Unit => Ok(UnitName(variant.ident.clone())),
///             _ => Err(Error::unsupported_shape("variant with fields").with_span(&variant.fields)),
///         }
///     }
/// }
///
/// let input: syn::DeriveInput = syn::parse_quote!(enum Color { Red, Green });
/// let data = Data::<UnitName, ()>::try_from(&input.data).unwrap();
/// let names: Vec<String> = data.take_enum().unwrap().iter().map(|v| v.0.to_string()).collect();
/// assert_eq!(names, ["Red", "Green"]);
///
/// let input: syn::DeriveInput = syn::parse_quote!(enum Color { Rgb(u8, u8, u8) });
/// assert_eq!(
///     Data::<UnitName, ()>::try_from(&input.data).err().unwrap().to_string(),
///     "Unsupported shape `variant with fields`"
/// );
/// ```
///
/// The [derive](derive@crate::FromVariant) reads the variant's attributes
/// and checks its shape with `supports`.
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
