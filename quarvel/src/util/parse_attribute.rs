//! Reading an attribute that must be a list.

use syn::{Attribute, Meta, MetaList};

use super::path_to_string;
use crate::{Error, Result};

/// The list of an attribute written `#[name(...)]` (any delimiter). An
/// attribute written as a word or as `name = value` is an error at the
/// attribute that names the form expected.
///
/// ```
/// use quarvel::util::parse_attribute_to_meta_list;
///
/// let attr: syn::Attribute = syn::parse_quote!(#[my_attr(a, b = 1)]);
/// let list = parse_attribute_to_meta_list(&attr).unwrap();
/// assert_eq!(list.tokens.to_string(), "a , b = 1");
///
/// let attr: syn::Attribute = syn::parse_quote!(#[my_attr]);
/// assert_eq!(
///     parse_attribute_to_meta_list(&attr).unwrap_err().to_string(),
///     "Unexpected meta-item format `word`. Expected a list: `#[my_attr(...)]`"
/// );
/// ```
pub fn parse_attribute_to_meta_list(attr: &Attribute) -> Result<MetaList> {
    let form = match &attr.meta {
        Meta::List(list) => return Ok(list.clone()),
        Meta::Path(_) => "word",
        Meta::NameValue(_) => "name-value",
    };
    Err(Error::custom(format!(
        "Unexpected meta-item format `{}`. Expected a list: `#[{}(...)]`",
        form,
        path_to_string(attr.path())
    ))
    .with_span(attr))
}
