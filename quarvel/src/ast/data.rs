//! A type's body: the variants of an enum or the fields of a struct, in
//! declaration order.

use proc_macro2::{Delimiter, Group, Span, TokenStream};
use quote::{ToTokens, TokenStreamExt};
use syn::spanned::Spanned;

use crate::error::gather;
use crate::{Error, FromField, FromVariant, Result};

/// How a field list is written.
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash)]
pub enum Style {
    /// Positional fields, `( ... )`.
    Tuple,
    /// Named fields, `{ ... }`.
    Struct,
    /// No field list at all.
    Unit,
}

impl Style {
    /// Whether there is no field list.
    pub fn is_unit(self) -> bool {
        self == Style::Unit
    }

    /// Whether the fields are named.
    pub fn is_struct(self) -> bool {
        self == Style::Struct
    }

    /// Whether the fields are positional.
    pub fn is_tuple(self) -> bool {
        self == Style::Tuple
    }
}

impl From<&syn::Fields> for Style {
    fn from(fields: &syn::Fields) -> Self {
        match fields {
            syn::Fields::Named(_) => Style::Struct,
            syn::Fields::Unnamed(_) => Style::Tuple,
            syn::Fields::Unit => Style::Unit,
        }
    }
}

impl From<syn::Fields> for Style {
    fn from(fields: syn::Fields) -> Self {
        (&fields).into()
    }
}

/// A field list with its style. Generated code fills it from a variant's
/// fields with [`Fields::try_from`].
///
/// ```
/// use quarvel::ast::{Fields, Style};
///
/// let variant: syn::Variant = syn::parse_quote!(Pair(u8, String));
/// let fields: Fields<syn::Type> = Fields::try_from(&variant.fields).unwrap();
/// assert_eq!(fields.style, Style::Tuple);
/// assert_eq!(fields.len(), 2);
/// ```
#[derive(Debug, Clone)]
pub struct Fields<T> {
    /// How the fields are written.
    pub style: Style,
    /// The elements in declaration order.
    pub fields: Vec<T>,
    span: Option<Span>,
}

impl<T> Fields<T> {
    /// A field list of the given style and elements, with no span.
    pub fn new(style: Style, fields: Vec<T>) -> Self {
        Fields {
            style,
            fields,
            span: None,
        }
    }

    /// An empty list with the style of a parsed field list.
    pub fn empty_from(fields: &syn::Fields) -> Self {
        Fields::new(fields.into(), Vec::new())
    }

    /// Where the field list stands in the source, when it came from there.
    pub fn span(&self) -> Option<Span> {
        self.span
    }

    /// The same list with the given span.
    pub fn with_span(mut self, span: Span) -> Self {
        self.span = Some(span);
        self
    }

    /// Whether this is a tuple list of exactly one field.
    pub fn is_newtype(&self) -> bool {
        self.style == Style::Tuple && self.fields.len() == 1
    }

    /// Whether there is no field list.
    pub fn is_unit(&self) -> bool {
        self.style.is_unit()
    }

    /// Whether the fields are named.
    pub fn is_struct(&self) -> bool {
        self.style.is_struct()
    }

    /// Whether the fields are positional.
    pub fn is_tuple(&self) -> bool {
        self.style.is_tuple()
    }

    /// The number of fields.
    pub fn len(&self) -> usize {
        self.fields.len()
    }

    /// Whether there are no fields.
    pub fn is_empty(&self) -> bool {
        self.fields.is_empty()
    }

    /// The fields by reference, in order.
    pub fn iter(&self) -> std::slice::Iter<'_, T> {
        self.fields.iter()
    }

    /// The same list with its elements borrowed.
    pub fn as_ref(&self) -> Fields<&T> {
        Fields {
            style: self.style,
            fields: self.fields.iter().collect(),
            span: self.span,
        }
    }

    /// Converts every element, in order, keeping style and span.
    pub fn map<U, F: FnMut(T) -> U>(self, f: F) -> Fields<U> {
        Fields {
            style: self.style,
            fields: self.fields.into_iter().map(f).collect(),
            span: self.span,
        }
    }

    /// The style and the elements.
    pub fn split(self) -> (Style, Vec<T>) {
        (self.style, self.fields)
    }
}

