//! A bound on how deep a meta list or an option value nests, checked before
//! syn's recursive parsers or this crate's own list reading see it.
//!
//! syn parses nested types and expressions by recursion, and an options type
//! that contains itself (`node(child(child(..)))`) is read by recursion too.
//! Inside a procedural macro that recursion runs on rustc's stack, so input
//! nested deep enough would crash the compiler. The check walks the tokens
//! without recursion and refuses anything deeper than [`MAX_NESTING`] with
//! "nesting too deep" at the token that crosses the limit, or, when most of
//! the depth is the links of one flat chain (`1 + 1 + ..`, `x.f().f()..`,
//! `x[0][0]..`, `f(0)(0)..`, `x??..`), with "expression too long" and the
//! count of links it may have.

use proc_macro2::{Delimiter, Spacing, Span, TokenStream, TokenTree};

/// The deepest nesting accepted. Unoptimised, syn needs about 11 KB of
/// stack per parenthesised expression and 23 to 32 KB per tuple type, and
/// the most, 40 to 53 KB, per reference or generic argument list (`&&T`,
/// `Vec<Vec<..>>`), which therefore count two levels. At the limit the
/// deepest of these takes about 1 MB, half of a 2 MB thread, leaving the
/// other half to the macro's own frames.
pub const MAX_NESTING: usize = 32;

/// What a generic argument list or a prefix operator weighs.
const HEAVY: usize = 2 * LEVEL;

/// The weight of one level. A link of a chain (`a + b`, `x.f()`, `a::b`,
/// `x as T`, and the postfix `x[0]`, `f(0)`, `x?`) weighs one unit: syn reads a chain in a loop, but the node it
/// builds nests one level per link, and cloning, printing or dropping it
/// recurses about 3.7 KB per link.
const LEVEL: usize = 8;

/// The message of the refusal.
pub const NESTING_TOO_DEEP: &str = "nesting too deep";

/// Input refused by the depth check: where it crosses the limit, and what
/// the message says is too deep or too long.
#[derive(Debug)]
pub struct TooDeep {
    pub span: Span,
    pub message: String,
}

/// What one open group holds towards the depth, in units, besides the group
/// itself.
#[derive(Default)]
struct Level {
    /// What the group itself weighs: a level, less the unit of the link
    /// whose node it is, if it follows an operand (`f(..)`, `x[..]`,
    /// `x.f(..)`).
    group: usize,
    /// `<` not yet closed by `>`: generic arguments (a comparison counts
    /// too, an upper bound).
    angles: usize,
    /// Prefix operators since the last operand: `- - x`, `&&T`.
    prefixes: usize,
    /// Since the last `,` or `;`: `=` and closures (an assignment's value and
    /// a closure's body nest to the right) and the links of chains.
    chain: usize,
    /// The links of chains among `chain`, one unit each.
    links: usize,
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
    /// The last token was the `.` of a field or method link.
    dot: bool,
    /// The last token was the name after a `.`, so a `(` after it holds a
    /// method call's arguments, which belong to that link.
    method: bool,
    /// Between the `|`s of a closure's parameters: a `,` there (`|a, b|`)
    /// separates nothing, so the closure it opened still counts.
    in_params: bool,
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

/// The refusal of `trees` where they first nest deeper than
/// [`MAX_NESTING`], if they do. An upper bound of the recursion of syn's parsers and of the nodes
/// they build: each group counts a level, each open generic argument list
/// two, each prefix operator two until an operand ends it, each `=` and
/// each closure one until the next `,` or `;`, and each link of a chain an
/// eighth.
pub fn too_deep_trees(trees: &[TokenTree]) -> Option<TooDeep> {
    if flat_and_shallow(trees) {
        return None;
    }
    let mut walk = Walk::default();
    trees.iter().try_for_each(|tree| walk.tree(tree)).err()
}

/// Whether `trees` hold no group and every element between commas weighs
/// too little to cross the limit even if each punctuation weighed the most
/// a token can:
/// the common flat list, told without looking at any identifier's text.
fn flat_and_shallow(trees: &[TokenTree]) -> bool {
    let mut weight = 0;
    for tree in trees {
        match tree {
            TokenTree::Group(_) => return false,
            // A closure's parameters may hold commas that end no element.
            TokenTree::Punct(p) if p.as_char() == '|' => return false,
            TokenTree::Punct(p) if p.as_char() == ',' => weight = 0,
            TokenTree::Punct(_) => weight += HEAVY,
            // `as` weighs one.
            TokenTree::Ident(_) => weight += 1,
            TokenTree::Literal(_) => {}
        }
        if weight > MAX_NESTING * LEVEL {
            return false;
        }
    }
    true
}

/// [`too_deep_trees`] of a whole stream.
pub fn too_deep(tokens: TokenStream) -> Option<TooDeep> {
    too_deep_trees(&tokens.into_iter().collect::<Vec<_>>())
}

/// The state of the walk: the level of each open group, innermost last, and
/// `depth`, the sum of the open groups and of every level's total.
struct Walk {
    levels: Vec<Level>,
    depth: usize,
}

impl Default for Walk {
    fn default() -> Self {
        Walk {
            levels: vec![Level::default()],
            depth: 0,
        }
    }
}

impl Walk {
    fn add(&mut self, weight: usize, span: Span) -> Result<(), TooDeep> {
        self.depth += weight;
        if self.depth <= MAX_NESTING * LEVEL {
            return Ok(());
        }
        // A chain whose links weigh more than all the nesting around them is
        // too long rather than too deep: it was refused at its last link.
        let links: usize = self.levels.iter().map(|level| level.links).sum();
        let message = if links > self.depth - links {
            // The last link, whose operator or group crossed, is refused.
            let accepted = links - 1;
            format!("expression too long: more than {accepted} operators in a chain")
        } else {
            NESTING_TOO_DEEP.to_owned()
        };
        Err(TooDeep { span, message })
    }

