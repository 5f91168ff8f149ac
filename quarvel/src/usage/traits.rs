//! The analysis traits and their implementations for syn's nodes, for
//! sequences and for the containers of this crate.

use syn::punctuated::Punctuated;

use super::options::Options;
use super::sets::{IdentRefSet, IdentSet, LifetimeRefSet, LifetimeSet};
use super::walk::{Found, Visit};
use crate::ast::{Data, Fields};
use crate::util::SpannedValue;

/// Which of a set of type parameters a node mentions, by a walk over its
/// syntax: a path uses a parameter when its first segment is spelled like it
/// (`T`, `T::Item`, not `a::T` or `::T`); parameters inside generic
/// arguments count at any depth; expressions (array lengths, const
/// arguments) and lifetimes never count. With [`Purpose::BoundImpl`], the
/// `T` of `<T as Trait>::Item` is not examined.
///
/// [`Purpose::BoundImpl`]: super::Purpose::BoundImpl
///
/// ```
/// use quarvel::usage::{GenericsExt, Purpose, UsesTypeParams};
///
/// let generics: syn::Generics = syn::parse_quote!(<'a, T, U, V>);
/// let declared = generics.declared_type_params();
/// let ty: syn::Type = syn::parse_quote!(Option<&'a Vec<T>>);
/// let used = ty.uses_type_params(&Purpose::BoundImpl.into(), &declared);
/// assert_eq!(used.len(), 1);
/// assert!(used.iter().any(|ident| *ident == "T"));
///
/// let ty: syn::Type = syn::parse_quote!(<U as IntoIterator>::Item);
/// assert!(ty.uses_type_params(&Purpose::BoundImpl.into(), &declared).is_empty());
/// assert_eq!(ty.uses_type_params(&Purpose::Declare.into(), &declared).len(), 1);
/// ```
pub trait UsesTypeParams {
    /// The members of `type_set` that this node uses.
    fn uses_type_params<'a>(&self, options: &Options, type_set: &'a IdentSet) -> IdentRefSet<'a>;

    /// The same, copied out so that it does not borrow `type_set`.
    fn uses_type_params_cloned(&self, options: &Options, type_set: &IdentSet) -> IdentSet {
        self.uses_type_params(options, type_set)
            .into_iter()
            .cloned()
            .collect()
    }
}

/// Which of a set of lifetimes a node mentions, by the same walk as
/// [`UsesTypeParams`]: the lifetimes of references, generic arguments and
/// bounds count, in any segment of a path and at any depth; the lifetimes a
/// `for<'a>` declares do not. With [`Purpose::BoundImpl`], the qualified self
/// of `<&'a T as Trait>::Item` is not examined.
///
/// [`Purpose::BoundImpl`]: super::Purpose::BoundImpl
///
/// ```
/// use quarvel::usage::{GenericsExt, LifetimeRefSet, Purpose, UsesLifetimes};
///
/// let generics: syn::Generics = syn::parse_quote!(<'a, 'b, 'c, T>);
/// let declared = generics.declared_lifetimes();
/// let ty: syn::Type = syn::parse_quote!(&'a Cow<'b, str>);
/// let used: LifetimeRefSet = ty
///     .uses_lifetimes(&Purpose::BoundImpl.into(), &declared)
///     .into_iter()
///     .filter(|lifetime| lifetime.ident != "b")
///     .collect();
/// assert_eq!(used.len(), 1);
/// assert!(used.iter().all(|lifetime| lifetime.ident == "a"));
/// ```
pub trait UsesLifetimes {
    /// The members of `lifetimes` that this node uses.
    fn uses_lifetimes<'a>(
        &self,
        options: &Options,
        lifetimes: &'a LifetimeSet,
    ) -> LifetimeRefSet<'a>;

    /// The same, copied out so that it does not borrow `lifetimes`.
    fn uses_lifetimes_cloned(&self, options: &Options, lifetimes: &LifetimeSet) -> LifetimeSet {
        self.uses_lifetimes(options, lifetimes)
            .into_iter()
            .cloned()
            .collect()
    }
}

