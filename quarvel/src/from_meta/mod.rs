//! Reading a value out of one meta item: the [`FromMeta`] trait and its
//! implementations for the standard library's and syn's types.

mod collections;
mod numbers;
mod std_types;
mod syn_types;

use syn::{Expr, Lit, LitStr, Meta};

use crate::ast::NestedMeta;
use crate::{Error, Result};

/// A value read out of one meta item: a word such as `skip`, a list such as
/// `supports(a, b)`, or a name-value such as `rename = "x"`.
///
/// The work is split by the form of the item and the kind of literal. An
/// implementation overrides only the methods for the forms it accepts; every
/// other form falls to a default that reports the form or type it did not
/// expect, at the innermost span available.
///
/// ```
/// use quarvel::{Error, FromMeta, Result};
///
/// /// A level given as `level = 3` or `level = "high"`.
/// #[derive(Debug, PartialEq)]
/// struct Level(u8);
///
/// impl FromMeta for Level {
///     fn from_string(value: &str) -> Result<Self> {
///         match value {
///             "low" => Ok(Level(1)),
///             "high" => Ok(Level(9)),
///             other => Err(Error::unknown_value(other)),
///         }
///     }
///
///     fn from_value(value: &syn::Lit) -> Result<Self> {
///         match value {
///             syn::Lit::Int(_) => u8::from_value(value).map(Level),
///             syn::Lit::Str(s) => Self::from_string(&s.value()).map_err(|e| e.with_span(s)),
///             _ => Err(Error::unexpected_lit_type(value)),
///         }
///     }
/// }
///
/// let meta: syn::Meta = syn::parse_quote!(level = "high");
/// assert_eq!(Level::from_meta(&meta).unwrap(), Level(9));
/// let meta: syn::Meta = syn::parse_quote!(level = 3);
/// assert_eq!(Level::from_meta(&meta).unwrap(), Level(3));
/// let meta: syn::Meta = syn::parse_quote!(level);
/// assert_eq!(
///     Level::from_meta(&meta).unwrap_err().to_string(),
///     "Unexpected meta-item format `word`"
/// );
/// ```
pub trait FromMeta: Sized {
    /// Reads one element of a meta list: a bare literal goes to
    /// [`from_value`](FromMeta::from_value), a meta item to
    /// [`from_meta`](FromMeta::from_meta).
    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        match item {
            NestedMeta::Lit(lit) => Self::from_value(lit),
            NestedMeta::Meta(meta) => Self::from_meta(meta),
        }
    }

    /// Reads a meta item, routed by its form: a word to
    /// [`from_word`](FromMeta::from_word), a list (whatever its delimiter) to
    /// [`from_list`](FromMeta::from_list) with its parsed items, a name-value
    /// to [`from_expr`](FromMeta::from_expr) with its value. An error without
    /// a span gets the whole item's.
    fn from_meta(item: &Meta) -> Result<Self> {
        let result = match item {
            Meta::Path(_) => Self::from_word(),
            Meta::List(list) => {
                // A malformed element is reported at the offending token,
                // and the elements read around it are converted still.
                let mut errors = Error::accumulator();
                let items = NestedMeta::parse_meta_list_into(list.tokens.clone(), &mut errors);
                let value = errors.handle(Self::from_list(&items).map_err(|e| e.with_span(item)));
                errors
                    .finish_with(value)
                    .map(|value| value.expect("no error"))
            }
            Meta::NameValue(nv) => Self::from_expr(&nv.value),
        };
        result.map_err(|e| e.with_span(item))
    }

    /// The value when the option is absent altogether. `None`, the default,
    /// makes an absent option a missing-field error.
    fn from_none() -> Option<Self> {
        None
    }

    /// The value of a bare word, `name`.
    fn from_word() -> Result<Self> {
        Err(Error::unsupported_format("word"))
    }

    /// The value of a list, `name(a, b = 1, "c")`.
    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        let _ = items;
        Err(Error::unsupported_format("list"))
    }

    /// The value of a literal, routed by its kind: strings to
    /// [`from_string`](FromMeta::from_string), characters to
    /// [`from_char`](FromMeta::from_char), booleans to
    /// [`from_bool`](FromMeta::from_bool); any other kind is an unexpected
    /// type. An error without a span gets the literal's.
    fn from_value(value: &Lit) -> Result<Self> {
        let result = match value {
            Lit::Str(s) => Self::from_string(&s.value()),
            Lit::Char(c) => Self::from_char(c.value()),
            Lit::Bool(b) => Self::from_bool(b.value),
            _ => Err(Error::unexpected_lit_type(value)),
        };
        result.map_err(|e| e.with_span(value))
    }

    /// The value of `name = <expr>`, routed by the expression's kind:
    /// invisible groups (from declarative macros) are looked through, a
    /// literal (a negative number included) goes to
    /// [`from_value`](FromMeta::from_value), any other expression is an
    /// unexpected type. An error without a span gets the expression's.
    fn from_expr(expr: &Expr) -> Result<Self> {
        let result = match expr {
            Expr::Group(group) => Self::from_expr(&group.expr),
            Expr::Lit(lit) => Self::from_value(&lit.lit),
            _ => match negative_literal(expr) {
                Some(lit) => Self::from_value(&lit),
                None => Err(Error::unexpected_expr_type(expr)),
            },
        };
        result.map_err(|e| e.with_span(expr))
    }

    /// The value of a character literal.
    fn from_char(value: char) -> Result<Self> {
        let _ = value;
        Err(Error::unexpected_type("char"))
    }

    /// The value of a string literal, escapes resolved.
    fn from_string(value: &str) -> Result<Self> {
        let _ = value;
        Err(Error::unexpected_type("string"))
    }

    /// The value of a boolean literal.
    fn from_bool(value: bool) -> Result<Self> {
        let _ = value;
        Err(Error::unexpected_type("bool"))
    }

    /// The elements of a whole list written as one string literal, which
    /// `Vec<Self>` accepts besides a list of elements: where-predicates read
    /// `bound = "T: Clone, U: Default"` this way. By default a list cannot be
    /// written so, and the string is an unexpected type at the literal.
    fn from_list_string(value: &LitStr) -> Result<Vec<Self>> {
        Err(Error::unexpected_type("string").with_span(value))
    }
}

/// `-1` or `-2.5` inside a list parses as a negation of a literal; read it as
/// the negative literal that syn makes of the same tokens elsewhere.
fn negative_literal(expr: &Expr) -> Option<Lit> {
    let Expr::Unary(unary) = expr else {
        return None;
    };
    if !matches!(unary.op, syn::UnOp::Neg(_)) || !unary.attrs.is_empty() {
        return None;
    }
    match &*unary.expr {
        Expr::Lit(inner)
            if inner.attrs.is_empty() && matches!(inner.lit, Lit::Int(_) | Lit::Float(_)) =>
        {
            syn::parse2(quote::ToTokens::to_token_stream(expr)).ok()
        }
        _ => None,
    }
}
