//! The containers of a type's body and the elements of a meta list.

mod data;
mod generics;
mod nested_meta;
pub(crate) mod nesting;

pub use self::data::{Data, Fields, Style};
pub use self::generics::GenericParamExt;
pub(crate) use self::nested_meta::expr_lit;
pub use self::nested_meta::NestedMeta;
