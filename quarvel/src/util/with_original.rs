//! A parsed value together with the syntax it came from.

use syn::{Attribute, DeriveInput, Field, GenericParam, Generics, Meta, TypeParam, Variant};

use crate::{
    FromAttributes, FromDeriveInput, FromField, FromGenericParam, FromGenerics, FromMeta,
    FromTypeParam, FromVariant, Result,
};

/// The value `T` read from some syntax, with a copy of that syntax `O`, for
/// macros that need both the options and the original tokens.
///
/// ```
/// use quarvel::util::WithOriginal;
/// use quarvel::FromMeta;
///
/// let meta: syn::Meta = syn::parse_quote!(level = 3);
/// let read = WithOriginal::<u8, syn::Meta>::from_meta(&meta).unwrap();
/// assert_eq!(read.parsed, 3);
/// assert_eq!(read.original, meta);
/// ```
#[derive(Debug, Clone, PartialEq, Eq)]
pub struct WithOriginal<T, O> {
    /// The value read.
    pub parsed: T,
    /// What it was read from.
    pub original: O,
}

impl<T, O> WithOriginal<T, O> {
    /// Pairs a value with what it was read from.
    pub fn new(parsed: T, original: O) -> Self {
        WithOriginal { parsed, original }
    }
}

impl<T: FromMeta> FromMeta for WithOriginal<T, Meta> {
    fn from_meta(item: &Meta) -> Result<Self> {
        Ok(WithOriginal::new(T::from_meta(item)?, item.clone()))
    }
}

macro_rules! with_original {
    ($($trait:ident::$method:ident($node:ty) -> $original:ty;)*) => {$(
        impl<T: $trait> $trait for WithOriginal<T, $original> {
            fn $method(node: $node) -> Result<Self> {
                Ok(WithOriginal::new(T::$method(node)?, node.to_owned()))
            }
        }
    )*};
}

with_original!(
    FromDeriveInput::from_derive_input(&DeriveInput) -> DeriveInput;
    FromField::from_field(&Field) -> Field;
    FromVariant::from_variant(&Variant) -> Variant;
    FromTypeParam::from_type_param(&TypeParam) -> TypeParam;
    FromAttributes::from_attributes(&[Attribute]) -> Vec<Attribute>;
    FromGenerics::from_generics(&Generics) -> Generics;
    FromGenericParam::from_generic_param(&GenericParam) -> GenericParam;
);
