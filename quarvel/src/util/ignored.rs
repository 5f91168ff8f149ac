//! A value that accepts anything and keeps nothing.

use syn::{Attribute, DeriveInput, Field, GenericParam, Generics, Lit, Meta, TypeParam, Variant};

use crate::ast::NestedMeta;
use crate::{
    FromAttributes, FromDeriveInput, FromField, FromGenericParam, FromGenerics, FromMeta,
    FromTypeParam, FromVariant, Result,
};

/// Accepts an option in any form, or its absence, and keeps nothing: for
/// options that another tool reads, or that are obsolete but still allowed.
///
/// ```
/// use quarvel::util::Ignored;
/// use quarvel::FromMeta;
///
/// let meta: syn::Meta = syn::parse_quote!(legacy(anything = "at all"));
/// assert!(Ignored::from_meta(&meta).is_ok());
/// assert!(Ignored::from_none().is_some());
/// ```
#[derive(Debug, Clone, Copy, Default, PartialEq, Eq, Hash, PartialOrd, Ord)]
pub struct Ignored;

impl FromMeta for Ignored {
    fn from_nested_meta(_: &NestedMeta) -> Result<Self> {
        Ok(Ignored)
    }

    fn from_meta(_: &Meta) -> Result<Self> {
        Ok(Ignored)
    }

    fn from_none() -> Option<Self> {
        Some(Ignored)
    }

    fn from_value(_: &Lit) -> Result<Self> {
        Ok(Ignored)
    }
}

macro_rules! ignore_node {
    ($($trait:ident::$method:ident($node:ty);)*) => {$(
        impl $trait for Ignored {
            fn $method(_: $node) -> Result<Self> {
                Ok(Ignored)
            }
        }
    )*};
}

ignore_node!(
    FromDeriveInput::from_derive_input(&DeriveInput);
    FromField::from_field(&Field);
    FromVariant::from_variant(&Variant);
    FromTypeParam::from_type_param(&TypeParam);
    FromAttributes::from_attributes(&[Attribute]);
    FromGenerics::from_generics(&Generics);
    FromGenericParam::from_generic_param(&GenericParam);
);
