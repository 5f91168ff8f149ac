//! One element of a meta list: a meta item or a bare literal.

use proc_macro2::{Delimiter, TokenStream, TokenTree};
use quote::ToTokens;
use syn::ext::IdentExt;
use syn::parse::{Parse, ParseStream, Parser};
use syn::punctuated::Punctuated;
use syn::{
    token, Ident, Lit, LitBool, MacroDelimiter, Meta, MetaList, MetaNameValue, Path, PathSegment,
    Token,
};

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
    pub fn parse_meta_list(tokens: TokenStream) -> syn::Result<Vec<NestedMeta>> {
        let items = Punctuated::<NestedMeta, Token![,]>::parse_terminated.parse2(tokens)?;
        Ok(items.into_iter().collect())
    }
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
