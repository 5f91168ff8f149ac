//! An option that is either written or not.

use proc_macro2::Span;
use syn::Meta;

use crate::{FromMeta, Result};

/// An option that is written as a bare word or not at all, and remembers
/// where it was written. Absent, it is not present (never a missing field).
///
/// ```
/// use quarvel::util::Flag;
/// use quarvel::FromMeta;
///
/// let meta: syn::Meta = syn::parse_quote!(flatten);
/// assert!(Flag::from_meta(&meta).unwrap().is_present());
/// assert!(!Flag::from_none().unwrap().is_present());
///
/// let meta: syn::Meta = syn::parse_quote!(flatten = true);
/// assert_eq!(Flag::from_meta(&meta).unwrap_err().to_string(), "Unexpected type `bool`");
/// ```
#[derive(Debug, Clone, Copy, Default)]
pub struct Flag(Option<Span>);

impl Flag {
    /// A flag written at `span`.
    pub fn present(span: Span) -> Self {
        Flag(Some(span))
    }

    /// Whether the flag was written.
    pub fn is_present(&self) -> bool {
        self.0.is_some()
    }

    /// Where the flag was written, or the call site when it was not.
    pub fn span(&self) -> Span {
        self.0.unwrap_or_else(Span::call_site)
    }
}

impl FromMeta for Flag {
    /// A word is a present flag at the word; any other form gets the error
    /// that the unit value gives for it.
    fn from_meta(item: &Meta) -> Result<Self> {
        match item {
            Meta::Path(path) => Ok(Flag::present(syn::spanned::Spanned::span(path))),
            _ => <()>::from_meta(item).map(|()| Flag::default()),
        }
    }

    fn from_none() -> Option<Self> {
        Some(Flag::default())
    }
}

impl From<Flag> for bool {
    fn from(flag: Flag) -> Self {
        flag.is_present()
    }
}

impl PartialEq for Flag {
    /// Two flags are equal when both or neither were written.
    fn eq(&self, other: &Self) -> bool {
        self.is_present() == other.is_present()
    }
}

impl Eq for Flag {}
