//! Reading options and removing the attributes they were read from, in one
//! step: what an attribute macro that emits its item again needs, since
//! rustc reports every helper attribute left on the item ("cannot find
//! attribute `table` in this scope").
//!
//! The outer derives (`FromDeriveInput`, `FromField`, `FromVariant`,
//! `FromTypeParam`, `FromAttributes`) implement [`ExtractAttributes`] with
//! the names of their `attributes(...)`. [`Extract::extract`] reads the
//! options from a node and, only when that succeeds, removes those
//! attributes from it: a `FromDeriveInput` type also from the fields and
//! variants its `data` field reads, a `FromVariant` type from the fields
//! its `fields` field reads. Forwarded attributes and every other attribute
//! stay; on an error nothing is removed.
//!
//! ```
//! use quarvel::{ast::Data, Extract, FromDeriveInput, FromField};
//!
//! #[derive(FromField)]
//! #[quarvel(attributes(table))]
//! struct Column {
//!     ident: Option<syn::Ident>,
//!     #[quarvel(default)]
//!     skip: bool,
//! }
//!
//! #[derive(FromDeriveInput)]
//! #[quarvel(attributes(table))]
//! struct Table {
//!     data: Data<(), Column>,
//!     name: String,
//! }
//!
//! let mut item: syn::DeriveInput = syn::parse_quote! {
//!     #[table(name = "users")]
//!     #[derive(Debug)]
//!     struct User {
//!         #[table(skip)]
//!         #[doc = "kept"]
//!         id: u32,
//!     }
//! };
//! let table = Table::extract(&mut item).unwrap();
//! assert_eq!(table.name, "users");
//! assert!(table.data.take_struct().unwrap().fields[0].skip);
//! // Only `#[table]` went; the item can be emitted again as it is.
//! assert_eq!(item.attrs.len(), 1);
//! let syn::Data::Struct(body) = &item.data else { unreachable!() };
//! assert_eq!(body.fields.iter().next().unwrap().attrs.len(), 1);
//! ```

use std::marker::PhantomData;

use syn::{Attribute, Data, DeriveInput, Field, Fields, TypeParam, Variant};

use crate::util::path_to_string;
use crate::{FromAttributes, FromDeriveInput, FromField, FromTypeParam, FromVariant, Result};

/// The attributes a type reads, and how to remove them from a node. The
/// outer derives implement it; implement it by hand for a hand-written
/// `FromField` or `FromVariant` type whose attributes a derived type's
/// extraction should remove too.
pub trait ExtractAttributes {
    /// The names of `attributes(...)`, as [`path_to_string`] writes them.
    const ATTRIBUTES: &'static [&'static str];

    /// Removes the attributes named in [`ATTRIBUTES`](Self::ATTRIBUTES),
    /// keeping the others in their order.
    fn remove_from_attrs(attrs: &mut Vec<Attribute>) {
        attrs.retain(|attr| !Self::ATTRIBUTES.contains(&path_to_string(attr.path()).as_str()));
    }

    /// Removes, from the fields of a variant, what the type's fields read.
    /// Nothing unless the type reads its fields (`FromVariant`'s `fields`).
    fn remove_from_fields(_fields: &mut Fields) {}

    /// Removes, from a body, what the types of its variants and fields
    /// read. Nothing unless the type reads its body (`FromDeriveInput`'s
    /// `data`).
    fn remove_from_data(_data: &mut Data) {}
}

/// Reading a value from a node and removing the attributes it read, for
/// every type that reads that node and implements [`ExtractAttributes`]:
/// `Opts::extract(&mut derive_input)`, `Column::extract(&mut field)`, ...
pub trait Extract<Node: ?Sized>: Sized {
    /// Reads the value; on success removes what it read. On error the node
    /// is left as it was.
    fn extract(node: &mut Node) -> Result<Self>;
}

impl<T: FromDeriveInput + ExtractAttributes> Extract<DeriveInput> for T {
    fn extract(input: &mut DeriveInput) -> Result<Self> {
        let value = T::from_derive_input(input)?;
        T::remove_from_attrs(&mut input.attrs);
        T::remove_from_data(&mut input.data);
        Ok(value)
    }
}

impl<T: FromField + ExtractAttributes> Extract<Field> for T {
    fn extract(field: &mut Field) -> Result<Self> {
        let value = T::from_field(field)?;
        T::remove_from_attrs(&mut field.attrs);
        Ok(value)
    }
}

impl<T: FromVariant + ExtractAttributes> Extract<Variant> for T {
    fn extract(variant: &mut Variant) -> Result<Self> {
        let value = T::from_variant(variant)?;
        T::remove_from_attrs(&mut variant.attrs);
        T::remove_from_fields(&mut variant.fields);
        Ok(value)
    }
}

