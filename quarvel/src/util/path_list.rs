//! A list of bare paths.

use std::ops::Deref;

use syn::{Meta, Path};

use super::path_to_string;
use crate::ast::NestedMeta;
use crate::{Error, FromMeta, Result};

/// A list of bare paths, such as the names of attributes:
/// `attributes(my_attr, a::b)`.
///
/// ```
/// use quarvel::util::PathList;
/// use quarvel::FromMeta;
///
/// let meta: syn::Meta = syn::parse_quote!(attributes(a, b::c));
/// assert_eq!(PathList::from_meta(&meta).unwrap().to_strings(), ["a", "b::c"]);
///
/// let meta: syn::Meta = syn::parse_quote!(attributes(a, "b"));
/// assert_eq!(PathList::from_meta(&meta).unwrap_err().to_string(), "Unexpected type `non-word`");
/// ```
#[derive(Debug, Clone, Default, PartialEq, Eq)]
pub struct PathList(Vec<Path>);

impl PathList {
    /// A list of the given paths.
    pub fn new(paths: Vec<Path>) -> Self {
        PathList(paths)
    }

    /// The text of each path (see [`path_to_string`]), in order.
    pub fn to_strings(&self) -> Vec<String> {
        self.0.iter().map(path_to_string).collect()
    }
}

impl Deref for PathList {
    type Target = Vec<Path>;

    fn deref(&self) -> &Vec<Path> {
        &self.0
    }
}

impl From<Vec<Path>> for PathList {
    fn from(paths: Vec<Path>) -> Self {
        PathList(paths)
    }
}

impl FromMeta for PathList {
    /// Every item must be a word; the first that is not is an error at it.
    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        items
            .iter()
            .map(|item| match item {
                NestedMeta::Meta(Meta::Path(path)) => Ok(path.clone()),
                _ => Err(Error::unexpected_type("non-word").with_span(item)),
            })
            .collect::<Result<_>>()
            .map(PathList)
    }
}
