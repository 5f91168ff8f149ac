//! A value together with the span it was read from.

use std::ops::{Deref, DerefMut};

use proc_macro2::Span;
use syn::spanned::Spanned;
use syn::{Attribute, DeriveInput, Field, Lit, Meta, TypeParam, Variant};

use crate::Result;
use crate::{FromAttributes, FromDeriveInput, FromField, FromMeta, FromTypeParam, FromVariant};

/// A value converted by `T`, with the span it came from, so that a later
/// check of the value can report at the right place.
///
/// As an option value it is read by `T`'s [`FromMeta`] and spans the value:
///
/// ```
/// use quarvel::util::SpannedValue;
/// use quarvel::FromMeta;
///
/// let meta: syn::Meta = syn::parse_quote!(skip = false);
/// let skip = SpannedValue::<bool>::from_meta(&meta).unwrap();
/// assert!(!*skip);
/// ```
///
/// As the record of a whole field, variant, derive input, type parameter or
/// attribute list it is read by `T`'s trait and spans that node, so that a
/// check made after reading can point at the whole field or variant. A value
/// set by the macro itself takes the call site (`From<T>`):
///
/// ```
/// use quarvel::ast::Data;
/// use quarvel::util::SpannedValue;
/// use quarvel::{Error, FromDeriveInput, FromField, FromVariant};
///
/// #[derive(FromField)]
/// #[quarvel(attributes(my))]
/// struct FieldOptions {
///     ident: Option<syn::Ident>,
///     #[quarvel(default)]
///     skip: bool,
/// }
///
/// #[derive(FromDeriveInput)]
/// #[quarvel(attributes(my))]
/// struct Options {
///     data: Data<SpannedValue<()>, SpannedValue<FieldOptions>>,
/// }
///
/// let input: syn::DeriveInput = syn::parse_quote! {
///     struct S { a: u8, #[my(skip)] b: u8 }
/// };
/// let options = Options::from_derive_input(&input).unwrap();
/// let fields = options.data.take_struct().unwrap();
/// // Deref reaches the field's options; the span is the field's.
/// let skipped: Vec<_> = fields.iter().filter(|f| f.skip).collect();
/// let error = Error::custom("cannot skip every field").with_span_at(skipped[0].span());
/// assert_eq!(skipped[0].ident.as_ref().unwrap(), "b");
/// assert!(error.has_span());
///
/// let mut alias: SpannedValue<bool> = false.into();
/// *alias = true;
/// assert!(*alias);
/// ```
#[derive(Debug, Clone, Copy)]
pub struct SpannedValue<T> {
    value: T,
    span: Span,
}

impl<T> SpannedValue<T> {
    /// `value` read at `span`.
    pub fn new(value: T, span: Span) -> Self {
        SpannedValue { value, span }
    }

    /// Where the value was read.
    pub fn span(&self) -> Span {
        self.span
    }

    /// The value.
    pub fn into_inner(self) -> T {
        self.value
    }

    /// Converts the value, keeping the span.
    pub fn map<U, F: FnOnce(T) -> U>(self, f: F) -> SpannedValue<U> {
        SpannedValue::new(f(self.value), self.span)
    }
}

impl<T: Default> Default for SpannedValue<T> {
    /// `T`'s default at the call site.
    fn default() -> Self {
        SpannedValue::new(T::default(), Span::call_site())
    }
}

impl<T> Deref for SpannedValue<T> {
    type Target = T;

    fn deref(&self) -> &T {
        &self.value
    }
}

impl<T> DerefMut for SpannedValue<T> {
    fn deref_mut(&mut self) -> &mut T {
        &mut self.value
    }
}

impl<T> AsRef<T> for SpannedValue<T> {
    fn as_ref(&self) -> &T {
        &self.value
    }
}

impl<T: FromMeta> FromMeta for SpannedValue<T> {
    /// `T`'s value, spanned by form: a word at its path, a list at the tokens
    /// inside its delimiters (the whole item when there are none), a
    /// name-value at its value.
    fn from_meta(item: &Meta) -> Result<Self> {
        let value = T::from_meta(item).map_err(|e| e.with_span(item))?;
        let span = match item {
            Meta::Path(path) => path.span(),
            Meta::List(list) if list.tokens.is_empty() => item.span(),
            Meta::List(list) => list.tokens.span(),
            Meta::NameValue(nv) => nv.value.span(),
        };
        Ok(SpannedValue::new(value, span))
    }

    fn from_value(value: &Lit) -> Result<Self> {
        Ok(SpannedValue::new(T::from_value(value)?, value.span()))
    }

    /// `T`'s value for an absent option, at the call site.
    fn from_none() -> Option<Self> {
        T::from_none().map(|value| SpannedValue::new(value, Span::call_site()))
    }
}

/// `value` at the call site: a value the macro sets itself rather than
/// reads, `options.alias = true.into();`.
impl<T> From<T> for SpannedValue<T> {
    fn from(value: T) -> Self {
        SpannedValue::new(value, Span::call_site())
    }
}

/// `T`'s value, at the field (its first token).
impl<T: FromField> FromField for SpannedValue<T> {
    fn from_field(field: &Field) -> Result<Self> {
        Ok(SpannedValue::new(T::from_field(field)?, field.span()))
    }
}

/// `T`'s value, at the variant (its first token).
impl<T: FromVariant> FromVariant for SpannedValue<T> {
    fn from_variant(variant: &Variant) -> Result<Self> {
        Ok(SpannedValue::new(T::from_variant(variant)?, variant.span()))
    }
}

/// `T`'s value, at the derive input (its first token).
impl<T: FromDeriveInput> FromDeriveInput for SpannedValue<T> {
    fn from_derive_input(input: &DeriveInput) -> Result<Self> {
        Ok(SpannedValue::new(
            T::from_derive_input(input)?,
            input.span(),
        ))
    }
}

/// `T`'s value, at the type parameter (its first token).
impl<T: FromTypeParam> FromTypeParam for SpannedValue<T> {
    fn from_type_param(type_param: &TypeParam) -> Result<Self> {
        Ok(SpannedValue::new(
            T::from_type_param(type_param)?,
            type_param.span(),
        ))
    }
}

/// `T`'s value, at the first attribute, or at the call site when there are
/// none.
impl<T: FromAttributes> FromAttributes for SpannedValue<T> {
    fn from_attributes(attrs: &[Attribute]) -> Result<Self> {
        let span = attrs.first().map_or_else(Span::call_site, Spanned::span);
        Ok(SpannedValue::new(T::from_attributes(attrs)?, span))
    }
}
