//! Names that generated code reaches through `::quarvel::export::`, so that
//! it works whatever the user's crate has in scope. Not meant for direct use.

pub use core::convert::{identity, From};
pub use core::default::Default;
pub use core::option::Option::{self, None, Some};
pub use core::result::Result::{Err, Ok};
pub use std::string::ToString;
pub use std::vec::Vec;

pub use crate::ast::NestedMeta;
// What generated code reads where syn's majors differ.
pub use crate::syn_line::type_param_default;
pub use syn;