    /// One tree of the current level, a group with all it holds, by a loop
    /// over a stack of the groups' own streams.
    fn tree(&mut self, tree: &TokenTree) -> Result<(), TooDeep> {
        let TokenTree::Group(group) = tree else {
            return self.token(tree);
        };
        self.open(group)?;
        let mut streams = vec![group.stream().into_iter()];
        while let Some(stream) = streams.last_mut() {
            match stream.next() {
                Some(TokenTree::Group(inner)) => {
                    self.open(&inner)?;
                    streams.push(inner.stream().into_iter());
                }
                Some(other) => self.token(&other)?,
                None => {
                    streams.pop();
                    self.close();
                }
            }
        }
        Ok(())
    }

    fn level(&mut self) -> &mut Level {
        self.levels.last_mut().expect("the outermost level stays")
    }

    fn open(&mut self, group: &proc_macro2::Group) -> Result<(), TooDeep> {
        let was = self.level().step();
        // `x[0]`, `f(0)`: brackets or parentheses right after an operand are
        // an index or a call, a link of the chain, and the call's or index's
        // node is the level its contents nest in: the link and the group
        // weigh a level together. A method call's arguments are the group
        // of the link of its `.`.
        let postfix = was.after_operand
            && match group.delimiter() {
                Delimiter::Bracket | Delimiter::Parenthesis => true,
                Delimiter::Brace | Delimiter::None => false,
            };
        let span = group.span_open();
        let mut weight = LEVEL;
        if postfix {
            weight -= 1;
            if !(was.method && group.delimiter() == Delimiter::Parenthesis) {
                let level = self.level();
                level.chain += 1;
                level.links += 1;
                self.add(1, span)?;
            }
        }
        self.levels.push(Level {
            group: weight,
            ..Level::default()
        });
        self.add(weight, span)
    }

    fn close(&mut self) {
        let inner = self.levels.pop().expect("a group is open");
        self.depth -= inner.group + inner.total();
        // The closed group is an operand.
        self.operand();
    }

    fn operand(&mut self) {
        let level = self.level();
        let prefixes = std::mem::take(&mut level.prefixes);
        level.after_operand = true;
        self.depth -= prefixes;
    }

