//! Reading a value out of a whole derive input.

use syn::DeriveInput;

use crate::Result;

/// A value read out of a whole derive input: its identifier, generics,
/// visibility, attributes and body. `#[derive(FromDeriveInput)]` writes it
/// for an options struct.
///
/// ```
/// use quarvel::{Error, FromDeriveInput, Result};
///
/// struct Name(String);
///
/// impl FromDeriveInput for Name {
///     fn from_derive_input(input: &syn::DeriveInput) -> Result<Self> {
///         match input.data {
///             syn::Data::Struct(_) => Ok(Name(input.ident.to_string())),
///             _ => Err(Error::unsupported_shape("enum").with_span(&input.ident)),
///         }
///     }
/// }
///
/// let input: syn::DeriveInput = syn::parse_quote!(struct Point { x: i32 });
/// assert_eq!(Name::from_derive_input(&input).unwrap().0, "Point");
/// ```
pub trait FromDeriveInput: Sized {
    /// Reads the value out of `input`.
    fn from_derive_input(input: &DeriveInput) -> Result<Self>;
}

/// The input itself.
impl FromDeriveInput for DeriveInput {
    fn from_derive_input(input: &DeriveInput) -> Result<Self> {
        Ok(input.clone())
    }
}

/// Nothing: accepts every input.
impl FromDeriveInput for () {
    fn from_derive_input(_: &DeriveInput) -> Result<Self> {
        Ok(())
    }
}