impl<T: FromField> Fields<T> {
    /// Converts each field of a parsed list with [`FromField`], gathering the
    /// errors of all of them; an error without a span is placed at its field.
    pub fn try_from(fields: &syn::Fields) -> Result<Self> {
        let items = gather(
            fields
                .iter()
                .map(|field| T::from_field(field).map_err(|e| e.with_span(field))),
        )?;
        Ok(Fields::new(fields.into(), items).with_span(fields.span()))
    }
}

/// An empty field list of the style, with no span: a hand-written
/// `from_ident` fills the body with `fields: Style::Unit.into()`.
///
/// ```
/// use quarvel::ast::{Fields, Style};
///
/// let fields: Fields<syn::Field> = Style::Unit.into();
/// assert!(fields.is_unit() && fields.is_empty());
/// ```
impl<T> From<Style> for Fields<T> {
    fn from(style: Style) -> Self {
        Fields::new(style, Vec::new())
    }
}

/// The field list of [`Fields::new`]; the inverse of [`Fields::split`].
impl<T> From<(Style, Vec<T>)> for Fields<T> {
    fn from((style, fields): (Style, Vec<T>)) -> Self {
        Fields::new(style, fields)
    }
}

/// The body in the shape of its style: nothing for a unit body, `(a, b)`
/// for a tuple body and `{ a, b }` for a named one, each element printed by
/// `T`. The delimiters take the body's span when it came from the source,
/// else the call site. A macro writes a struct or variant body in the shape
/// of its input with it.
///
/// ```
/// use quarvel::ast::{Fields, Style};
/// use quarvel::ToTokens;
/// use quote::quote;
///
/// let named = Fields::new(Style::Struct, vec![quote!(a: u8), quote!(b: u16)]);
/// assert_eq!(named.into_token_stream().to_string(), "{ a : u8 , b : u16 }");
/// let tuple = Fields::new(Style::Tuple, vec![quote!(u8), quote!(u16)]);
/// assert_eq!(quote!(struct Pair #tuple;).to_string(), "struct Pair (u8 , u16) ;");
/// let unit: Fields<syn::Type> = Style::Unit.into();
/// assert!(unit.into_token_stream().is_empty());
/// ```
impl<T: ToTokens> ToTokens for Fields<T> {
    fn to_tokens(&self, tokens: &mut TokenStream) {
        let delimiter = match self.style {
            Style::Unit => return,
            Style::Tuple => Delimiter::Parenthesis,
            Style::Struct => Delimiter::Brace,
        };
        let mut inner = TokenStream::new();
        for (i, field) in self.fields.iter().enumerate() {
            if i > 0 {
                <syn::Token![,]>::default().to_tokens(&mut inner);
            }
            field.to_tokens(&mut inner);
        }
        let mut group = Group::new(delimiter, inner);
        group.set_span(self.span.unwrap_or_else(Span::call_site));
        tokens.append(group);
    }
}

impl<T: PartialEq> PartialEq for Fields<T> {
    /// Style and elements; the span is not compared.
    fn eq(&self, other: &Self) -> bool {
        self.style == other.style && self.fields == other.fields
    }
}

impl<T: Eq> Eq for Fields<T> {}

impl<T> IntoIterator for Fields<T> {
    type Item = T;
    type IntoIter = std::vec::IntoIter<T>;

    fn into_iter(self) -> Self::IntoIter {
        self.fields.into_iter()
    }
}

impl<'a, T> IntoIterator for &'a Fields<T> {
    type Item = &'a T;
    type IntoIter = std::slice::Iter<'a, T>;

    fn into_iter(self) -> Self::IntoIter {
        self.fields.iter()
    }
}

/// A body: the variants of an enum or the fields of a struct. Generated code
/// fills it from a derive input with [`Data::try_from`].
///
/// ```
/// use quarvel::ast::Data;
///
/// let input: syn::DeriveInput = syn::parse_quote!(enum E { A, B(u8) });
/// let data: Data<syn::Variant, ()> = Data::try_from(&input.data).unwrap();
/// assert!(data.is_enum());
/// assert_eq!(data.take_enum().map(|v| v.len()), Some(2));
/// ```
#[derive(Debug, Clone, PartialEq, Eq)]
pub enum Data<V, F> {
    /// The variants of an enum, in order.
    Enum(Vec<V>),
    /// The fields of a struct, with their style.
    Struct(Fields<F>),
}