impl<T: FromTypeParam + ExtractAttributes> Extract<TypeParam> for T {
    fn extract(param: &mut TypeParam) -> Result<Self> {
        let value = T::from_type_param(param)?;
        T::remove_from_attrs(&mut param.attrs);
        Ok(value)
    }
}

impl<T: FromAttributes + ExtractAttributes> Extract<Vec<Attribute>> for T {
    fn extract(attrs: &mut Vec<Attribute>) -> Result<Self> {
        let value = T::from_attributes(attrs)?;
        T::remove_from_attrs(attrs);
        Ok(value)
    }
}

/// [`Extract::extract`] of a list of attributes, such as a function's:
/// `let route: Route = extract_attributes(&mut function.attrs)?;`.
///
/// ```
/// use quarvel::{extract_attributes, FromAttributes};
///
/// #[derive(FromAttributes)]
/// #[quarvel(attributes(route))]
/// struct Route {
///     path: String,
/// }
///
/// let mut function: syn::ItemFn = syn::parse_quote! {
///     #[route(path = "/users")]
///     #[inline]
///     fn users() {}
/// };
/// let route: Route = extract_attributes(&mut function.attrs).unwrap();
/// assert_eq!(route.path, "/users");
/// assert_eq!(function.attrs.len(), 1);
/// ```
pub fn extract_attributes<T: FromAttributes + ExtractAttributes>(
    attrs: &mut Vec<Attribute>,
) -> Result<T> {
    T::extract(attrs)
}

/// The types that read nothing of a node's attributes, so that a body of
/// them, such as `ast::Data<(), Column>`, has its other elements' removed.
macro_rules! reads_no_attributes {
    ($($ty:ty),*) => {$(
        impl ExtractAttributes for $ty {
            const ATTRIBUTES: &'static [&'static str] = &[];
        }
    )*};
}

reads_no_attributes!(
    (),
    Field,
    Variant,
    TypeParam,
    syn::Type,
    syn::Ident,
    Option<syn::Ident>
);

/// A body model whose elements' attributes can be removed: `ast::Data<V,
/// F>` and `ast::Fields<F>` of types that implement [`ExtractAttributes`].
#[doc(hidden)]
pub trait BodyAttributes {
    fn remove_from_data(data: &mut Data);
    fn remove_from_fields(fields: &mut Fields);
}

impl<V: ExtractAttributes, F: ExtractAttributes> BodyAttributes for crate::ast::Data<V, F> {
    fn remove_from_data(data: &mut Data) {
        match data {
            Data::Struct(body) => Self::remove_from_fields(&mut body.fields),
            Data::Enum(body) => body.variants.iter_mut().for_each(|variant| {
                V::remove_from_attrs(&mut variant.attrs);
                V::remove_from_fields(&mut variant.fields);
            }),
            Data::Union(body) => body
                .fields
                .named
                .iter_mut()
                .for_each(|field| F::remove_from_attrs(&mut field.attrs)),
        }
    }

    fn remove_from_fields(fields: &mut Fields) {
        fields
            .iter_mut()
            .for_each(|field| F::remove_from_attrs(&mut field.attrs));
    }
}

impl<F: ExtractAttributes> BodyAttributes for crate::ast::Fields<F> {
    fn remove_from_data(data: &mut Data) {
        if let Data::Struct(body) = data {
            Self::remove_from_fields(&mut body.fields);
        }
    }

    fn remove_from_fields(fields: &mut Fields) {
        fields
            .iter_mut()
            .for_each(|field| F::remove_from_attrs(&mut field.attrs));
    }
}

/// Removal from a body by its model's type, which may or may not be one of
/// [`BodyAttributes`]: generated code calls
/// `(&Probe::<T>::new()).remove_from_data(..)`, which resolves to
/// [`ProbeExtract`] when `T` is and to [`ProbeNothing`], which removes
/// nothing, otherwise (a body read by a `with` function, or of element
/// types without [`ExtractAttributes`]).
#[doc(hidden)]
pub struct Probe<T>(PhantomData<T>);

impl<T> Probe<T> {
    pub fn new() -> Self {
        Probe(PhantomData)
    }
}

impl<T> Default for Probe<T> {
    fn default() -> Self {
        Probe::new()
    }
}

#[doc(hidden)]
pub trait ProbeExtract {
    fn remove_from_data(&self, data: &mut Data);
    fn remove_from_fields(&self, fields: &mut Fields);
}

impl<T: BodyAttributes> ProbeExtract for Probe<T> {
    fn remove_from_data(&self, data: &mut Data) {
        T::remove_from_data(data);
    }

    fn remove_from_fields(&self, fields: &mut Fields) {
        T::remove_from_fields(fields);
    }
}

#[doc(hidden)]
pub trait ProbeNothing {
    fn remove_from_data(&self, _data: &mut Data) {}
    fn remove_from_fields(&self, _fields: &mut Fields) {}
}

impl<T> ProbeNothing for &Probe<T> {}
