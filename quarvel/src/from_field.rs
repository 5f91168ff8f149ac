//! Reading a value out of one field.

use syn::{Field, Ident, Type};

use crate::{Error, Result};

/// A value read out of one field of a struct or variant, named or
/// positional. `#[derive(FromField)]` writes it for an options struct; the
/// field types of [`ast::Fields`](crate::ast::Fields) and
/// [`ast::Data`](crate::ast::Data) implement it.
///
/// Written by hand, for a value that needs no attribute:
///
/// ```
/// use quarvel::{Error, FromField, Result};
///
/// /// A field that must be named, with its name.
/// struct Named(String);
///
/// impl FromField for Named {
///     fn from_field(field: &syn::Field) -> Result<Self> {
///         match &field.ident {
///             Some(ident) => Ok(Named(ident.to_string())),
///             None => Err(Error::custom("expected a named field").with_span(field)),
///         }
///     }
/// }
///
/// let input: syn::DeriveInput = syn::parse_quote!(struct Point { x: i32 });
/// let syn::Data::Struct(body) = &input.data else { unreachable!() };
/// let fields = quarvel::ast::Fields::<Named>::try_from(&body.fields).unwrap();
/// assert_eq!(fields.iter().next().unwrap().0, "x");
///
/// let input: syn::DeriveInput = syn::parse_quote!(struct Pair(i32, i32););
/// let syn::Data::Struct(body) = &input.data else { unreachable!() };
/// let error = quarvel::ast::Fields::<Named>::try_from(&body.fields).err().unwrap();
/// assert_eq!(error.len(), 2);
/// ```
///
/// The [derive](derive@crate::FromField) reads the field's attributes too.
pub trait FromField: Sized {
    /// Reads the value out of `field`.
    fn from_field(field: &Field) -> Result<Self>;
}

/// The field itself.
impl FromField for Field {
    fn from_field(field: &Field) -> Result<Self> {
        Ok(field.clone())
    }
}

/// The field's type.
impl FromField for Type {
    fn from_field(field: &Field) -> Result<Self> {
        Ok(field.ty.clone())
    }
}

/// The field's name; a positional field is an error at the field.
impl FromField for Ident {
    fn from_field(field: &Field) -> Result<Self> {
        field
            .ident
            .clone()
            .ok_or_else(|| Error::custom("Expected a named field").with_span(field))
    }
}

/// The field's name, `None` for a positional field.
impl FromField for Option<Ident> {
    fn from_field(field: &Field) -> Result<Self> {
        Ok(field.ident.clone())
    }
}

/// Nothing: accepts every field.
impl FromField for () {
    fn from_field(_: &Field) -> Result<Self> {
        Ok(())
    }
}
