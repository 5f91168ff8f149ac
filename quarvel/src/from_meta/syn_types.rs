//! `FromMeta` for syn's nodes: identifiers, paths, types, expressions,
//! literals, meta items, where clauses, visibilities and punctuated lists.
//!
//! Nodes that can be written as code accept it bare (`with = a::b`) or quoted
//! (`with = "a::b"`); the quoted form's tokens carry the string's span. As an
//! element of a list, a bare word is the node itself: `paths(a, b::c)`.

use quote::ToTokens;
use syn::parse::{Parse, ParseStream};
use syn::punctuated::Punctuated;
use syn::{
    Expr, ExprArray, ExprPath, Ident, Lit, LitBool, LitByte, LitByteStr, LitCStr, LitChar,
    LitFloat, LitInt, LitStr, Meta, Path, Type, TypeParamBound, Visibility, WhereClause,
    WherePredicate,
};

use super::FromMeta;
use crate::ast::{expr_lit, nesting, NestedMeta};
use crate::error::gather;
use crate::syn_line::type_path;
use crate::util::path_to_string;
use crate::{Error, Result};

/// The contents of a string literal parsed as `T`; text that does not parse
/// is an unknown value at the literal.
fn parse_lit_str<T: Parse>(value: &Lit) -> Result<T> {
    match value {
        Lit::Str(lit) => nesting::parse_lit_str(lit),
        _ => Err(Error::unexpected_lit_type(value)),
    }
}

fn ident_of(path: &Path) -> Result<Ident> {
    path.get_ident().cloned().ok_or_else(|| {
        Error::custom(format!(
            "Expected an identifier, found the path `{}`",
            path_to_string(path)
        ))
        .with_span(path)
    })
}

/// A list element that is a bare word becomes `T` by `word`; any other
/// element takes the ordinary conversion.
fn from_word_element<T: FromMeta>(
    item: &NestedMeta,
    word: impl FnOnce(&Path) -> Result<T>,
) -> Result<T> {
    match item {
        NestedMeta::Meta(Meta::Path(path)) => word(path),
        NestedMeta::Meta(meta) => T::from_meta(meta),
        NestedMeta::Lit(lit) => T::from_value(lit),
    }
}

/// `from_value` reading a string literal's contents, and `from_expr` taking
/// the bare expressions that `$arm` matches.
macro_rules! quoted_or_bare {
    ($($arm:tt)*) => {
        fn from_value(value: &Lit) -> Result<Self> {
            parse_lit_str(value)
        }

        fn from_expr(expr: &Expr) -> Result<Self> {
            from_code_expr(expr, |expr| match expr {
                $($arm)*,
                _ => Err(Error::unexpected_expr_type(expr)),
            })
        }
    };
}

/// Looks through invisible groups and sends literals to `from_value`; other
/// expressions go to `bare`, an error without a span getting the expression's.
fn from_code_expr<T: FromMeta>(expr: &Expr, bare: impl FnOnce(&Expr) -> Result<T>) -> Result<T> {
    let result = match expr {
        Expr::Group(group) => T::from_expr(&group.expr),
        Expr::Lit(lit) => T::from_value(&lit.lit),
        _ => bare(expr),
    };
    result.map_err(|e| e.with_span(expr))
}

/// `name = ident`, `name = "ident"`; a word in a list: `names(a, b)`.
impl FromMeta for Ident {
    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        from_word_element(item, ident_of)
    }

    quoted_or_bare!(Expr::Path(ExprPath { attrs, qself: None, path }) if attrs.is_empty() => ident_of(path));
}

/// `name = a::b`, `name = "a::b"`; a word in a list: `paths(a, b::c)`.
impl FromMeta for Path {
    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        from_word_element(item, |path| Ok(path.clone()))
    }

    quoted_or_bare!(Expr::Path(ExprPath { attrs, qself: None, path }) if attrs.is_empty() => Ok(path.clone()));
}

/// `name = a::b::f`, `name = "a::b::f"`; a word in a list.
impl FromMeta for ExprPath {
    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        from_word_element(item, |path| {
            Ok(ExprPath {
                attrs: Vec::new(),
                qself: None,
                path: path.clone(),
            })
        })
    }

    quoted_or_bare!(Expr::Path(path) => Ok(path.clone()));
}

/// Any type quoted, `ty = "Vec<u8>"`, or a path type bare, `ty = u8`; a word
/// in a list.
impl FromMeta for Type {
    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        from_word_element(item, |path| Ok(type_path(None, path.clone())))
    }

    quoted_or_bare!(Expr::Path(ExprPath { attrs, qself, path }) if attrs.is_empty() => {
        Ok(type_path(qself.clone(), path.clone()))
    });
}

/// An expression bare, `value = 1 + 2`, or quoted, `value = "1 + 2"`,
/// `min = "MIN_LEN"`: a string literal's contents are read as the expression,
/// its tokens carrying the literal's span, and contents that do not parse are
/// an unknown value at the literal. Any other literal is itself the
/// expression, `value = 3`. To keep a string literal as the value, read the
/// field with [`parse_expr::preserve_str_literal`](crate::util::parse_expr::preserve_str_literal).
/// Invisible groups are looked through.
impl FromMeta for Expr {
    fn from_value(value: &Lit) -> Result<Self> {
        match value {
            Lit::Str(lit) => nesting::parse_lit_str(lit),
            _ => Ok(expr_lit(value.clone())),
        }
    }

