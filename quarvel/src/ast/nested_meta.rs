//! One element of a meta list: a meta item or a bare literal.

use proc_macro2::{Delimiter, Spacing, Span, TokenStream, TokenTree};
use quote::ToTokens;
use syn::ext::IdentExt;
use syn::parse::{Parse, ParseStream, Parser};
use syn::punctuated::Punctuated;
use syn::{
    token, Expr, ExprLit, Ident, Lit, LitBool, MacroDelimiter, Meta, MetaList, MetaNameValue, Path,
    PathSegment, Token,
};

use super::nesting;

/// One element of the comma-separated list inside an attribute's parentheses,
/// such as `default`, `rename = "x"`, `supports(a, b)` or `"text"`.
///
/// ```
/// use quarvel::ast::NestedMeta;
///
/// let items = NestedMeta::parse_meta_list(quote::quote!("x", skip, rename = "y")).unwrap();
/// assert!(matches!(items[0], NestedMeta::Lit(_)));
/// assert!(matches!(items[1], NestedMeta::Meta(syn::Meta::Path(_))));
/// assert!(matches!(items[2], NestedMeta::Meta(syn::Meta::NameValue(_))));
/// ```
#[derive(Debug, Clone, PartialEq, Eq, Hash)]
// Generated code matches `NestedMeta::Meta(ref meta)` and uses the meta item
// directly, so it is not boxed.
#[allow(clippy::large_enum_variant)]
pub enum NestedMeta {
    /// A word (`skip`, `a::b`), a list (`name(...)`) or a name-value
    /// (`name = value`).
    Meta(Meta),
    /// A bare literal.
    Lit(Lit),
}

impl NestedMeta {
    /// Reads the inside of a list's parentheses: zero or more elements
    /// separated by commas, with an optional trailing comma.
    ///
    /// Input nested deeper than the parsers may recurse is refused with
    /// "nesting too deep" before any of it is parsed. Nested lists are kept
    /// as tokens, so reading a list costs the length of its own level.
    pub fn parse_meta_list(tokens: TokenStream) -> syn::Result<Vec<NestedMeta>> {
        nesting::check(&tokens)?;
        let trees: Vec<TokenTree> = tokens.into_iter().collect();
        // Invisible groups (from declarative macros) are looked through by
        // syn's cursor wherever a token is peeked; let syn read such a list.
        if trees
            .iter()
            .any(|t| matches!(t, TokenTree::Group(g) if g.delimiter() == Delimiter::None))
        {
            let tokens: TokenStream = trees.into_iter().collect();
            let items = Punctuated::<NestedMeta, Token![,]>::parse_terminated.parse2(tokens)?;
            return Ok(items.into_iter().collect());
        }
        let commas = trees.iter().filter(|t| is_punct(t, ',')).count();
        let mut items = Vec::with_capacity(commas + 1);
        let mut rest = &trees[..];
        while !rest.is_empty() {
            let (item, after) = parse_element(rest)?;
            items.push(item);
            rest = match after.split_first() {
                None => after,
                Some((comma, after)) if is_punct(comma, ',') => after,
                Some((other, _)) => return Err(syn::Error::new(open_span(other), "expected `,`")),
            };
        }
        Ok(items)
    }
}

fn is_punct(tree: &TokenTree, ch: char) -> bool {
    matches!(tree, TokenTree::Punct(p) if p.as_char() == ch)
}

/// Whether `trees` start with `::`.
fn is_path_sep(trees: &[TokenTree]) -> bool {
    matches!(trees, [TokenTree::Punct(a), TokenTree::Punct(b), ..]
        if a.as_char() == ':' && a.spacing() == Spacing::Joint && b.as_char() == ':')
}

/// Where an error at `tree` points, as syn places it: a group at its opening
/// delimiter.
fn open_span(tree: &TokenTree) -> Span {
    match tree {
        TokenTree::Group(g) => g.span_open(),
        other => other.span(),
    }
}

/// Whether `tree` is `true` or `false`.
fn bool_value(tree: &TokenTree) -> Option<bool> {
    match tree {
        TokenTree::Ident(ident) if ident == "true" => Some(true),
        TokenTree::Ident(ident) if ident == "false" => Some(false),
        _ => None,
    }
}

