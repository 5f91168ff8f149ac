//! `FromMeta` for the unit value, booleans, characters, text, file paths, and
//! the standard wrappers of a `FromMeta` type.

use std::cell::{Cell, RefCell};
use std::path::PathBuf;
use std::rc::Rc;
use std::sync::Arc;

use syn::{Expr, Lit, Meta};

use super::FromMeta;
use crate::ast::NestedMeta;
use crate::{Error, Result};

/// Only a bare word: `name`.
impl FromMeta for () {
    fn from_word() -> Result<Self> {
        Ok(())
    }
}

/// A word gives `true`; also `name = true` and `name = "false"`.
impl FromMeta for bool {
    fn from_word() -> Result<Self> {
        Ok(true)
    }

    fn from_bool(value: bool) -> Result<Self> {
        Ok(value)
    }

    fn from_string(value: &str) -> Result<Self> {
        match value {
            "true" => Ok(true),
            "false" => Ok(false),
            other => Err(Error::unknown_value(other)),
        }
    }
}

/// A character literal: `name = 'x'`.
impl FromMeta for char {
    fn from_char(value: char) -> Result<Self> {
        Ok(value)
    }
}

/// A string literal: `name = "text"`.
impl FromMeta for String {
    fn from_string(value: &str) -> Result<Self> {
        Ok(value.to_owned())
    }

    fn from_value(value: &Lit) -> Result<Self> {
        match value {
            // The decoded value as it is, without a second copy.
            Lit::Str(s) => Ok(s.value()),
            _ => Err(Error::unexpected_lit_type(value)),
        }
    }
}

/// A string literal: `path = "dir/file.txt"`.
impl FromMeta for PathBuf {
    fn from_string(value: &str) -> Result<Self> {
        Ok(PathBuf::from(value))
    }
}

/// Forwards every method to `T`, converting its result with `$wrap`.
macro_rules! wrapper_impl {
    ($(#[$doc:meta])* $ty:ty, $wrap:expr, $none:expr) => {
        $(#[$doc])*
        impl<T: FromMeta> FromMeta for $ty {
            fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
                $wrap(T::from_nested_meta(item))
            }
            fn from_meta(item: &Meta) -> Result<Self> {
                $wrap(T::from_meta(item))
            }
            fn from_none() -> Option<Self> {
                $none
            }
            fn from_word() -> Result<Self> {
                $wrap(T::from_word())
            }
            fn from_list(items: &[NestedMeta]) -> Result<Self> {
                $wrap(T::from_list(items))
            }
            fn from_value(value: &Lit) -> Result<Self> {
                $wrap(T::from_value(value))
            }
            fn from_expr(expr: &Expr) -> Result<Self> {
                $wrap(T::from_expr(expr))
            }
            fn from_char(value: char) -> Result<Self> {
                $wrap(T::from_char(value))
            }
            fn from_string(value: &str) -> Result<Self> {
                $wrap(T::from_string(value))
            }
            fn from_bool(value: bool) -> Result<Self> {
                $wrap(T::from_bool(value))
            }
        }
    };
}

wrapper_impl!(
    /// `T`'s value when the option is given, `None` when it is absent: an
    /// optional field is never reported as missing.
    Option<T>,
    |r: Result<T>| r.map(Some),
    Some(None)
);
wrapper_impl!(
    /// `T`'s value, boxed.
    Box<T>,
    |r: Result<T>| r.map(Box::new),
    T::from_none().map(Box::new)
);
wrapper_impl!(
    /// `T`'s value, shared.
    Rc<T>,
    |r: Result<T>| r.map(Rc::new),
    T::from_none().map(Rc::new)
);
wrapper_impl!(
    /// `T`'s value, shared across threads.
    Arc<T>,
    |r: Result<T>| r.map(Arc::new),
    T::from_none().map(Arc::new)
);
wrapper_impl!(
    /// `T`'s value in a cell.
    RefCell<T>,
    |r: Result<T>| r.map(RefCell::new),
    T::from_none().map(RefCell::new)
);
wrapper_impl!(
    /// `T`'s value in a cell.
    Cell<T>,
    |r: Result<T>| r.map(Cell::new),
    T::from_none().map(Cell::new)
);
wrapper_impl!(
    /// `T`'s conversion kept as it came out: a failure is held as a value
    /// instead of being reported, so the caller can decide what to do with it.
    Result<T, Error>,
    |r: Result<T>| Ok(r),
    T::from_none().map(Ok)
);
