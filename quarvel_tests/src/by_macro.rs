//! Options types that a `macro_rules!` of this crate writes into the crate
//! that calls it, naming this crate's items through `$crate`, the way a
//! macro crate's declarative macros do. The tests call it from their own
//! crate, where `crate::` would name the wrong crate.

use quarvel::{Error, FromMeta, Result};

/// A field type reached through `$crate`.
pub type Count = u8;

/// The type of a skipped field: it is filled by `Default`.
#[derive(Debug, Default, PartialEq)]
pub struct Marker;

/// A bound the generated impl repeats.
pub trait Bound {}

impl Bound for u8 {}

/// A type's own preset, the container default of `declare_options!`.
pub trait Preset {
    fn preset() -> Self;
}

/// A field default.
pub fn make() -> u8 {
    9
}

/// A container default, for any type with a preset.
pub fn preset<T: Preset>() -> T {
    T::preset()
}

/// A `with` conversion: the number given, doubled.
pub fn doubled(meta: &syn::Meta) -> Result<u16> {
    Ok(u16::from(u8::from_meta(meta)?) * 2)
}

/// An `and_then` check over every type that has a count.
pub fn nonzero<T: HasCount>(value: T) -> Result<T> {
    if value.count() == 0 {
        return Err(Error::custom("count must not be 0"));
    }
    Ok(value)
}

/// Types whose count [`nonzero`] checks.
pub trait HasCount {
    fn count(&self) -> Count;
}

/// Defines, in the calling crate, an options type of each kind with this
/// crate's items in every place an option may name one: a field type, a
/// field's `default = path`, a skipped field, `with`, `and_then`, the
/// container's `default = path`, a type parameter's bound and where
/// clause, a variant's fields, and the receivers of a derive.
#[macro_export]
macro_rules! declare_options {
    () => {
        #[derive(Debug, ::quarvel::FromMeta)]
        #[quarvel(and_then = $crate::by_macro::nonzero)]
        pub struct Opts {
            pub count: $crate::by_macro::Count,
            #[quarvel(default = $crate::by_macro::make)]
            pub level: u8,
            #[quarvel(skip)]
            pub marker: $crate::by_macro::Marker,
            #[quarvel(with = $crate::by_macro::doubled, default)]
            pub doubled: u16,
        }

        impl $crate::by_macro::HasCount for Opts {
            fn count(&self) -> $crate::by_macro::Count {
                self.count
            }
        }

        #[derive(Debug, PartialEq, ::quarvel::FromMeta)]
        #[quarvel(default = $crate::by_macro::preset)]
        pub struct Preset {
            pub a: $crate::by_macro::Count,
            pub b: u8,
        }

        impl $crate::by_macro::Preset for Preset {
            fn preset() -> Self {
                Preset { a: 5, b: 6 }
            }
        }

        #[derive(Debug, ::quarvel::FromMeta)]
        pub struct Bounded<T: $crate::by_macro::Bound>
        where
            T: ::std::fmt::Debug + $crate::by_macro::Bound,
        {
            pub value: T,
            #[quarvel(skip)]
            pub marker: ::std::option::Option<$crate::by_macro::Marker>,
        }

        #[derive(Debug, PartialEq, ::quarvel::FromMeta)]
        pub enum Mode {
            Fast,
            Slow {
                steps: $crate::by_macro::Count,
                #[quarvel(skip)]
                marker: $crate::by_macro::Marker,
            },
        }

        #[derive(Debug, ::quarvel::FromField)]
        #[quarvel(attributes(my))]
        pub struct FieldOpts {
            pub ident: ::std::option::Option<::syn::Ident>,
            #[quarvel(default = $crate::by_macro::make)]
            pub weight: $crate::by_macro::Count,
        }

        #[derive(Debug, ::quarvel::FromDeriveInput)]
        #[quarvel(attributes(my), supports(struct_named))]
        pub struct Receiver {
            pub ident: ::syn::Ident,
            pub data: ::quarvel::ast::Data<(), FieldOpts>,
            #[quarvel(skip)]
            pub marker: $crate::by_macro::Marker,
        }
    };
}
