//! A bound on how deep a meta list or an option value nests, checked before
//! syn's recursive parsers or this crate's own list reading see it.
//!
//! syn parses nested types and expressions by recursion, and an options type
//! that contains itself (`node(child(child(..)))`) is read by recursion too.
//! Inside a procedural macro that recursion runs on rustc's stack, so input
//! nested deep enough would crash the compiler. The check walks the tokens
//! without recursion and refuses anything deeper than [`MAX_NESTING`] with
//! "nesting too deep" at the token that crosses the limit.

use proc_macro2::{Spacing, Span, TokenStream, TokenTree};

/// The deepest nesting accepted. Unoptimised, syn needs up to about 38 KB of
/// stack per level (a generic argument, `Vec<Vec<..>>`; a tuple type or a
/// reference needs about 23 KB, a parenthesised expression 11 KB), so 32
/// levels take at most about 1.2 MB, within a 2 MB thread with room for the
/// macro's own frames.
pub const MAX_NESTING: usize = 32;

/// The weight of one level. A link of a chain (`a + b`, `x.f()`, `a::b`,
/// `x as T`) weighs one unit: syn reads a chain in a loop, but the node it
/// builds nests one level per link, and cloning, printing or dropping it
/// recurses about 3.7 KB per link.
const LEVEL: usize = 8;

/// The message of the refusal.
pub const NESTING_TOO_DEEP: &str = "nesting too deep";

/// What one open group holds towards the depth, in units, besides the group
/// itself.
#[derive(Default)]
struct Level {
    /// `<` not yet closed by `>`: generic arguments (a comparison counts
    /// too, an upper bound).
    angles: usize,
    /// Prefix operators since the last operand: `- - x`, `&&T`, `|| ||`.
    prefixes: usize,
    /// Since the last `,` or `;`: `=` (an assignment nests to the right) and
    /// the links of chains.
    chain: usize,
    /// The last token ended an operand, so an operator after it is binary.
    after_operand: bool,
    /// The last token was a joint punctuation of a binary operator, so a
    /// punctuation after it belongs to the same operator (`&&`, `+=`).
    in_operator: bool,
    /// The last punctuation was joint `-` or `=`, so a `>` after it is part
    /// of `->` or `=>`.
    arrow: bool,
    /// The last token was a `'`, so the identifier after it is a lifetime.
    lifetime: bool,
}

impl Level {
    fn total(&self) -> usize {
        self.angles + self.prefixes + self.chain
    }
}

/// Keywords that continue a type or an expression without ending an
/// operand (`&mut &mut T`, `*const *const T`, `return return x`).
fn continues(ident: &str) -> bool {
    matches!(
        ident,
        "mut"
            | "const"
            | "dyn"
            | "impl"
            | "fn"
            | "for"
            | "unsafe"
            | "extern"
            | "move"
            | "static"
            | "ref"
            | "return"
            | "break"
            | "yield"
            | "let"
            | "async"
            | "box"
            | "in"
    )
}

