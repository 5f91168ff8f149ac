//! Convenience accessors on syn's generic parameters.

use syn::{ConstParam, GenericParam, LifetimeParam, TypeParam};

/// Picks one kind out of a [`GenericParam`].
///
/// ```
/// use quarvel::ast::GenericParamExt;
///
/// let generics: syn::Generics = syn::parse_quote!(<'a, T, const N: usize>);
/// let types: Vec<_> = generics.params.iter().filter_map(|p| p.as_type_param()).collect();
/// assert_eq!(types.len(), 1);
/// assert!(generics.params[0].as_lifetime_param().is_some());
/// assert!(generics.params[2].as_const_param().is_some());
/// ```
pub trait GenericParamExt {
    /// The type parameter, if this is one.
    fn as_type_param(&self) -> Option<&TypeParam>;
    /// The lifetime parameter, if this is one.
    fn as_lifetime_param(&self) -> Option<&LifetimeParam>;
    /// The const parameter, if this is one.
    fn as_const_param(&self) -> Option<&ConstParam>;
}

impl GenericParamExt for GenericParam {
    fn as_type_param(&self) -> Option<&TypeParam> {
        match self {
            GenericParam::Type(param) => Some(param),
            _ => None,
        }
    }

    fn as_lifetime_param(&self) -> Option<&LifetimeParam> {
        match self {
            GenericParam::Lifetime(param) => Some(param),
            _ => None,
        }
    }

    fn as_const_param(&self) -> Option<&ConstParam> {
        match self {
            GenericParam::Const(param) => Some(param),
            _ => None,
        }
    }
}
