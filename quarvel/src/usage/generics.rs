//! The parameters a list of generics declares.

use syn::Generics;

use super::sets::{IdentSet, LifetimeSet};

/// The declared parameters of [`Generics`], as the sets the analysis takes.
///
/// ```
/// use quarvel::usage::GenericsExt;
///
/// let generics: syn::Generics = syn::parse_quote!(<'a, T: Clone, const N: usize, U = u8>);
/// let types = generics.declared_type_params();
/// assert_eq!(types.len(), 2);
/// assert!(types.iter().any(|ident| *ident == "U"));
/// let lifetimes = generics.declared_lifetimes();
/// assert!(lifetimes.iter().all(|lifetime| lifetime.ident == "a"));
/// ```
pub trait GenericsExt {
    /// The names of the type parameters.
    fn declared_type_params(&self) -> IdentSet;
    /// The lifetime parameters.
    fn declared_lifetimes(&self) -> LifetimeSet;
}

impl GenericsExt for Generics {
    fn declared_type_params(&self) -> IdentSet {
        self.type_params()
            .map(|param| param.ident.clone())
            .collect()
    }

    fn declared_lifetimes(&self) -> LifetimeSet {
        self.lifetimes()
            .map(|param| param.lifetime.clone())
            .collect()
    }
}
