//! The shapes of field lists and the check of a body against a set of them.

use std::fmt;

use crate::ast::{Fields, Style};
use crate::{Error, Result};

/// The shape of one field list.
///
/// A tuple list of exactly one field is both a [`Shape::Newtype`] and a
/// [`Shape::Tuple`]: a set holding either accepts it, while a set holding
/// only `Newtype` refuses tuples of any other length.
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash)]
pub enum Shape {
    /// Named fields, `{ a: u8 }`.
    Named,
    /// Positional fields, `(u8, u8)`.
    Tuple,
    /// Exactly one positional field, `(u8)`.
    Newtype,
    /// No field list.
    Unit,
}

impl Shape {
    /// The shape of a field list of this style and length.
    pub fn of(style: Style, len: usize) -> Shape {
        match style {
            Style::Struct => Shape::Named,
            Style::Tuple if len == 1 => Shape::Newtype,
            Style::Tuple => Shape::Tuple,
            Style::Unit => Shape::Unit,
        }
    }

    fn description(self) -> &'static str {
        match self {
            Shape::Named => "named fields",
            Shape::Tuple => "unnamed fields",
            Shape::Newtype => "one unnamed field",
            Shape::Unit => "no fields",
        }
    }
}

impl fmt::Display for Shape {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str(self.description())
    }
}

/// The shapes a macro accepts. Generated code makes one with
/// `ShapeSet::new(vec![...])` and checks bodies with [`ShapeSet::check`].
///
/// ```
/// use quarvel::util::{Shape, ShapeSet};
///
/// let set = ShapeSet::new(vec![Shape::Named, Shape::Unit]);
/// let variant: syn::Variant = syn::parse_quote!(Pair(u8, u8));
/// assert_eq!(
///     set.check(&variant).unwrap_err().to_string(),
///     "Unsupported shape `unnamed fields`. Expected named fields or no fields."
/// );
/// let variant: syn::Variant = syn::parse_quote!(Empty);
/// assert!(set.check(&variant).is_ok());
/// ```
#[derive(Debug, Clone, Default, PartialEq, Eq)]
pub struct ShapeSet {
    shapes: Vec<Shape>,
}

impl ShapeSet {
    /// A set of the given shapes; repeats are dropped and the order kept.
    pub fn new<I: IntoIterator<Item = Shape>>(shapes: I) -> Self {
        let mut set = ShapeSet::default();
        for shape in shapes {
            set.insert(shape);
        }
        set
    }

    /// Adds a shape.
    pub fn insert(&mut self, shape: Shape) {
        if !self.shapes.contains(&shape) {
            self.shapes.push(shape);
        }
    }

    /// Whether no shape is accepted.
    pub fn is_empty(&self) -> bool {
        self.shapes.is_empty()
    }

    /// Whether a field list of this shape is accepted; a newtype is also
    /// accepted as a tuple.
    pub fn contains(&self, shape: Shape) -> bool {
        self.shapes.contains(&shape)
            || shape == Shape::Newtype && self.shapes.contains(&Shape::Tuple)
    }

    /// Checks a variant, a struct body, a field list or a whole body (every
    /// variant of an enum; a union is refused). A shape that is not accepted
    /// is an error at the variant or the field list; a struct body's has no
    /// span and is shown at the call site, as the derive's other shape
    /// errors are.
    pub fn check<T: CheckShape + ?Sized>(&self, item: &T) -> Result<()> {
        item.check_shape(self)
    }

    fn accept(&self, shape: Shape) -> Result<()> {
        if self.contains(shape) {
            Ok(())
        } else {
            Err(Error::unsupported_shape_with_expected(
                shape.description(),
                self,
            ))
        }
    }

    fn check_fields(&self, fields: &syn::Fields) -> Result<()> {
        self.accept(Shape::of(fields.into(), fields.len()))
    }
}

impl fmt::Display for ShapeSet {
    /// The accepted shapes in words: "named fields, one unnamed field or no
    /// fields"; "nothing" for the empty set.
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        let count = self.shapes.len();
        if count == 0 {
            return f.write_str("nothing");
        }
        for (i, shape) in self.shapes.iter().enumerate() {
            if i > 0 {
                f.write_str(if i + 1 == count { " or " } else { ", " })?;
            }
            shape.fmt(f)?;
        }
        Ok(())
    }
}

/// What [`ShapeSet::check`] can check.
pub trait CheckShape {
    /// Success when `set` accepts this item's shape, else an error at it.
    fn check_shape(&self, set: &ShapeSet) -> Result<()>;
}

impl CheckShape for syn::Fields {
    fn check_shape(&self, set: &ShapeSet) -> Result<()> {
        set.check_fields(self).map_err(|e| e.with_span(self))
    }
}

impl CheckShape for syn::Variant {
    fn check_shape(&self, set: &ShapeSet) -> Result<()> {
        set.check_fields(&self.fields)
            .map_err(|e| e.with_span(&self.ident))
    }
}

impl CheckShape for syn::DataStruct {
    /// A struct of a shape that is not accepted is an error without a span,
    /// shown at the call site: the derive as a whole does not apply to it, as
    /// to an enum where only structs are accepted.
    fn check_shape(&self, set: &ShapeSet) -> Result<()> {
        set.check_fields(&self.fields)
    }
}

impl CheckShape for syn::DataUnion {
    fn check_shape(&self, _: &ShapeSet) -> Result<()> {
        Err(Error::custom("Unions are not supported").with_span(&self.union_token))
    }
}

impl CheckShape for syn::Data {
    /// A struct by its fields, an enum by each of its variants (all errors
    /// gathered); a union is refused.
    fn check_shape(&self, set: &ShapeSet) -> Result<()> {
        match self {
            syn::Data::Struct(data) => data.check_shape(set),
            syn::Data::Enum(data) => {
                let mut errors = Error::accumulator();
                for variant in &data.variants {
                    errors.handle(variant.check_shape(set));
                }
                errors.finish()
            }
            syn::Data::Union(data) => data.check_shape(set),
        }
    }
}

impl<T> CheckShape for Fields<T> {
    fn check_shape(&self, set: &ShapeSet) -> Result<()> {
        set.accept(Shape::of(self.style, self.len()))
            .map_err(|e| match self.span() {
                Some(span) => e.with_span_at(span),
                None => e,
            })
    }
}

impl<T: CheckShape + ?Sized> CheckShape for &T {
    fn check_shape(&self, set: &ShapeSet) -> Result<()> {
        (**self).check_shape(set)
    }
}