/// One element at the start of `trees`, and the trees after it. Reads the
/// same grammar as `NestedMeta`'s `Parse`, over a list's own level only.
fn parse_element(trees: &[TokenTree]) -> syn::Result<(NestedMeta, &[TokenTree])> {
    match trees {
        [TokenTree::Literal(lit), rest @ ..] => Ok((NestedMeta::Lit(Lit::new(lit.clone())), rest)),
        // `true` and `false` alone are literals; followed by `=` they are
        // the path of a name-value item.
        [first @ TokenTree::Ident(ident), rest @ ..]
            if bool_value(first).is_some() && !rest.first().is_some_and(|t| is_punct(t, '=')) =>
        {
            let lit = LitBool::new(bool_value(first) == Some(true), ident.span());
            Ok((NestedMeta::Lit(Lit::Bool(lit)), rest))
        }
        // `-1`, `-2.5`: syn's negative literal.
        [minus @ TokenTree::Punct(p), lit @ TokenTree::Literal(_), rest @ ..]
            if p.as_char() == '-' =>
        {
            let tokens: TokenStream = [minus.clone(), lit.clone()].into_iter().collect();
            match syn::parse2::<Lit>(tokens) {
                Ok(lit) => Ok((NestedMeta::Lit(lit), rest)),
                Err(_) => Err(syn::Error::new(p.span(), "expected identifier or literal")),
            }
        }
        [TokenTree::Ident(_), ..] => parse_meta_trees(trees),
        _ if is_path_sep(trees) && matches!(trees.get(2), Some(TokenTree::Ident(_))) => {
            parse_meta_trees(trees)
        }
        [first, ..] => Err(syn::Error::new(
            open_span(first),
            "expected identifier or literal",
        )),
        [] => unreachable!("an element is read only from a non-empty list"),
    }
}

/// A meta item at the start of `trees`; its path segments may be keywords.
fn parse_meta_trees(trees: &[TokenTree]) -> syn::Result<(NestedMeta, &[TokenTree])> {
    let mut rest = trees;
    let mut path = Path {
        leading_colon: None,
        segments: Punctuated::new(),
    };
    if is_path_sep(rest) {
        path.leading_colon = Some(Token![::]([rest[0].span(), rest[1].span()]));
        rest = &rest[2..];
    }
    loop {
        let [TokenTree::Ident(ident), after @ ..] = rest else {
            unreachable!("a path segment follows the start or a `::`")
        };
        path.segments.push_value(PathSegment::from(ident.clone()));
        rest = after;
        if !(is_path_sep(rest) && matches!(rest.get(2), Some(TokenTree::Ident(_)))) {
            break;
        }
        path.segments
            .push_punct(Token![::]([rest[0].span(), rest[1].span()]));
        rest = &rest[2..];
    }
    let meta = match rest {
        [TokenTree::Group(group), after @ ..] if group.delimiter() != Delimiter::None => {
            rest = after;
            Meta::List(MetaList {
                path,
                delimiter: macro_delimiter(group),
                tokens: group.stream(),
            })
        }
        [TokenTree::Punct(eq), after @ ..] if eq.as_char() == '=' => {
            let (value, after) = parse_value(after)?;
            rest = after;
            Meta::NameValue(MetaNameValue {
                path,
                eq_token: Token![=](eq.span()),
                value,
            })
        }
        _ => Meta::Path(path),
    };
    Ok((NestedMeta::Meta(meta), rest))
}

fn macro_delimiter(group: &proc_macro2::Group) -> MacroDelimiter {
    let span = group.delim_span();
    match group.delimiter() {
        Delimiter::Parenthesis => MacroDelimiter::Paren(token::Paren(span)),
        Delimiter::Bracket => MacroDelimiter::Bracket(token::Bracket(span)),
        _ => MacroDelimiter::Brace(token::Brace(span)),
    }
}