const UNIONS: &str = "Unions are not supported";

impl<V, F> Data<V, F> {
    /// An empty container of the same shape as a parsed body. A union body is
    /// refused.
    pub fn try_empty_from(data: &syn::Data) -> Result<Self> {
        match data {
            syn::Data::Enum(_) => Ok(Data::Enum(Vec::new())),
            syn::Data::Struct(data) => Ok(Data::Struct(Fields::empty_from(&data.fields))),
            syn::Data::Union(_) => Err(Error::custom(UNIONS)),
        }
    }

    /// An empty container of the same shape as a parsed body, for a body
    /// known not to be a union.
    ///
    /// # Panics
    ///
    /// On a union body, which [`Data::try_empty_from`] refuses with an error.
    ///
    /// ```
    /// use quarvel::ast::{Data, Style};
    ///
    /// let input: syn::DeriveInput = syn::parse_quote!(struct Pair(u8, u8););
    /// let data: Data<(), ()> = Data::empty_from(&input.data);
    /// assert_eq!(data.take_struct().map(|f| f.style), Some(Style::Tuple));
    /// ```
    pub fn empty_from(data: &syn::Data) -> Self {
        match Data::try_empty_from(data) {
            Ok(data) => data,
            Err(_) => panic!("Data::empty_from: {}", UNIONS),
        }
    }

    /// The same body with its elements borrowed.
    pub fn as_ref(&self) -> Data<&V, &F> {
        match self {
            Data::Enum(variants) => Data::Enum(variants.iter().collect()),
            Data::Struct(fields) => Data::Struct(fields.as_ref()),
        }
    }

    /// Converts every variant of an enum body; a struct body is unchanged.
    pub fn map_enum_variants<U, T: FnMut(V) -> U>(self, f: T) -> Data<U, F> {
        match self {
            Data::Enum(variants) => Data::Enum(variants.into_iter().map(f).collect()),
            Data::Struct(fields) => Data::Struct(fields),
        }
    }

    /// Converts every field of a struct body; an enum body is unchanged.
    pub fn map_struct_fields<U, T: FnMut(F) -> U>(self, f: T) -> Data<V, U> {
        match self {
            Data::Enum(variants) => Data::Enum(variants),
            Data::Struct(fields) => Data::Struct(fields.map(f)),
        }
    }

    /// Whether this is an enum body.
    pub fn is_enum(&self) -> bool {
        matches!(self, Data::Enum(_))
    }

    /// Whether this is a struct body.
    pub fn is_struct(&self) -> bool {
        matches!(self, Data::Struct(_))
    }

    /// The variants of an enum body.
    pub fn take_enum(self) -> Option<Vec<V>> {
        match self {
            Data::Enum(variants) => Some(variants),
            Data::Struct(_) => None,
        }
    }

    /// The fields of a struct body.
    pub fn take_struct(self) -> Option<Fields<F>> {
        match self {
            Data::Enum(_) => None,
            Data::Struct(fields) => Some(fields),
        }
    }
}

impl<V: FromVariant, F: FromField> Data<V, F> {
    /// Converts each variant with [`FromVariant`] or each field with
    /// [`FromField`], gathering the errors of all of them; an error without a
    /// span is placed at its variant or field. A union body is refused at its
    /// `union` keyword.
    pub fn try_from(data: &syn::Data) -> Result<Self> {
        match data {
            syn::Data::Enum(data) => {
                let variants = data
                    .variants
                    .iter()
                    .map(|v| V::from_variant(v).map_err(|e| e.with_span(v)));
                gather(variants).map(Data::Enum)
            }
            syn::Data::Struct(data) => Fields::try_from(&data.fields).map(Data::Struct),
            syn::Data::Union(data) => Err(Error::custom(UNIONS).with_span(&data.union_token)),
        }
    }
}
