#![doc = include_str!("../docs/guide.md")]
#![warn(missing_docs)]

pub mod ast;
pub mod error;
// Reached by generated code only; not part of the documented interface.
#[doc(hidden)]
pub mod export;
mod from_attributes;
mod from_derive_input;
mod from_field;
mod from_generics;
mod from_meta;
mod from_type_param;
mod from_variant;
pub mod usage;
pub mod util;

// The few syn APIs that differ between syn 2 and syn 3. Each line of the
// runtime is a manifest of its own with this file beside it (`quarvel/` for
// syn 3, `syn2/quarvel/` for syn 2); every other source is shared, so
// generated code and the runtime's behaviour are the same on both.
mod syn_line {
    include!(concat!(env!("CARGO_MANIFEST_DIR"), "/syn_line.rs"));
}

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
#[doc = include_str!("../docs/derive_from_attributes.md")]
pub use quarvel_macro::FromAttributes;
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_derive_input.md")]
pub use quarvel_macro::FromDeriveInput;
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_field.md")]
pub use quarvel_macro::FromField;
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_meta.md")]
pub use quarvel_macro::FromMeta;
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_meta_item.md")]
pub use quarvel_macro::FromMetaItem;
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_type_param.md")]
pub use quarvel_macro::FromTypeParam;
#[doc(inline)]
#[doc = include_str!("../docs/derive_from_variant.md")]
pub use quarvel_macro::FromVariant;
