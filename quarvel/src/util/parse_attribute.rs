//! Reading an attribute as a list.

use proc_macro2::TokenStream;
use syn::spanned::Spanned;
use syn::token::Paren;
use syn::{Attribute, MacroDelimiter, Meta, MetaList};

use super::path_to_string;
use crate::{Error, Result};

/// The list of an attribute written `#[name(...)]` (any delimiter). A bare
/// `#[name]` is an empty list, `#[name()]`, whose path and parentheses take
/// the span of the name: marking an item with the attribute alone leaves
/// every option at its default. An attribute written `#[name = value]` is an
/// error at its name that names the form expected.
///
/// ```
/// use quarvel::util::parse_attribute_to_meta_list;
///
/// let attr: syn::Attribute = syn::parse_quote!(#[my_attr(a, b = 1)]);
/// let list = parse_attribute_to_meta_list(&attr).unwrap();
/// assert_eq!(list.tokens.to_string(), "a , b = 1");
///
/// let attr: syn::Attribute = syn::parse_quote!(#[my_attr]);
/// let list = parse_attribute_to_meta_list(&attr).unwrap();
/// assert!(list.path.is_ident("my_attr") && list.tokens.is_empty());
///
/// let attr: syn::Attribute = syn::parse_quote!(#[my_attr = 1]);
/// assert_eq!(
///     parse_attribute_to_meta_list(&attr).unwrap_err().to_string(),
///     "Name-value arguments are not supported. Use #[my_attr(...)]"
/// );
/// ```
pub fn parse_attribute_to_meta_list(attr: &Attribute) -> Result<MetaList> {
    match &attr.meta {
        Meta::List(list) => Ok(list.clone()),
        Meta::Path(path) => Ok(MetaList {
            path: path.clone(),
            delimiter: MacroDelimiter::Paren(Paren(path.span())),
            tokens: TokenStream::new(),
        }),
        Meta::NameValue(nv) => Err(Error::custom(format!(
            "Name-value arguments are not supported. Use #[{}(...)]",
            path_to_string(&nv.path)
        ))
        .with_span(&nv.path)),
    }
}
