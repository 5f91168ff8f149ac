//! Which type parameters and lifetimes a piece of syntax uses, so that a
//! macro bounds its generated impl by the parameters its fields really use.
//!
//! The analysis is a pure walk over the syntax; it knows nothing of what a
//! path refers to. A path uses a type parameter when its first segment is
//! spelled like it; lifetimes count wherever they are written (references,
//! generic arguments, bounds); expressions never count. The derives bound
//! their own impls by the same rules.
//!
//! A macro's field options implement the traits with
//! [`uses_type_params!`](crate::uses_type_params) and
//! [`uses_lifetimes!`](crate::uses_lifetimes), and a body of them collects
//! what its fields use:
//!
//! ```
//! use quarvel::ast::Data;
//! use quarvel::usage::{CollectTypeParams, GenericsExt, IdentRefSet, Purpose};
//! use quarvel::{FromDeriveInput, FromField};
//!
//! #[derive(FromField)]
//! #[quarvel(attributes(show))]
//! struct FieldOptions {
//!     ty: syn::Type,
//!     #[quarvel(default)]
//!     skip: bool,
//! }
//! quarvel::uses_type_params!(FieldOptions, ty);
//!
//! #[derive(FromDeriveInput)]
//! #[quarvel(attributes(show))]
//! struct Options {
//!     generics: syn::Generics,
//!     data: Data<(), FieldOptions>,
//! }
//!
//! let input: syn::DeriveInput = syn::parse_quote! {
//!     struct S<T, U, V> { a: Vec<T>, #[show(skip)] b: U, c: u8 }
//! };
//! let options = Options::from_derive_input(&input).unwrap();
//! let declared = options.generics.declared_type_params();
//! let fields = options.data.take_struct().unwrap();
//! // The parameters of the fields that are shown: only `T` needs a bound.
//! let used: IdentRefSet = fields
//!     .iter()
//!     .filter(|field| !field.skip)
//!     .collect_type_params(&Purpose::BoundImpl.into(), &declared);
//! assert_eq!(used.len(), 1);
//! assert!(used.iter().all(|ident| *ident == "T"));
//! ```

mod generics;
mod options;
mod sets;
mod traits;
mod walk;

pub use self::generics::GenericsExt;
pub use self::options::{Options, Purpose};
pub use self::sets::{BuildFnv, FnvHasher, IdentRefSet, IdentSet, LifetimeRefSet, LifetimeSet};
pub use self::traits::{CollectLifetimes, CollectTypeParams, UsesLifetimes, UsesTypeParams};

/// Implements [`UsesTypeParams`](crate::usage::UsesTypeParams) for a record
/// by analysing its named fields, each a syntax node such as a `syn::Type`
/// or an `Option<syn::Type>`: `uses_type_params!(FieldOptions, ty)`, or
/// several fields, `uses_type_params!(Options, ty, bounds)`.
///
/// ```
/// use quarvel::usage::{GenericsExt, Purpose, UsesTypeParams};
///
/// struct Field {
///     ty: syn::Type,
///     with: Option<syn::Type>,
/// }
/// quarvel::uses_type_params!(Field, ty, with);
///
/// let generics: syn::Generics = syn::parse_quote!(<T, U, V>);
/// let declared = generics.declared_type_params();
/// let field = Field {
///     ty: syn::parse_quote!(Vec<T>),
///     with: Some(syn::parse_quote!(Wrapper<U>)),
/// };
/// assert_eq!(field.uses_type_params(&Purpose::BoundImpl.into(), &declared).len(), 2);
/// ```
#[macro_export]
macro_rules! uses_type_params {
    ($impl_type:ty, $($field:ident),+ $(,)?) => {
        $crate::__uses_by_fields!(
            UsesTypeParams, uses_type_params, IdentSet, IdentRefSet, $impl_type, $($field),+
        );
    };
}

/// Implements [`UsesLifetimes`](crate::usage::UsesLifetimes) for a record by
/// analysing its named fields, as
/// [`uses_type_params!`](crate::uses_type_params) does for type parameters.
///
/// ```
/// use quarvel::usage::{GenericsExt, LifetimeRefSet, Purpose, UsesLifetimes};
///
/// struct Field {
///     ty: syn::Type,
/// }
/// quarvel::uses_lifetimes!(Field, ty);
///
/// let generics: syn::Generics = syn::parse_quote!(<'a, 'b>);
/// let declared = generics.declared_lifetimes();
/// let field = Field { ty: syn::parse_quote!(&'b str) };
/// let used: LifetimeRefSet = field.uses_lifetimes(&Purpose::BoundImpl.into(), &declared);
/// assert!(used.iter().all(|lifetime| lifetime.ident == "b") && !used.is_empty());
/// ```
#[macro_export]
macro_rules! uses_lifetimes {
    ($impl_type:ty, $($field:ident),+ $(,)?) => {
        $crate::__uses_by_fields!(
            UsesLifetimes, uses_lifetimes, LifetimeSet, LifetimeRefSet, $impl_type, $($field),+
        );
    };
}

/// The impl both macros above write: the union of what the fields use.
#[doc(hidden)]
#[macro_export]
macro_rules! __uses_by_fields {
    ($uses:ident, $method:ident, $set:ident, $found:ident, $impl_type:ty, $($field:ident),+) => {
        impl $crate::usage::$uses for $impl_type {
            fn $method<'s>(
                &self,
                options: &$crate::usage::Options,
                set: &'s $crate::usage::$set,
            ) -> $crate::usage::$found<'s> {
                let mut out = $crate::usage::$found::default();
                $(out.extend($crate::usage::$uses::$method(&self.$field, options, set));)+
                out
            }
        }
    };
}
