//! A function given by path or as a closure.

use proc_macro2::TokenStream;
use quote::ToTokens;
use syn::{Expr, ExprClosure, ExprPath};

use crate::{Error, FromMeta, Result};

/// A function given by its path, `with = my_fn`, or as a closure,
/// `map = |v| v + 1`, kept as written.
///
/// ```
/// use quarvel::util::Callable;
/// use quarvel::FromMeta;
///
/// let meta: syn::Meta = syn::parse_quote!(with = |v| v + 1);
/// assert!(Callable::from_meta(&meta).is_ok());
/// let meta: syn::Meta = syn::parse_quote!(with = "my_fn");
/// assert_eq!(Callable::from_meta(&meta).unwrap_err().to_string(), "Unexpected type `lit`");
/// ```
#[derive(Debug, Clone, PartialEq, Eq)]
pub struct Callable(Expr);

impl Callable {
    /// The expression: a path or a closure.
    pub fn as_expr(&self) -> &Expr {
        &self.0
    }
}

impl AsRef<Expr> for Callable {
    fn as_ref(&self) -> &Expr {
        &self.0
    }
}

impl From<ExprPath> for Callable {
    fn from(path: ExprPath) -> Self {
        Callable(Expr::Path(path))
    }
}

impl From<ExprClosure> for Callable {
    fn from(closure: ExprClosure) -> Self {
        Callable(Expr::Closure(closure))
    }
}

impl From<Callable> for Expr {
    fn from(callable: Callable) -> Self {
        callable.0
    }
}

impl FromMeta for Callable {
    /// A path or closure expression, also inside the invisible group a
    /// declarative macro puts around a `$f:path` or `$f:expr` it was given
    /// (the callable is then its content); anything else, a string
    /// included, is an unexpected type at the expression.
    fn from_expr(expr: &Expr) -> Result<Self> {
        match expr {
            Expr::Group(group) => Self::from_expr(&group.expr),
            Expr::Path(_) | Expr::Closure(_) => Ok(Callable(expr.clone())),
            _ => Err(Error::unexpected_expr_type(expr)),
        }
    }
}

impl ToTokens for Callable {
    fn to_tokens(&self, tokens: &mut TokenStream) {
        self.0.to_tokens(tokens);
    }
}
