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
    /// "nesting too deep" (or, for a long flat chain such as `1 + 1 + ..`,
    /// "expression too long") before any of it is parsed. Nested lists are kept
    /// as tokens, so reading a list costs the length of its own level.
    ///
    /// A malformed element does not hide the ones after it: the error holds
    /// every element's, in order (see
    /// [`parse_meta_list_recovering`](NestedMeta::parse_meta_list_recovering)).
    pub fn parse_meta_list(tokens: TokenStream) -> syn::Result<Vec<NestedMeta>> {
        let mut items = Vec::new();
        let mut error: Option<syn::Error> = None;
        for element in Self::parse_meta_list_recovering(tokens) {
            match (element, &mut error) {
                (Ok(item), _) => items.push(item),
                (Err(e), Some(all)) => all.combine(e),
                (Err(e), None) => error = Some(e),
            }
        }
        error.map_or(Ok(items), Err)
    }

    /// Reads a list as [`parse_meta_list`](NestedMeta::parse_meta_list)
    /// does, element by element: a malformed element gives its error in its
    /// place, and reading goes on after the next `,` of the list's own
    /// level, so that the elements after it are still read.
    ///
    /// ```
    /// use quarvel::ast::NestedMeta;
    ///
    /// let elements = NestedMeta::parse_meta_list_recovering(quote::quote!(a = 1 +, b = 2));
    /// assert!(elements[0].is_err());
    /// assert!(matches!(elements[1], Ok(NestedMeta::Meta(syn::Meta::NameValue(_)))));
    /// ```
    pub fn parse_meta_list_recovering(tokens: TokenStream) -> Vec<syn::Result<NestedMeta>> {
        let trees: Vec<TokenTree> = tokens.into_iter().collect();
        if let Some(refused) = nesting::too_deep_trees(&trees) {
            return vec![Err(syn::Error::new(refused.span, refused.message))];
        }
        // Invisible groups (from declarative macros) are looked through by
        // syn's cursor wherever a token is peeked; let syn read such a list.
        if trees
            .iter()
            .any(|t| matches!(t, TokenTree::Group(g) if g.delimiter() == Delimiter::None))
        {
            let tokens: TokenStream = trees.into_iter().collect();
            return parse_elements
                .parse2(tokens)
                .unwrap_or_else(|e| vec![Err(e)]);
        }
        let commas = trees.iter().filter(|t| is_punct(t, ',')).count();
        let mut elements = Vec::with_capacity(commas + 1);
        let mut trees = Trees::new(trees);
        while trees.peek(0).is_some() {
            let element = trees.element().and_then(|item| match trees.peek(0) {
                Some(other) if !is_punct(other, ',') => {
                    Err(syn::Error::new(open_span(other), "expected `,`"))
                }
                _ => Ok(item),
            });
            if element.is_err() {
                trees.skip_to_comma();
            }
            elements.push(element);
            // A `,` or the end.
            drop(trees.0.pop());
        }
        elements
    }

    /// The elements of a list, as
    /// [`parse_meta_list_recovering`](NestedMeta::parse_meta_list_recovering)
    /// reads them; the error of each malformed one goes into `errors`.
    ///
    /// ```
    /// use quarvel::ast::NestedMeta;
    ///
    /// let mut errors = quarvel::Error::accumulator();
    /// let items = NestedMeta::parse_meta_list_into(quote::quote!(a = 1 +, b = 2), &mut errors);
    /// assert_eq!(items.len(), 1);
    /// assert_eq!(errors.finish().unwrap_err().len(), 1);
    /// ```
    pub fn parse_meta_list_into(
        tokens: TokenStream,
        errors: &mut crate::error::Accumulator,
    ) -> Vec<NestedMeta> {
        Self::parse_meta_list_recovering(tokens)
            .into_iter()
            .filter_map(|element| errors.handle(element.map_err(crate::Error::from)))
            .collect()
    }
}

