//! An identifier that compares with text and keeps its span.

use std::borrow::Borrow;
use std::fmt;
use std::hash::{Hash, Hasher};

use proc_macro2::{Span, TokenStream};
use quote::ToTokens;
use syn::{Expr, Ident, Lit};

use crate::ast::NestedMeta;
use crate::{FromMeta, Result};

/// An identifier with its text at hand: it compares, hashes and sorts as its
/// text, and writes itself as the identifier with its original span.
///
/// ```
/// use quarvel::util::IdentString;
///
/// let name = IdentString::new(syn::parse_quote!(verbose));
/// assert_eq!(name, "verbose");
/// assert_eq!(name.as_str(), "verbose");
/// ```
#[derive(Clone)]
pub struct IdentString {
    ident: Ident,
    string: String,
}

impl IdentString {
    /// Wraps an identifier.
    pub fn new(ident: Ident) -> Self {
        IdentString {
            string: ident.to_string(),
            ident,
        }
    }

    /// The identifier.
    pub fn as_ident(&self) -> &Ident {
        &self.ident
    }

    /// The text of the identifier.
    pub fn as_str(&self) -> &str {
        &self.string
    }

    /// Where the identifier stands.
    pub fn span(&self) -> Span {
        self.ident.span()
    }

    /// The identifier, unwrapped.
    pub fn into_ident(self) -> Ident {
        self.ident
    }

    /// A new identifier made from this text by `f`, with the same span.
    pub fn map<F: FnOnce(&str) -> String>(self, f: F) -> Self {
        IdentString::new(Ident::new(&f(&self.string), self.ident.span()))
    }
}

impl From<Ident> for IdentString {
    fn from(ident: Ident) -> Self {
        IdentString::new(ident)
    }
}

impl From<IdentString> for Ident {
    fn from(ident: IdentString) -> Self {
        ident.ident
    }
}

impl AsRef<Ident> for IdentString {
    fn as_ref(&self) -> &Ident {
        &self.ident
    }
}

impl AsRef<str> for IdentString {
    fn as_ref(&self) -> &str {
        &self.string
    }
}

impl Borrow<str> for IdentString {
    fn borrow(&self) -> &str {
        &self.string
    }
}

impl PartialEq for IdentString {
    fn eq(&self, other: &Self) -> bool {
        self.string == other.string
    }
}

impl Eq for IdentString {}

impl PartialEq<str> for IdentString {
    fn eq(&self, other: &str) -> bool {
        self.string == other
    }
}

impl PartialEq<&str> for IdentString {
    fn eq(&self, other: &&str) -> bool {
        self.string == *other
    }
}

impl PartialEq<String> for IdentString {
    fn eq(&self, other: &String) -> bool {
        self.string == *other
    }
}

impl PartialEq<Ident> for IdentString {
    fn eq(&self, other: &Ident) -> bool {
        self.ident == *other
    }
}

impl Hash for IdentString {
    /// Hashes as its text, so that lookups by `&str` find it.
    fn hash<H: Hasher>(&self, state: &mut H) {
        self.string.hash(state);
    }
}

impl PartialOrd for IdentString {
    fn partial_cmp(&self, other: &Self) -> Option<std::cmp::Ordering> {
        Some(self.cmp(other))
    }
}

impl Ord for IdentString {
    fn cmp(&self, other: &Self) -> std::cmp::Ordering {
        self.string.cmp(&other.string)
    }
}

impl fmt::Display for IdentString {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str(&self.string)
    }
}

impl fmt::Debug for IdentString {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "IdentString({})", self.string)
    }
}

impl ToTokens for IdentString {
    fn to_tokens(&self, tokens: &mut TokenStream) {
        self.ident.to_tokens(tokens);
    }
}

/// Read as an [`Ident`]: bare, quoted, or a word in a list.
impl FromMeta for IdentString {
    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        Ident::from_nested_meta(item).map(IdentString::new)
    }

    fn from_value(value: &Lit) -> Result<Self> {
        Ident::from_value(value).map(IdentString::new)
    }

    fn from_expr(expr: &Expr) -> Result<Self> {
        Ident::from_expr(expr).map(IdentString::new)
    }
}
