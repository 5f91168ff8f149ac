//! Reading a value out of one type parameter.

use syn::{Ident, TypeParam};

use crate::Result;

/// A value read out of one type parameter: its attributes, identifier,
/// bounds and default. `#[derive(FromTypeParam)]` writes it for an options
/// struct.
pub trait FromTypeParam: Sized {
    /// Reads the value out of `type_param`.
    fn from_type_param(type_param: &TypeParam) -> Result<Self>;
}

/// The parameter itself.
impl FromTypeParam for TypeParam {
    fn from_type_param(type_param: &TypeParam) -> Result<Self> {
        Ok(type_param.clone())
    }
}

/// The parameter's name.
impl FromTypeParam for Ident {
    fn from_type_param(type_param: &TypeParam) -> Result<Self> {
        Ok(type_param.ident.clone())
    }
}

/// Nothing: accepts every parameter.
impl FromTypeParam for () {
    fn from_type_param(_: &TypeParam) -> Result<Self> {
        Ok(())
    }
}