/// The elements of a list read by syn's cursor, each a success or its error;
/// after an error, reading goes on after the next `,` of the list's level.
fn parse_elements(input: ParseStream) -> syn::Result<Vec<syn::Result<NestedMeta>>> {
    use syn::parse::discouraged::Speculative;
    let mut elements = Vec::new();
    while !input.is_empty() {
        let fork = input.fork();
        let element = fork.parse::<NestedMeta>().and_then(|item| {
            if fork.is_empty() || fork.peek(Token![,]) {
                Ok(item)
            } else {
                Err(fork.error("expected `,`"))
            }
        });
        // From where the element's reading stopped.
        input.advance_to(&fork);
        if element.is_err() {
            input.step(|cursor| {
                let mut rest = *cursor;
                while let Some((tree, next)) = rest.token_tree() {
                    if is_punct(&tree, ',') {
                        break;
                    }
                    rest = next;
                }
                Ok(((), rest))
            })?;
        }
        elements.push(element);
        if !input.is_empty() {
            input.parse::<Token![,]>()?;
        }
    }
    Ok(elements)
}

fn is_punct(tree: &TokenTree, ch: char) -> bool {
    matches!(tree, TokenTree::Punct(p) if p.as_char() == ch)
}

/// Where an error at `tree` points, as syn places it: a group at its opening
/// delimiter.
fn open_span(tree: &TokenTree) -> Span {
    match tree {
        TokenTree::Group(g) => g.span_open(),
        other => other.span(),
    }
}

/// The trees of one list level, taken from the front one by one and moved
/// into the nodes built of them. They are kept in reverse, so the next one
/// is at the end.
struct Trees(Vec<TokenTree>);

impl Trees {
    fn new(mut trees: Vec<TokenTree>) -> Self {
        trees.reverse();
        Trees(trees)
    }

    /// One element at the front, up to its `,` or the end.
    fn element(&mut self) -> syn::Result<NestedMeta> {
        let first = self.peek(0).expect("an element is next");
        Ok(match first {
            TokenTree::Literal(_) => NestedMeta::Lit(Lit::new(self.literal())),
            // `true` and `false` alone are literals; followed by `=` they
            // are the path of a name-value item.
            TokenTree::Ident(ident)
                if (ident == "true" || ident == "false")
                    && !self.peek(1).is_some_and(|t| is_punct(t, '=')) =>
            {
                NestedMeta::Lit(Lit::Bool(self.bool()))
            }
            // `-1`, `-2.5`: syn's negative literal.
            TokenTree::Punct(p)
                if p.as_char() == '-' && matches!(self.peek(1), Some(TokenTree::Literal(_))) =>
            {
                let span = p.span();
                let tokens: TokenStream = [self.next(), self.next()].into_iter().collect();
                match syn::parse2::<Lit>(tokens) {
                    Ok(lit) => NestedMeta::Lit(lit),
                    Err(_) => return Err(syn::Error::new(span, "expected identifier or literal")),
                }
            }
            TokenTree::Ident(_) => NestedMeta::Meta(self.meta()?),
            _ if self.at_path_sep() && matches!(self.peek(2), Some(TokenTree::Ident(_))) => {
                NestedMeta::Meta(self.meta()?)
            }
            other => {
                return Err(syn::Error::new(
                    open_span(other),
                    "expected identifier or literal",
                ))
            }
        })
    }

    /// Drops the trees before the next `,` of this level.
    fn skip_to_comma(&mut self) {
        while self.peek(0).is_some_and(|t| !is_punct(t, ',')) {
            self.0.pop();
        }
    }

    fn peek(&self, n: usize) -> Option<&TokenTree> {
        self.0.len().checked_sub(n + 1).map(|i| &self.0[i])
    }

    fn next(&mut self) -> TokenTree {
        self.0.pop().expect("a tree was peeked")
    }

    fn literal(&mut self) -> proc_macro2::Literal {
        match self.next() {
            TokenTree::Literal(lit) => lit,
            _ => unreachable!("a literal was peeked"),
        }
    }

    fn ident(&mut self) -> Ident {
        match self.next() {
            TokenTree::Ident(ident) => ident,
            _ => unreachable!("an identifier was peeked"),
        }
    }

