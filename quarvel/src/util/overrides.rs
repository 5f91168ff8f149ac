//! An option that either inherits a value or gives its own.

use syn::Meta;

use crate::{FromMeta, Result};

/// An option that is either inherited, written as a bare word (`rename_all`),
/// or given explicitly (`rename_all = "snake_case"`).
///
/// ```
/// use quarvel::util::Override;
/// use quarvel::FromMeta;
///
/// let word: syn::Meta = syn::parse_quote!(level);
/// let given: syn::Meta = syn::parse_quote!(level = 3);
/// assert_eq!(Override::<u8>::from_meta(&word).unwrap().unwrap_or(1), 1);
/// assert_eq!(Override::<u8>::from_meta(&given).unwrap().explicit(), Some(3));
/// ```
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash, Default)]
pub enum Override<T> {
    /// Take the value from elsewhere.
    #[default]
    Inherit,
    /// This value.
    Explicit(T),
}

impl<T> Override<T> {
    /// Whether a value was given.
    pub fn is_explicit(&self) -> bool {
        matches!(self, Override::Explicit(_))
    }

    /// The value given, if any.
    pub fn explicit(self) -> Option<T> {
        match self {
            Override::Explicit(value) => Some(value),
            Override::Inherit => None,
        }
    }

    /// The value given, borrowed.
    pub fn as_ref(&self) -> Override<&T> {
        match self {
            Override::Explicit(value) => Override::Explicit(value),
            Override::Inherit => Override::Inherit,
        }
    }

    /// The value given, or `fallback` when inherited.
    pub fn unwrap_or(self, fallback: T) -> T {
        self.explicit().unwrap_or(fallback)
    }

    /// The value given, or what `fallback` makes when inherited.
    pub fn unwrap_or_else<F: FnOnce() -> T>(self, fallback: F) -> T {
        self.explicit().unwrap_or_else(fallback)
    }
}

impl<T: Default> Override<T> {
    /// The value given, or `T`'s default when inherited.
    pub fn unwrap_or_default(self) -> T {
        self.explicit().unwrap_or_default()
    }
}

impl<T> From<T> for Override<T> {
    fn from(value: T) -> Self {
        Override::Explicit(value)
    }
}

impl<T: FromMeta> FromMeta for Override<T> {
    /// A word inherits; any other form is `T`'s value.
    fn from_meta(item: &Meta) -> Result<Self> {
        match item {
            Meta::Path(_) => Ok(Override::Inherit),
            _ => T::from_meta(item).map(Override::Explicit),
        }
    }
}
