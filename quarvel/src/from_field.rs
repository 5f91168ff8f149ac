//! Reading a value out of one field.

use syn::{Field, Ident, Type};

use crate::{Error, Result};

/// A value read out of one field of a struct or variant, named or
/// positional. `#[derive(FromField)]` writes it for an options struct; the
/// field types of [`ast::Fields`](crate::ast::Fields) and
/// [`ast::Data`](crate::ast::Data) implement it.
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