/// The span where `tokens` first nest deeper than [`MAX_NESTING`], if they
/// do. An upper bound of the recursion of syn's parsers and of the nodes
/// they build: each group counts a level, each open generic argument list
/// one, each prefix operator one until an operand ends it, each `=` one
/// until the next `,` or `;`, and each link of a chain an eighth.
pub fn too_deep(tokens: &TokenStream) -> Option<Span> {
    // The enclosing groups' iterators and levels; `depth` is the sum of the
    // open groups and of every level's total.
    let mut stack: Vec<(proc_macro2::token_stream::IntoIter, Level)> = Vec::new();
    let mut iter = tokens.clone().into_iter();
    let mut level = Level::default();
    let mut depth = 0;
    loop {
        let Some(tree) = iter.next() else {
            let (outer, outer_level) = stack.pop()?;
            depth -= LEVEL + level.total();
            iter = outer;
            level = outer_level;
            // The closed group is an operand.
            depth -= level.prefixes;
            level.prefixes = 0;
            level.after_operand = true;
            continue;
        };
        let was_lifetime = std::mem::take(&mut level.lifetime);
        let was_arrow = std::mem::take(&mut level.arrow);
        let was_operand = std::mem::take(&mut level.after_operand);
        let was_in_operator = std::mem::take(&mut level.in_operator);
        let weight = match &tree {
            TokenTree::Group(group) => {
                depth += LEVEL;
                if depth > MAX_NESTING * LEVEL {
                    return Some(group.span_open());
                }
                let inner = group.stream().into_iter();
                stack.push((
                    std::mem::replace(&mut iter, inner),
                    std::mem::take(&mut level),
                ));
                continue;
            }
            TokenTree::Ident(ident) => {
                let word = ident.to_string();
                if word == "as" {
                    level.chain += 1;
                    1
                } else {
                    if !was_lifetime && !continues(&word) {
                        depth -= level.prefixes;
                        level.prefixes = 0;
                        level.after_operand = true;
                    }
                    continue;
                }
            }
            TokenTree::Literal(_) => {
                depth -= level.prefixes;
                level.prefixes = 0;
                level.after_operand = true;
                continue;
            }
            TokenTree::Punct(punct) => {
                let ch = punct.as_char();
                let joint = punct.spacing() == Spacing::Joint;
                if ch == '>' && was_arrow {
                    continue;
                }
                match ch {
                    ',' | ';' => {
                        depth -= level.prefixes + level.chain;
                        level.prefixes = 0;
                        level.chain = 0;
                        continue;
                    }
                    '\'' => {
                        level.lifetime = true;
                        continue;
                    }
                    '<' => {
                        level.angles += LEVEL;
                        LEVEL
                    }
                    '>' if level.angles > 0 => {
                        level.angles -= LEVEL;
                        depth -= LEVEL;
                        level.after_operand = true;
                        continue;
                    }
                    '=' => {
                        level.arrow = joint;
                        level.in_operator = joint;
                        level.chain += LEVEL;
                        LEVEL
                    }
                    _ if was_in_operator => {
                        level.in_operator = joint;
                        continue;
                    }
                    _ if was_operand => {
                        // A binary or postfix operator: one link.
                        level.arrow = ch == '-' && joint;
                        level.in_operator = joint;
                        level.chain += 1;
                        1
                    }
                    '&' | '*' | '-' | '!' | '|' => {
                        level.arrow = ch == '-' && joint;
                        level.prefixes += LEVEL;
                        LEVEL
                    }
                    _ => continue,
                }
            }
        };
        depth += weight;
        if depth > MAX_NESTING * LEVEL {
            return Some(tree.span());
        }
    }
}

/// [`too_deep`] as a syn error, for the list and value parsers.
pub fn check(tokens: &TokenStream) -> syn::Result<()> {
    match too_deep(tokens) {
        Some(span) => Err(syn::Error::new(span, NESTING_TOO_DEEP)),
        None => Ok(()),
    }
}

/// The contents of a string literal read by `parser`, as
/// [`LitStr::parse_with`] does; text that does not parse is an unknown value
/// at the literal, and text nested too deep is refused before syn reads it.
pub fn parse_lit_str_with<F: syn::parse::Parser>(
    lit: &syn::LitStr,
    parser: F,
) -> crate::Result<F::Output> {
    // Text that does not lex fails below, in syn's own reading of it.
    if let Ok(tokens) = lit.value().parse::<TokenStream>() {
        if too_deep(&tokens).is_some() {
            return Err(crate::Error::custom(NESTING_TOO_DEEP).with_span(lit));
        }
    }
    lit.parse_with(parser)
        .map_err(|_| crate::Error::unknown_lit_str_value(lit))
}

/// [`parse_lit_str_with`] for a node that implements `Parse`.
pub fn parse_lit_str<T: syn::parse::Parse>(lit: &syn::LitStr) -> crate::Result<T> {
    parse_lit_str_with(lit, T::parse)
}
