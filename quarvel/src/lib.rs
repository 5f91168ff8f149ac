//! quarvel reads the options of a procedural macro out of the attributes it
//! receives. Describe the options as a struct or enum, derive one of the
//! traits, and the generated code reports every problem at once, each at its
//! span, with did-you-mean suggestions for misspelt names.
//!
//! The crate is also a library for reading attributes by hand: the traits
//! ([`FromMeta`], [`FromDeriveInput`], [`FromField`], [`FromVariant`],
//! [`FromTypeParam`], [`FromAttributes`], [`FromGenerics`],
//! [`FromGenericParam`]) can be implemented directly, and [`Error`] with its
//! [`Accumulator`](error::Accumulator) gathers and renders problems.
//!
//! ```
//! use quarvel::{Error, FromMeta, Result};
//! use quarvel::ast::NestedMeta;
//!
//! /// `my_macro(name = "x", verbose)`, read by hand.
//! #[derive(Debug)]
//! struct Options {
//!     name: String,
//!     verbose: bool,
//! }
//!
//! impl FromMeta for Options {
//!     fn from_list(items: &[NestedMeta]) -> Result<Self> {
//!         let mut errors = Error::accumulator();
//!         let (mut name, mut verbose) = (None, false);
//!         for item in items {
//!             let NestedMeta::Meta(meta) = item else {
//!                 errors.push(Error::unsupported_format("literal").with_span(item));
//!                 continue;
//!             };
//!             match quarvel::util::path_to_string(meta.path()).as_str() {
//!                 "name" => name = errors.handle(String::from_meta(meta).map_err(|e| e.at("name"))),
//!                 "verbose" => verbose = errors.handle(bool::from_meta(meta)).unwrap_or(false),
//!                 other => errors.push(
//!                     Error::unknown_field_with_alts(other, &["name", "verbose"]).with_span(meta),
//!                 ),
//!             }
//!         }
//!         if name.is_none() {
//!             errors.push(Error::missing_field("name"));
//!         }
//!         errors.finish()?;
//!         Ok(Options { name: name.unwrap(), verbose })
//!     }
//! }
//!
//! let meta: syn::Meta = syn::parse_quote!(my_macro(nmae = "x", verbose));
//! let error = Options::from_meta(&meta).unwrap_err();
//! assert_eq!(
//!     error.to_string(),
//!     "Multiple errors: (Unknown field: `nmae`. Did you mean `name`?, Missing field `name`)"
//! );
//! ```

#![warn(missing_docs)]

pub mod ast;
pub mod error;
pub mod export;
mod from_attributes;
mod from_derive_input;
mod from_field;
mod from_generics;
mod from_meta;
mod from_type_param;
mod from_variant;
pub mod util;

pub use crate::error::{Error, Result};
pub use crate::from_attributes::FromAttributes;
pub use crate::from_derive_input::FromDeriveInput;
pub use crate::from_field::FromField;
pub use crate::from_generics::{FromGenericParam, FromGenerics};
pub use crate::from_meta::FromMeta;
pub use crate::from_type_param::FromTypeParam;
pub use crate::from_variant::FromVariant;
pub use quote::ToTokens;

// The derives share their names with the traits they implement, so
// `use quarvel::FromMeta;` brings both. Each derive's page is the reference
// for its options.
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_meta.md")]
pub use quarvel_macro::FromMeta;
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_derive_input.md")]
pub use quarvel_macro::FromDeriveInput;
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_field.md")]
pub use quarvel_macro::FromField;
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_variant.md")]
pub use quarvel_macro::FromVariant;
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_type_param.md")]
pub use quarvel_macro::FromTypeParam;
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_attributes.md")]
pub use quarvel_macro::FromAttributes;
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_meta_item.md")]
pub use quarvel_macro::FromMetaItem;