    fn bool(&mut self) -> LitBool {
        let ident = self.ident();
        LitBool::new(ident == "true", ident.span())
    }

    fn at_path_sep(&self) -> bool {
        matches!((self.peek(0), self.peek(1)), (Some(TokenTree::Punct(a)), Some(TokenTree::Punct(b)))
            if a.as_char() == ':' && a.spacing() == Spacing::Joint && b.as_char() == ':')
    }

    fn path_sep(&mut self) -> Token![::] {
        let (a, b) = (self.next(), self.next());
        Token![::]([a.span(), b.span()])
    }

    /// Whether the next trees are `,` or nothing: the end of an element.
    fn at_end_of_element(&self, n: usize) -> bool {
        self.peek(n).is_none_or(|t| is_punct(t, ','))
    }

    /// A meta item; its path segments may be keywords.
    fn meta(&mut self) -> syn::Result<Meta> {
        let mut path = Path {
            leading_colon: None,
            segments: Punctuated::new(),
        };
        if self.at_path_sep() {
            path.leading_colon = Some(self.path_sep());
        }
        loop {
            path.segments.push_value(PathSegment::from(self.ident()));
            if !(self.at_path_sep() && matches!(self.peek(2), Some(TokenTree::Ident(_)))) {
                break;
            }
            path.segments.push_punct(self.path_sep());
        }
        Ok(match self.peek(0) {
            Some(TokenTree::Group(group)) if group.delimiter() != Delimiter::None => {
                let TokenTree::Group(group) = self.next() else {
                    unreachable!("a group was peeked")
                };
                Meta::List(MetaList {
                    path,
                    delimiter: macro_delimiter(&group),
                    tokens: group.stream(),
                })
            }
            Some(eq) if is_punct(eq, '=') => {
                let eq_token = Token![=](self.next().span());
                if self.at_end_of_element(0) {
                    return Err(missing_value(&path));
                }
                Meta::NameValue(MetaNameValue {
                    path,
                    eq_token,
                    value: self.value()?,
                })
            }
            _ => Meta::Path(path),
        })
    }

    /// The value of a name-value item.
    fn value(&mut self) -> syn::Result<Expr> {
        // A literal, a boolean or a path alone needs no expression parser.
        match self.peek(0) {
            Some(TokenTree::Literal(_)) if self.at_end_of_element(1) => {
                return Ok(expr_lit(Lit::new(self.literal())));
            }
            Some(TokenTree::Ident(ident))
                if (ident == "true" || ident == "false") && self.at_end_of_element(1) =>
            {
                return Ok(expr_lit(Lit::Bool(self.bool())));
            }
            _ => {}
        }
        if let Some(path) = self.plain_path() {
            return Ok(path);
        }
        // The expression ends at the first `,` of this level, unless a
        // closure's parameters (`|a, b|`) or generic arguments (`f::<A, B>`)
        // may hold one: then syn reads on to the end and says where it
        // stopped.
        let len = self.0.len();
        let end = (0..len)
            .map(|n| &self.0[len - 1 - n])
            .position(|t| is_punct(t, ',') || is_punct(t, '|') || is_punct(t, '<'))
            .filter(|&n| is_punct(&self.0[len - 1 - n], ','))
            .map_or(len, |n| n + 1);
        let drained: Vec<TokenTree> = self.0.drain(len - end..).rev().collect();
        // The `,` that ends the element, handed to syn so that an error at
        // the end points at it: it goes back if syn fails, for the list to
        // go on after it.
        let comma = drained.last().filter(|t| is_punct(t, ',')).cloned();
        let tokens: TokenStream = drained.into_iter().collect();
        let (value, left) = (|input: ParseStream| {
            let value: Expr = input.parse()?;
            // Count what syn left, then take it so the parser is satisfied.
            let left = input.step(|cursor| {
                let mut cursor = *cursor;
                let mut left = Vec::new();
                while let Some((tree, next)) = cursor.token_tree() {
                    left.push(tree);
                    cursor = next;
                }
                Ok((left, cursor))
            })?;
            Ok((value, left))
        })
        .parse2(tokens)
        .inspect_err(|_| self.0.extend(comma))?;
        // What syn left goes back to the front.
        self.0.extend(left.into_iter().rev());
        Ok(value)
    }