    /// One token that is not a group.
    fn token(&mut self, tree: &TokenTree) -> Result<(), TooDeep> {
        let was = self.level().step();
        let level = self.level();
        let weight = match tree {
            TokenTree::Group(_) => unreachable!("groups are opened by `tree`"),
            TokenTree::Ident(ident) => {
                let word = ident.to_string();
                if word == "as" {
                    level.chain += 1;
                    level.links += 1;
                    1
                } else {
                    if !was.lifetime && !continues(&word) {
                        self.operand();
                        self.level().method = was.dot;
                    }
                    return Ok(());
                }
            }
            TokenTree::Literal(_) => {
                self.operand();
                return Ok(());
            }
            TokenTree::Punct(punct) => {
                let ch = punct.as_char();
                let joint = punct.spacing() == Spacing::Joint;
                if ch == '>' && was.arrow {
                    return Ok(());
                }
                if ch == '|' && level.in_params {
                    // The `|` that ends the parameters.
                    level.in_params = false;
                    return Ok(());
                }
                match ch {
                    ',' if level.in_params => return Ok(()),
                    ',' | ';' => {
                        let freed = level.prefixes + level.chain;
                        level.prefixes = 0;
                        level.chain = 0;
                        level.links = 0;
                        self.depth -= freed;
                        return Ok(());
                    }
                    '\'' => {
                        level.lifetime = true;
                        return Ok(());
                    }
                    '<' => {
                        level.angles += HEAVY;
                        HEAVY
                    }
                    '>' if level.angles > 0 => {
                        level.angles -= HEAVY;
                        level.after_operand = true;
                        self.depth -= HEAVY;
                        return Ok(());
                    }
                    '=' => {
                        level.arrow = joint;
                        level.in_operator = joint;
                        level.chain += LEVEL;
                        LEVEL
                    }
                    '?' if was.after_operand => {
                        // `x?`: a postfix link, after which the chain still
                        // ends in an operand (`x??`, `x?.f`, `f()?()`).
                        level.after_operand = true;
                        level.chain += 1;
                        level.links += 1;
                        1
                    }
                    _ if was.in_operator => {
                        level.in_operator = joint;
                        return Ok(());
                    }
                    _ if was.after_operand => {
                        // A binary or postfix operator: one link.
                        level.arrow = ch == '-' && joint;
                        level.in_operator = joint;
                        level.dot = ch == '.';
                        level.chain += 1;
                        level.links += 1;
                        1
                    }
                    '|' => {
                        // A closure: its body nests to the right, like an
                        // assignment, whatever its parameters.
                        level.in_params = true;
                        level.chain += LEVEL;
                        LEVEL
                    }
                    '&' | '*' | '-' | '!' => {
                        level.arrow = ch == '-' && joint;
                        level.prefixes += HEAVY;
                        HEAVY
                    }
                    _ => return Ok(()),
                }
            }
        };
        self.add(weight, tree.span())
    }
}

/// What the token before the current one left, taken at each step.
struct Was {
    after_operand: bool,
    in_operator: bool,
    arrow: bool,
    lifetime: bool,
    dot: bool,
    method: bool,
}

impl Level {
    /// Takes the flags that describe the previous token.
    fn step(&mut self) -> Was {
        Was {
            after_operand: std::mem::take(&mut self.after_operand),
            in_operator: std::mem::take(&mut self.in_operator),
            arrow: std::mem::take(&mut self.arrow),
            lifetime: std::mem::take(&mut self.lifetime),
            dot: std::mem::take(&mut self.dot),
            method: std::mem::take(&mut self.method),
        }
    }
}

/// Whether Rust source `text` opens more than [`MAX_NESTING`] groups
/// (`(`, `[`, `{`) one inside another, which [`too_deep`] refuses once the
/// text is lexed. Read in one pass over the bytes, without lexing: the
/// delimiters inside string, character and byte literals (raw ones
/// included) and comments are not counted, a lifetime is no character
/// literal, and a closing delimiter that closes nothing is skipped (the
/// lexer refuses that text anyway).
pub fn groups_too_deep(text: &str) -> bool {
    let bytes = text.as_bytes();
    let ident = |b: u8| b == b'_' || b.is_ascii_alphanumeric() || b >= 0x80;
    let mut depth = 0usize;
    let mut i = 0;
    while i < bytes.len() {
        match bytes[i] {
            b'(' | b'[' | b'{' => {
                depth += 1;
                if depth > MAX_NESTING {
                    return true;
                }
            }
            b')' | b']' | b'}' => depth = depth.saturating_sub(1),
            b'/' if bytes.get(i + 1) == Some(&b'/') => {
                i = bytes[i..]
                    .iter()
                    .position(|&b| b == b'\n')
                    .map_or(bytes.len(), |n| i + n);
            }
            b'/' if bytes.get(i + 1) == Some(&b'*') => {
                // Block comments nest.
                let mut open = 1;
                i += 2;
                while i < bytes.len() && open > 0 {
                    if bytes[i..].starts_with(b"/*") {
                        open += 1;
                        i += 1;
                    } else if bytes[i..].starts_with(b"*/") {
                        open -= 1;
                        i += 1;
                    }
                    i += 1;
                }
                continue;
            }
            b'"' => {
                // `r"..."`, `br#"..."#`, `cr##"..."##`: the hashes before
                // the quote close the string after it.
                let hashes = bytes[..i].iter().rev().take_while(|&&b| b == b'#').count();
                let r = i - hashes;
                let raw = r > 0
                    && bytes[r - 1] == b'r'
                    && match r - 1 {
                        0 => true,
                        p if matches!(bytes[p - 1], b'b' | b'c') => p < 2 || !ident(bytes[p - 2]),
                        p => !ident(bytes[p - 1]),
                    };
                i += 1;
                if raw {
                    while i < bytes.len()
                        && !(bytes[i] == b'"'
                            && bytes
                                .get(i + 1..i + 1 + hashes)
                                .is_some_and(|h| h.iter().all(|&b| b == b'#')))
                    {
                        i += 1;
                    }
                    i += hashes;
                } else {
                    while i < bytes.len() && bytes[i] != b'"' {
                        i += if bytes[i] == b'\\' { 2 } else { 1 };
                    }
                }
            }
            b'\'' => {
                // `'x'`, `'\n'`, `'\''`, `'\u{..}'`: a character literal;
                // `'a` (a lifetime or a label) is skipped as an identifier.
                let rest = &bytes[i + 1..];
                if rest.first() == Some(&b'\\') {
                    i += 3;
                    while i < bytes.len() && bytes[i] != b'\'' {
                        i += 1;
                    }
                } else if let Some(len) = text[i + 1..].chars().next().map(char::len_utf8) {
                    if rest.get(len) == Some(&b'\'') {
                        i += len + 1;
                    }
                }
            }
            _ => {}
        }
        i += 1;
    }
    false
}

/// The contents of a string literal read by `parser`, as
/// [`LitStr::parse_with`] does; text that does not parse is an unknown value
/// at the literal, and text nested too deep is refused before syn reads it.
pub fn parse_lit_str_with<F: syn::parse::Parser>(
    lit: &syn::LitStr,
    parser: F,
) -> crate::Result<F::Output> {
    let text = lit.value();
    // Inside the compiler, lexing the text builds its groups by recursion
    // on rustc's stack: text nested too deep is refused before it is lexed.
    // Text that does not lex fails below, in syn's own reading of it.
    if groups_too_deep(&text) {
        return Err(crate::Error::custom(NESTING_TOO_DEEP).with_span(lit));
    }
    if let Ok(tokens) = text.parse::<TokenStream>() {
        if let Some(refused) = too_deep(tokens) {
            return Err(crate::Error::custom(refused.message).with_span(lit));
        }
    }
    lit.parse_with(parser)
        .map_err(|_| crate::Error::unknown_lit_str_value(lit))
}

/// [`parse_lit_str_with`] for a node that implements `Parse`.
pub fn parse_lit_str<T: syn::parse::Parse>(lit: &syn::LitStr) -> crate::Result<T> {
    parse_lit_str_with(lit, T::parse)
}