    fn from_expr(expr: &Expr) -> Result<Self> {
        from_code_expr(expr, |expr| Ok(expr.clone()))
    }
}

/// `name = [a, b]` or `name = "[a, b]"`.
impl FromMeta for ExprArray {
    quoted_or_bare!(Expr::Array(array) => Ok(array.clone()));
}

/// Any literal, `name = 1`, `name = "x"`, `name = -2.5`.
impl FromMeta for Lit {
    fn from_value(value: &Lit) -> Result<Self> {
        Ok(value.clone())
    }
}

macro_rules! lit_impl {
    ($($ty:ident => $variant:ident,)*) => {$(
        #[doc = concat!("A literal of exactly this kind (`", stringify!($ty), "`).")]
        impl FromMeta for $ty {
            fn from_value(value: &Lit) -> Result<Self> {
                match value {
                    Lit::$variant(lit) => Ok(lit.clone()),
                    _ => Err(Error::unexpected_lit_type(value)),
                }
            }
        }
    )*};
}

lit_impl!(
    LitStr => Str,
    LitByteStr => ByteStr,
    LitCStr => CStr,
    LitByte => Byte,
    LitChar => Char,
    LitInt => Int,
    LitFloat => Float,
    LitBool => Bool,
);

/// The meta item itself, in any form.
impl FromMeta for Meta {
    fn from_meta(item: &Meta) -> Result<Self> {
        Ok(item.clone())
    }
}

/// A where clause in a string, keyword included: `bound = "where T: Clone"`.
impl FromMeta for WhereClause {
    fn from_value(value: &Lit) -> Result<Self> {
        parse_lit_str(value)
    }
}

/// One predicate in a string, `"T: Clone"`; as `Vec<WherePredicate>`,
/// also all of them in one string, `bound = "T: Clone, U: Default"` (empty
/// for none).
impl FromMeta for WherePredicate {
    fn from_value(value: &Lit) -> Result<Self> {
        parse_lit_str(value)
    }

    fn from_list_string(value: &LitStr) -> Result<Vec<Self>> {
        // Read as the body of a where clause, so the text is checked by the
        // same grammar that reads `where` clauses in code. A failure names
        // the text as written, at the literal.
        let clause: WhereClause = nesting::parse_lit_str_with(value, |input: ParseStream| {
            let predicates: proc_macro2::TokenStream = input.parse()?;
            syn::parse2(quote::quote!(where #predicates))
        })?;
        Ok(clause.predicates.into_iter().collect())
    }
}

/// One bound in a string, `"Clone"`, or a word in a list.
impl FromMeta for TypeParamBound {
    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        from_word_element(item, |path| Ok(syn::parse_quote!(#path)))
    }

    fn from_value(value: &Lit) -> Result<Self> {
        parse_lit_str(value)
    }
}

/// A visibility in a string: `vis = "pub(crate)"`; an empty string is the
/// inherited visibility.
impl FromMeta for Visibility {
    fn from_value(value: &Lit) -> Result<Self> {
        parse_lit_str(value)
    }
}

/// Any node that syn parses, separated by any punctuation that it parses:
/// one string holding the whole list, `ctx = "a: u8, b: u16"` for
/// `Punctuated<FnArg, Token![,]>`, `bounds = "Clone + Send"` for
/// `Punctuated<TypeParamBound, Token![+]>` (a trailing separator allowed,
/// an empty string for none), or a list with one element per item,
/// `paths(a, b::c)`, `bound("T: Clone", "U: Copy")`, each element a string
/// holding one node or the node's own tokens.
///
/// Contents that do not parse are an unknown value at the literal; a list
/// reports every element that does not (a word as an unknown value, another
/// literal as an unexpected type, a nested list or name-value as an
/// unexpected format), each at the element. The list form puts the separator's
/// default between its elements, so the separator must have one, as syn's
/// punctuation tokens all do.
impl<T: Parse, P: Parse + Default> FromMeta for Punctuated<T, P> {
    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        gather(items.iter().map(parse_element::<T>))
    }

    fn from_value(value: &Lit) -> Result<Self> {
        match value {
            Lit::Str(lit) => nesting::parse_lit_str_with(lit, Punctuated::parse_terminated),
            _ => Err(Error::unexpected_lit_type(value)),
        }
    }
}

/// One element of a list read by syn's parser of `T`: a string literal's
/// contents (an unknown value at the literal when they do not parse), or
/// the element's own tokens (a word that does not parse is an unknown value
/// at the word; another literal an unexpected type; a list or name-value an
/// unexpected format).
fn parse_element<T: Parse>(item: &NestedMeta) -> Result<T> {
    if let NestedMeta::Lit(Lit::Str(lit)) = item {
        return nesting::parse_lit_str(lit);
    }
    syn::parse2(item.to_token_stream()).map_err(|_| {
        match item {
            NestedMeta::Lit(lit) => Error::unexpected_lit_type(lit),
            NestedMeta::Meta(Meta::Path(path)) => Error::unknown_value(&path_to_string(path)),
            NestedMeta::Meta(Meta::List(_)) => Error::unsupported_format("list"),
            NestedMeta::Meta(Meta::NameValue(_)) => Error::unsupported_format("name-value"),
        }
        .with_span(item)
    })
}