    /// `a`, `a::b`: identifiers that are not keywords, joined by `::` and
    /// ending the element, as the path expression syn would make of them.
    fn plain_path(&mut self) -> Option<Expr> {
        let mut n = 0;
        loop {
            match self.peek(n) {
                Some(TokenTree::Ident(ident)) if !is_keyword(ident) => n += 1,
                _ => return None,
            }
            if self.at_end_of_element(n) {
                break;
            }
            match (self.peek(n), self.peek(n + 1)) {
                (Some(TokenTree::Punct(a)), Some(TokenTree::Punct(b)))
                    if a.as_char() == ':'
                        && a.spacing() == Spacing::Joint
                        && b.as_char() == ':' =>
                {
                    n += 2
                }
                _ => return None,
            }
        }
        let mut path = Path {
            leading_colon: None,
            segments: Punctuated::new(),
        };
        path.segments.push_value(PathSegment::from(self.ident()));
        while self.at_path_sep() {
            path.segments.push_punct(self.path_sep());
            path.segments.push_value(PathSegment::from(self.ident()));
        }
        Some(Expr::Path(syn::ExprPath {
            attrs: Vec::new(),
            qself: None,
            path,
        }))
    }
}

/// The words that syn does not take as an identifier in a path expression.
fn is_keyword(ident: &Ident) -> bool {
    matches!(
        ident.to_string().as_str(),
        "_" | "abstract"
            | "as"
            | "async"
            | "await"
            | "become"
            | "box"
            | "break"
            | "const"
            | "continue"
            | "crate"
            | "do"
            | "dyn"
            | "else"
            | "enum"
            | "extern"
            | "false"
            | "final"
            | "fn"
            | "for"
            | "if"
            | "impl"
            | "in"
            | "let"
            | "loop"
            | "macro"
            | "match"
            | "mod"
            | "move"
            | "mut"
            | "override"
            | "priv"
            | "pub"
            | "ref"
            | "return"
            | "Self"
            | "self"
            | "static"
            | "struct"
            | "super"
            | "trait"
            | "true"
            | "try"
            | "type"
            | "typeof"
            | "unsafe"
            | "unsized"
            | "use"
            | "virtual"
            | "where"
            | "while"
            | "yield"
    )
}

/// A name-value item whose value was left out (`name =` before a `,` or
/// the end of the list), reported at its key: the inside of a list handed
/// over as tokens has no span for its end, which would put the error at the
/// derive's call site.
fn missing_value(key: &Path) -> syn::Error {
    let first = match &key.leading_colon {
        Some(colon) => colon.spans[0],
        None => key.segments[0].ident.span(),
    };
    syn::Error::new(
        first,
        format!(
            "expected a value for `{}`",
            crate::util::path_to_string(key)
        ),
    )
}

fn macro_delimiter(group: &proc_macro2::Group) -> MacroDelimiter {
    let span = group.delim_span();
    match group.delimiter() {
        Delimiter::Parenthesis => MacroDelimiter::Paren(token::Paren(span)),
        Delimiter::Bracket => MacroDelimiter::Bracket(token::Bracket(span)),
        _ => MacroDelimiter::Brace(token::Brace(span)),
    }
}

/// A literal as an expression, without attributes.
pub(crate) fn expr_lit(lit: Lit) -> Expr {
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
            Ok(((macro_delimiter(&group), group.stream()), rest))
        })?;
        Ok(Meta::List(MetaList {
            path,
            delimiter,
            tokens,
        }))
    } else if input.peek(Token![=]) {
        let eq_token = input.parse()?;
        if input.is_empty() || input.peek(Token![,]) {
            return Err(missing_value(&path));
        }
        Ok(Meta::NameValue(MetaNameValue {
            path,
            eq_token,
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
