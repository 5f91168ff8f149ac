//! Reading a value out of one type parameter.

use syn::{Ident, TypeParam};

use crate::Result;

/// A value read out of one type parameter: its attributes, identifier,
/// bounds and default. `#[derive(FromTypeParam)]` writes it for an options
/// struct.
///
/// Written by hand:
///
/// ```
/// use quarvel::{FromTypeParam, Result};
///
/// /// A parameter's name and whether it is bounded by `Clone`.
/// struct Cloned {
///     ident: syn::Ident,
///     clone: bool,
/// }
///
/// impl FromTypeParam for Cloned {
///     fn from_type_param(param: &syn::TypeParam) -> Result<Self> {
///         let clone = param.bounds.iter().any(|b| match b {
///             syn::TypeParamBound::Trait(t) => t.path.is_ident("Clone"),
///             _ => false,
///         });
///         Ok(Cloned { ident: param.ident.clone(), clone })
///     }
/// }
///
/// let param: syn::TypeParam = syn::parse_quote!(T: Clone + Send);
/// let cloned = Cloned::from_type_param(&param).unwrap();
/// assert_eq!(cloned.ident, "T");
/// assert!(cloned.clone);
/// ```
///
/// The [derive](derive@crate::FromTypeParam) reads the parameter's
/// attributes too.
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
