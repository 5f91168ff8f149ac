//! A value together with the span it was read from.

use std::ops::{Deref, DerefMut};

use proc_macro2::Span;
use syn::spanned::Spanned;
use syn::{Lit, Meta};

use crate::{FromMeta, Result};

/// A value converted by `T`, with the span it came from, so that a later
/// check of the value can report at the right place.
///
/// ```
/// use quarvel::util::SpannedValue;
/// use quarvel::FromMeta;
///
/// let meta: syn::Meta = syn::parse_quote!(skip = false);
/// let skip = SpannedValue::<bool>::from_meta(&meta).unwrap();
/// assert!(!*skip);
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
