//! Reading a value out of a list of attributes.

use syn::Attribute;

use crate::Result;

/// A value read out of a plain list of attributes, with no item around them
/// (the attributes of a function, a statement, ...).
/// `#[derive(FromAttributes)]` writes it for an options struct.
pub trait FromAttributes: Sized {
    /// Reads the value out of `attrs`.
    fn from_attributes(attrs: &[Attribute]) -> Result<Self>;
}

/// The attributes themselves.
impl FromAttributes for Vec<Attribute> {
    fn from_attributes(attrs: &[Attribute]) -> Result<Self> {
        Ok(attrs.to_vec())
    }
}

/// Nothing: accepts every list.
impl FromAttributes for () {
    fn from_attributes(_: &[Attribute]) -> Result<Self> {
        Ok(())
    }
}
