//! Reading a value out of a list of attributes.

use syn::Attribute;

use crate::Result;

/// A value read out of a plain list of attributes, with no item around them
/// (the attributes of a function, a statement, ...).
/// `#[derive(FromAttributes)]` writes it for an options struct.
///
/// Written by hand, with the helpers the derive uses:
///
/// ```
/// use quarvel::ast::NestedMeta;
/// use quarvel::util::parse_attribute_to_meta_list;
/// use quarvel::{FromAttributes, FromMeta, Result};
///
/// /// The `name = "..."` of a `#[route(...)]` attribute, if there is one.
/// struct RouteName(Option<String>);
///
/// impl FromAttributes for RouteName {
///     fn from_attributes(attrs: &[syn::Attribute]) -> Result<Self> {
///         for attr in attrs.iter().filter(|a| a.path().is_ident("route")) {
///             let list = parse_attribute_to_meta_list(attr)?;
///             for item in NestedMeta::parse_meta_list(list.tokens)? {
///                 if let NestedMeta::Meta(meta) = item {
///                     if meta.path().is_ident("name") {
///                         return String::from_meta(&meta).map(|s| RouteName(Some(s)));
///                     }
///                 }
///             }
///         }
///         Ok(RouteName(None))
///     }
/// }
///
/// let item: syn::ItemFn = syn::parse_quote!(#[inline] #[route(name = "home")] fn home() {});
/// assert_eq!(RouteName::from_attributes(&item.attrs).unwrap().0.as_deref(), Some("home"));
/// ```
///
/// The [derive](derive@crate::FromAttributes) does this for every option
/// field and reports every problem.
pub trait FromAttributes: Sized {
    /// Reads the value out of `attrs`.
    fn from_attributes(attrs: &[Attribute]) -> Result<Self>;
}

/// The attributes themselves.
impl FromAttributes for Vec<Attribute> {
    fn from_attributes(attrs: &[Attribute]) -> Result<Self> {
        Ok(attrs.to_vec())
    }
}

/// Nothing: accepts every list.
impl FromAttributes for () {
    fn from_attributes(_: &[Attribute]) -> Result<Self> {
        Ok(())
    }
}
