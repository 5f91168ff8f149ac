//! Reading an expression either bare or from a string literal; each function
//! fits a field's `with` option (`fn(&Meta) -> Result<Expr>`).

use syn::{Expr, Lit, Meta};

use crate::ast::nesting;
use crate::{FromMeta, Result};

/// The value of `name = <expr>` as written, a string literal included.
///
/// ```
/// let meta: syn::Meta = syn::parse_quote!(value = "1 + 2");
/// let expr = quarvel::util::parse_expr::preserve_str_literal(&meta).unwrap();
/// assert!(matches!(expr, syn::Expr::Lit(_)));
/// ```
pub fn preserve_str_literal(item: &Meta) -> Result<Expr> {
    Expr::from_meta(item)
}

/// The value of `name = <expr>`, where a string literal's contents are read
/// as the expression (with the literal's span): `name = "1 + 2"` is the same
/// as `name = 1 + 2`.
///
/// ```
/// let meta: syn::Meta = syn::parse_quote!(value = "1 + 2");
/// let expr = quarvel::util::parse_expr::parse_str_literal(&meta).unwrap();
/// assert!(matches!(expr, syn::Expr::Binary(_)));
/// ```
pub fn parse_str_literal(item: &Meta) -> Result<Expr> {
    let expr = Expr::from_meta(item)?;
    match &expr {
        Expr::Lit(syn::ExprLit {
            lit: Lit::Str(lit), ..
        }) => nesting::parse_lit_str(lit),
        _ => Ok(expr),
    }
}