/// The union of what every node of a sequence uses, in one set with room
/// for every member of `type_set`.
///
/// ```
/// use quarvel::usage::{CollectTypeParams, GenericsExt, Purpose};
///
/// let input: syn::DeriveInput = syn::parse_quote!(struct S<T, U, V> { a: T, b: u8, c: Vec<U> });
/// let declared = input.generics.declared_type_params();
/// let syn::Data::Struct(body) = &input.data else { unreachable!() };
/// let used = body.fields.iter().collect_type_params_cloned(&Purpose::BoundImpl.into(), &declared);
/// let mut names: Vec<String> = used.iter().map(|ident| ident.to_string()).collect();
/// names.sort();
/// assert_eq!(names, ["T", "U"]);
/// ```
pub trait CollectTypeParams {
    /// The members of `type_set` that any node uses.
    fn collect_type_params<'a>(self, options: &Options, type_set: &'a IdentSet) -> IdentRefSet<'a>;

    /// The same, copied out so that it does not borrow `type_set`.
    fn collect_type_params_cloned(self, options: &Options, type_set: &IdentSet) -> IdentSet
    where
        Self: Sized,
    {
        self.collect_type_params(options, type_set)
            .into_iter()
            .cloned()
            .collect()
    }
}

/// The union of the lifetimes every node of a sequence uses.
///
/// ```
/// use quarvel::usage::{CollectLifetimes, GenericsExt, Purpose};
///
/// let input: syn::DeriveInput = syn::parse_quote!(struct S<'a, 'b, 'c> { a: &'a str, b: Box<dyn Fn() + 'c> });
/// let declared = input.generics.declared_lifetimes();
/// let syn::Data::Struct(body) = &input.data else { unreachable!() };
/// let used = body.fields.iter().collect_lifetimes(&Purpose::BoundImpl.into(), &declared);
/// assert_eq!(used.len(), 2);
/// assert!(used.iter().all(|lifetime| lifetime.ident != "b"));
/// ```
pub trait CollectLifetimes {
    /// The members of `lifetimes` that any node uses.
    fn collect_lifetimes<'a>(
        self,
        options: &Options,
        lifetimes: &'a LifetimeSet,
    ) -> LifetimeRefSet<'a>;

    /// The same, copied out so that it does not borrow `lifetimes`.
    fn collect_lifetimes_cloned(self, options: &Options, lifetimes: &LifetimeSet) -> LifetimeSet
    where
        Self: Sized,
    {
        self.collect_lifetimes(options, lifetimes)
            .into_iter()
            .cloned()
            .collect()
    }
}

/// The collection over any sequence of nodes that use parameters.
macro_rules! collect {
    ($collect:ident, $uses:ident, $method:ident, $each:ident, $set:ty, $found:ident) => {
        impl<'i, T, I> $collect for I
        where
            T: $uses + ?Sized + 'i,
            I: IntoIterator<Item = &'i T>,
        {
            fn $method<'a>(self, options: &Options, set: &'a $set) -> $found<'a> {
                let mut out = $found::default();
                out.reserve(set.len());
                for node in self {
                    out.extend(node.$each(options, set));
                }
                out
            }
        }
    };
}

collect!(
    CollectTypeParams,
    UsesTypeParams,
    collect_type_params,
    uses_type_params,
    IdentSet,
    IdentRefSet
);
collect!(
    CollectLifetimes,
    UsesLifetimes,
    collect_lifetimes,
    uses_lifetimes,
    LifetimeSet,
    LifetimeRefSet
);

/// Both traits for syn nodes, through the walk.
macro_rules! syn_nodes {
    ($($node:ty),* $(,)?) => {$(
        impl UsesTypeParams for $node {
            fn uses_type_params<'a>(&self, options: &Options, type_set: &'a IdentSet) -> IdentRefSet<'a> {
                let mut found = Found::new(options, type_set);
                self.visit(&mut found);
                found.out
            }
        }

        impl UsesLifetimes for $node {
            fn uses_lifetimes<'a>(&self, options: &Options, lifetimes: &'a LifetimeSet) -> LifetimeRefSet<'a> {
                let mut found = Found::new(options, lifetimes);
                self.visit(&mut found);
                found.out
            }
        }
    )*};
}

