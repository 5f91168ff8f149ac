//! Reading an expression either bare or from a string literal; each function
//! fits a field's `with` option (`fn(&Meta) -> Result<Expr>`).

use syn::{Expr, Lit, Meta};

use crate::ast::expr_lit;
use crate::{FromMeta, Result};

/// The value of `name = <expr>` as written, a string literal kept as the
/// literal itself (where `syn::Expr`'s own conversion reads its contents).
/// Invisible groups are looked through.
///
/// ```
/// let meta: syn::Meta = syn::parse_quote!(value = "1 + 2");
/// let expr = quarvel::util::parse_expr::preserve_str_literal(&meta).unwrap();
/// assert!(matches!(expr, syn::Expr::Lit(_)));
/// ```
pub fn preserve_str_literal(item: &Meta) -> Result<Expr> {
    AsWritten::from_meta(item).map(|written| written.0)
}

/// The value of `name = <expr>`, where a string literal's contents are read
/// as the expression (with the literal's span): `name = "1 + 2"` is the same
/// as `name = 1 + 2`. This is how `syn::Expr` itself reads.
///
/// ```
/// let meta: syn::Meta = syn::parse_quote!(value = "1 + 2");
/// let expr = quarvel::util::parse_expr::parse_str_literal(&meta).unwrap();
/// assert!(matches!(expr, syn::Expr::Binary(_)));
/// ```
pub fn parse_str_literal(item: &Meta) -> Result<Expr> {
    Expr::from_meta(item)
}

/// An expression kept as written, literals included.
struct AsWritten(Expr);

impl FromMeta for AsWritten {
    fn from_value(value: &Lit) -> Result<Self> {
        Ok(AsWritten(expr_lit(value.clone())))
    }

    fn from_expr(expr: &Expr) -> Result<Self> {
        match expr {
            Expr::Group(group) => Self::from_expr(&group.expr),
            _ => Ok(AsWritten(expr.clone())),
        }
    }
}