/// The value of a name-value item at the start of `trees`, and the trees
/// after it.
fn parse_value(trees: &[TokenTree]) -> syn::Result<(Expr, &[TokenTree])> {
    let ends = |rest: &[TokenTree]| rest.first().is_none_or(|t| is_punct(t, ','));
    // A literal alone needs no expression parser.
    match trees {
        [TokenTree::Literal(lit), rest @ ..] if ends(rest) => {
            return Ok((expr_lit(Lit::new(lit.clone())), rest));
        }
        [first @ TokenTree::Ident(ident), rest @ ..] if ends(rest) => {
            if let Some(value) = bool_value(first) {
                return Ok((expr_lit(Lit::Bool(LitBool::new(value, ident.span()))), rest));
            }
        }
        _ => {}
    }
    // The expression ends at the first `,` of this level, unless a closure's
    // parameters (`|a, b|`) or generic arguments (`f::<A, B>`) may hold one:
    // then syn reads on from here and says where it stopped.
    let end = trees
        .iter()
        .position(|t| is_punct(t, ',') || is_punct(t, '|') || is_punct(t, '<'))
        .filter(|&i| is_punct(&trees[i], ','))
        .map_or(trees.len(), |i| i + 1);
    let tokens: TokenStream = trees[..end].iter().cloned().collect();
    let (value, left) = (|input: ParseStream| {
        let value: Expr = input.parse()?;
        // Count what syn left of the slice, then take it so the parser is
        // satisfied; the caller goes on from the first tree left.
        let left = input.step(|cursor| {
            let mut cursor = *cursor;
            let mut left = 0;
            while let Some((_, next)) = cursor.token_tree() {
                cursor = next;
                left += 1;
            }
            Ok((left, cursor))
        })?;
        Ok((value, left))
    })
    .parse2(tokens)?;
    Ok((value, &trees[end - left..]))
}

fn expr_lit(lit: Lit) -> Expr {
    Expr::Lit(ExprLit {
        attrs: Vec::new(),
        lit,
    })
}

impl Parse for NestedMeta {
    fn parse(input: ParseStream) -> syn::Result<Self> {
        // `true` and `false` alone are literals; followed by `=` they are the
        // path of a name-value item.
        if input.peek(Lit) && !(input.peek(LitBool) && input.peek2(Token![=])) {
            input.parse().map(NestedMeta::Lit)
        } else if input.peek(Ident::peek_any)
            || input.peek(Token![::]) && input.peek3(Ident::peek_any)
        {
            parse_meta(input).map(NestedMeta::Meta)
        } else {
            Err(input.error("expected identifier or literal"))
        }
    }
}

/// A meta item whose path segments may be keywords (`type = "x"`,
/// `true = 1`), which syn's own meta parser refuses.
fn parse_meta(input: ParseStream) -> syn::Result<Meta> {
    let mut path = Path {
        leading_colon: input.parse()?,
        segments: Punctuated::new(),
    };
    loop {
        path.segments
            .push(PathSegment::from(Ident::parse_any(input)?));
        if !(input.peek(Token![::]) && input.peek3(Ident::peek_any)) {
            break;
        }
        path.segments.push_punct(input.parse()?);
    }
    if input.peek(token::Paren) || input.peek(token::Bracket) || input.peek(token::Brace) {
        let (delimiter, tokens) = input.step(|cursor| {
            let (tree, rest) = cursor.token_tree().expect("a group was peeked");
            let TokenTree::Group(group) = tree else {
                unreachable!("a group was peeked")
            };
            let span = group.delim_span();
            let delimiter = match group.delimiter() {
                Delimiter::Parenthesis => MacroDelimiter::Paren(token::Paren(span)),
                Delimiter::Bracket => MacroDelimiter::Bracket(token::Bracket(span)),
                _ => MacroDelimiter::Brace(token::Brace(span)),
            };
            Ok(((delimiter, group.stream()), rest))
        })?;
        Ok(Meta::List(MetaList {
            path,
            delimiter,
            tokens,
        }))
    } else if input.peek(Token![=]) {
        Ok(Meta::NameValue(MetaNameValue {
            path,
            eq_token: input.parse()?,
            value: input.parse()?,
        }))
    } else {
        Ok(Meta::Path(path))
    }
}

impl ToTokens for NestedMeta {
    fn to_tokens(&self, tokens: &mut TokenStream) {
        match self {
            NestedMeta::Meta(meta) => meta.to_tokens(tokens),
            NestedMeta::Lit(lit) => lit.to_tokens(tokens),
        }
    }
}
