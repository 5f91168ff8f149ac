//! Reading values out of generics and generic parameters.

use syn::{GenericParam, Generics};

use crate::error::gather;
use crate::Result;

/// A value read out of a type's generics. The magic `generics` field of
/// `#[derive(FromDeriveInput)]` is filled through it.
///
/// ```
/// use quarvel::{Error, FromGenerics, Result};
///
/// /// The names of the type parameters; lifetimes and constants are refused.
/// struct TypeNames(Vec<String>);
///
/// impl FromGenerics for TypeNames {
///     fn from_generics(generics: &syn::Generics) -> Result<Self> {
///         let mut errors = Error::accumulator();
///         let mut names = Vec::new();
///         for param in &generics.params {
///             match param {
///                 syn::GenericParam::Type(t) => names.push(t.ident.to_string()),
///                 other => errors.push(Error::custom("only type parameters").with_span(other)),
///             }
///         }
///         errors.finish_with(TypeNames(names))
///     }
/// }
///
/// let generics: syn::Generics = syn::parse_quote!(<K, V>);
/// assert_eq!(TypeNames::from_generics(&generics).unwrap().0, ["K", "V"]);
/// let generics: syn::Generics = syn::parse_quote!(<'a, T, const N: usize>);
/// assert_eq!(TypeNames::from_generics(&generics).err().unwrap().len(), 2);
/// ```
pub trait FromGenerics: Sized {
    /// Reads the value out of `generics`.
    fn from_generics(generics: &Generics) -> Result<Self>;
}

/// A value read out of one generic parameter: a lifetime, a type or a
/// constant. `Vec<P>` of such a type reads all the parameters of generics.
///
/// ```
/// use quarvel::{FromGenericParam, FromGenerics, Result};
///
/// /// Whether a parameter is a lifetime.
/// struct IsLifetime(bool);
///
/// impl FromGenericParam for IsLifetime {
///     fn from_generic_param(param: &syn::GenericParam) -> Result<Self> {
///         Ok(IsLifetime(matches!(param, syn::GenericParam::Lifetime(_))))
///     }
/// }
///
/// let generics: syn::Generics = syn::parse_quote!(<'a, T>);
/// let params = Vec::<IsLifetime>::from_generics(&generics).unwrap();
/// assert_eq!(params.iter().map(|p| p.0).collect::<Vec<_>>(), [true, false]);
/// ```
pub trait FromGenericParam: Sized {
    /// Reads the value out of `param`.
    fn from_generic_param(param: &GenericParam) -> Result<Self>;
}

/// The generics themselves.
impl FromGenerics for Generics {
    fn from_generics(generics: &Generics) -> Result<Self> {
        Ok(generics.clone())
    }
}

/// Each parameter in order, with the errors of all of them.
///
/// ```
/// use quarvel::FromGenerics;
///
/// let generics: syn::Generics = syn::parse_quote!(<'a, T: Clone>);
/// let params = Vec::<syn::GenericParam>::from_generics(&generics).unwrap();
/// assert_eq!(params.len(), 2);
/// ```
impl<P: FromGenericParam> FromGenerics for Vec<P> {
    fn from_generics(generics: &Generics) -> Result<Self> {
        gather(
            generics
                .params
                .iter()
                .map(|p| P::from_generic_param(p).map_err(|e| e.with_span(p))),
        )
    }
}

/// Nothing: accepts all generics.
impl FromGenerics for () {
    fn from_generics(_: &Generics) -> Result<Self> {
        Ok(())
    }
}

/// The parameter itself.
impl FromGenericParam for GenericParam {
    fn from_generic_param(param: &GenericParam) -> Result<Self> {
        Ok(param.clone())
    }
}

/// Nothing: accepts every parameter.
impl FromGenericParam for () {
    fn from_generic_param(_: &GenericParam) -> Result<Self> {
        Ok(())
    }
}