syn_nodes!(
    proc_macro2::Ident,
    syn::Lifetime,
    syn::Type,
    syn::TypeArray,
    syn::TypeGroup,
    syn::TypeImplTrait,
    syn::TypeParen,
    syn::TypePath,
    syn::TypePtr,
    syn::TypeReference,
    syn::TypeSlice,
    syn::TypeTraitObject,
    syn::TypeTuple,
    syn::ReturnType,
    syn::Path,
    syn::PathSegment,
    syn::PathArguments,
    syn::AngleBracketedGenericArguments,
    syn::ParenthesizedGenericArguments,
    syn::GenericArgument,
    syn::AssocType,
    syn::Constraint,
    syn::QSelf,
    syn::TypeParamBound,
    syn::TraitBound,
    syn::Field,
    syn::Fields,
    syn::FieldsNamed,
    syn::FieldsUnnamed,
    syn::Variant,
    syn::TypeParam,
    syn::LifetimeParam,
    syn::ConstParam,
    syn::GenericParam,
    syn::PredicateType,
    syn::PredicateLifetime,
    syn::WherePredicate,
    syn::WhereClause,
    syn::Generics,
);

/// One trait for the containers, as the union over what they hold.
macro_rules! containers {
    ($uses:ident, $method:ident, $collect:ident, $set:ty, $found:ident) => {
        /// Nothing: the record of a body part a macro does not read, as in
        /// `Data<(), FieldOptions>`.
        impl $uses for () {
            fn $method<'a>(&self, _: &Options, _: &'a $set) -> $found<'a> {
                $found::default()
            }
        }

        /// Nothing when absent.
        impl<T: $uses> $uses for Option<T> {
            fn $method<'a>(&self, options: &Options, set: &'a $set) -> $found<'a> {
                self.as_ref()
                    .map_or_else($found::default, |node| node.$method(options, set))
            }
        }

        impl<T: $uses + ?Sized> $uses for Box<T> {
            fn $method<'a>(&self, options: &Options, set: &'a $set) -> $found<'a> {
                (**self).$method(options, set)
            }
        }

        impl<T: $uses + ?Sized> $uses for &T {
            fn $method<'a>(&self, options: &Options, set: &'a $set) -> $found<'a> {
                (**self).$method(options, set)
            }
        }

        impl<T: $uses> $uses for Vec<T> {
            fn $method<'a>(&self, options: &Options, set: &'a $set) -> $found<'a> {
                self.iter().$collect(options, set)
            }
        }

        impl<T: $uses, P> $uses for Punctuated<T, P> {
            fn $method<'a>(&self, options: &Options, set: &'a $set) -> $found<'a> {
                self.iter().$collect(options, set)
            }
        }

        /// The value's.
        impl<T: $uses> $uses for SpannedValue<T> {
            fn $method<'a>(&self, options: &Options, set: &'a $set) -> $found<'a> {
                (**self).$method(options, set)
            }
        }

        impl<T: $uses> $uses for Fields<T> {
            fn $method<'a>(&self, options: &Options, set: &'a $set) -> $found<'a> {
                self.iter().$collect(options, set)
            }
        }

        /// The variants of an enum body, or the fields of a struct body.
        impl<V: $uses, F: $uses> $uses for Data<V, F> {
            fn $method<'a>(&self, options: &Options, set: &'a $set) -> $found<'a> {
                match self {
                    Data::Enum(variants) => variants.iter().$collect(options, set),
                    Data::Struct(fields) => fields.$method(options, set),
                }
            }
        }
    };
}

containers!(
    UsesTypeParams,
    uses_type_params,
    collect_type_params,
    IdentSet,
    IdentRefSet
);
containers!(
    UsesLifetimes,
    uses_lifetimes,
    collect_lifetimes,
    LifetimeSet,
    LifetimeRefSet
);
