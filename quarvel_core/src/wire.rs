//! The wire form: token trees as a flat array of 16-byte records, with the
//! text of identifiers and literals in one arena. The layout matches the
//! engine's `Token` record (tokens/token.h).

use proc_macro2::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

pub const KIND_IDENT: u8 = 0;
pub const KIND_PUNCT: u8 = 1;
pub const KIND_LITERAL: u8 = 2;
pub const KIND_OPEN: u8 = 3;
pub const KIND_CLOSE: u8 = 4;

/// Span index of the call site.
pub const CALL_SITE: u32 = u32::MAX;
/// Set on a span index: the token is located at the indexed span but
/// resolves names as at the call site (the engine's
/// `SpanId::call_site_located_at`).
pub const CALL_SITE_HYGIENE: u32 = 1 << 31;

/// One token record.
///
/// - identifier: `a`, `b` = text offset and length; `flags` 1 when raw
/// - punctuation: `a` = the character; `flags` 1 when joint
/// - literal: `a`, `b` = its exact source text
/// - open: `flags` = delimiter; `a` = index of the close record; `b` = span
///   of the whole group; `span` = the opening delimiter
/// - close: `flags` = delimiter; `span` = the closing delimiter
#[repr(C)]
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct WireToken {
    pub kind: u8,
    pub flags: u8,
    pub reserved: u16,
    pub span: u32,
    pub a: u32,
    pub b: u32,
}

/// A flattened token stream with the span table of the call.
#[derive(Default)]
pub struct Wire {
    pub tokens: Vec<WireToken>,
    pub text: Vec<u8>,
    pub spans: Vec<Span>,
    /// The identifiers that cannot be made again from their text, with the
    /// index of their span, in increasing order. rustc hands `$crate` out
    /// of a `macro_rules!` expansion as one identifier that `Ident::new`
    /// refuses; the engine reads it as a path segment like any other and
    /// names it in its output by the same span, and the rebuild puts the
    /// original token back, which also keeps the crate it resolves to.
    pub kept: Vec<(u32, Ident)>,
}

fn delimiter_code(d: Delimiter) -> u8 {
    match d {
        Delimiter::Parenthesis => 0,
        Delimiter::Brace => 1,
        Delimiter::Bracket => 2,
        Delimiter::None => 3,
    }
}

fn delimiter_of(code: u8) -> Option<Delimiter> {
    Some(match code {
        0 => Delimiter::Parenthesis,
        1 => Delimiter::Brace,
        2 => Delimiter::Bracket,
        3 => Delimiter::None,
        _ => return None,
    })
}

impl Wire {
    fn span(&mut self, span: Span) -> u32 {
        self.spans.push(span);
        (self.spans.len() - 1) as u32
    }

    fn text(&mut self, s: &str) -> (u32, u32) {
        let offset = self.text.len() as u32;
        self.text.extend_from_slice(s.as_bytes());
        (offset, s.len() as u32)
    }

    fn push(&mut self, kind: u8, flags: u8, span: u32, a: u32, b: u32) -> usize {
        self.tokens.push(WireToken {
            kind,
            flags,
            reserved: 0,
            span,
            a,
            b,
        });
        self.tokens.len() - 1
    }

    /// Groups are entered with a stack of their token iterators rather
    /// than by recursion: input nested 100,000 deep must reach the engine,
    /// which refuses it with an error, without exhausting the stack first.
    fn add_stream(&mut self, stream: TokenStream) {
        // Per open group: its tokens still to read, its Open record and
        // the span of its closing delimiter.
        let mut open_groups: Vec<(proc_macro2::token_stream::IntoIter, usize, u32)> = Vec::new();
        let mut tokens = stream.into_iter();
        loop {
            let Some(tree) = tokens.next() else {
                let Some((outer, open, close_span)) = open_groups.pop() else {
                    return;
                };
                let delim = self.tokens[open].flags;
                let close = self.push(KIND_CLOSE, delim, close_span, open as u32, 0);
                self.tokens[open].a = close as u32;
                tokens = outer;
                continue;
            };
            match tree {
                TokenTree::Ident(ident) => {
                    let span = self.span(ident.span());
                    let repr = ident.to_string();
                    let (raw, name) = match repr.strip_prefix("r#") {
                        Some(name) => (1, name),
                        None => (0, repr.as_str()),
                    };
                    if !is_identifier(name) {
                        self.kept.push((span, ident));
                    }
                    let (a, b) = self.text(name);
                    self.push(KIND_IDENT, raw, span, a, b);
                }
                TokenTree::Punct(punct) => {
                    let span = self.span(punct.span());
                    let joint = u8::from(punct.spacing() == Spacing::Joint);
                    self.push(KIND_PUNCT, joint, span, punct.as_char() as u32, 0);
                }
                TokenTree::Literal(lit) => {
                    let span = self.span(lit.span());
                    let (a, b) = self.text(&lit.to_string());
                    self.push(KIND_LITERAL, 0, span, a, b);
                }
                TokenTree::Group(group) => {
                    let delim = delimiter_code(group.delimiter());
                    let whole = self.span(group.span());
                    let open_span = self.span(group.span_open());
                    let close_span = self.span(group.span_close());
                    let open = self.push(KIND_OPEN, delim, open_span, 0, whole);
                    // Outside the compiler a group shares its stream; with
                    // the group gone the stream is walked without a copy.
                    let inner = group.stream();
                    drop(group);
                    let inner = inner.into_iter();
                    open_groups.push((std::mem::replace(&mut tokens, inner), open, close_span));
                }
            }
        }
    }
}

/// Flattens a token stream into records, text and the span table.
pub fn flatten(stream: TokenStream) -> Wire {
    let mut wire = Wire::default();
    wire.add_stream(stream);
    wire
}

fn span_at(spans: &[Span], index: u32) -> Result<Span, String> {
    if index == CALL_SITE {
        return Ok(Span::call_site());
    }
    if index & CALL_SITE_HYGIENE != 0 {
        // Shown where the indexed span is, resolved as at the call site.
        let at = span_at(spans, index & !CALL_SITE_HYGIENE)?;
        return Ok(Span::call_site().located_at(at));
    }
    spans
        .get(index as usize)
        .copied()
        .ok_or_else(|| format!("quarvel internal error: span index {index} out of range"))
}

fn text_at(text: &[u8], a: u32, b: u32) -> Result<&str, String> {
    let range = a as usize..a as usize + b as usize;
    let bytes = text
        .get(range)
        .ok_or("quarvel internal error: text range out of bounds")?;
    std::str::from_utf8(bytes).map_err(|_| "quarvel internal error: text is not UTF-8".to_owned())
}

/// Rebuilds a token stream from records, placing each token at the span its
/// index names in the span table of `input`, the flattened input of the
/// call (or at the call site). A group takes the span its open record
/// stores in `b`; an identifier kept from the input is that very token.
/// Malformed records give an internal error.
pub fn rebuild(tokens: &[WireToken], text: &[u8], input: &Wire) -> Result<TokenStream, String> {
    let spans = &input.spans[..];
    // The streams being filled, one per open group: the trees so far, the
    // delimiter and the group's span index.
    let mut stack: Vec<(Vec<TokenTree>, Delimiter, u32)> = vec![(
        Vec::with_capacity(tokens.len().min(1024)),
        Delimiter::None,
        0,
    )];
    for (i, t) in tokens.iter().enumerate() {
        let tree = match t.kind {
            KIND_IDENT => Some(TokenTree::Ident(ident(t, text, input)?)),
            KIND_PUNCT => Some(TokenTree::Punct(punct(t, spans)?)),
            KIND_LITERAL => Some(TokenTree::Literal(literal(t, text, spans)?)),
            KIND_OPEN => {
                let delim = delimiter_of(t.flags).ok_or("quarvel internal error: bad delimiter")?;
                // The group's records bound the number of its trees.
                let inner = (t.a as usize).saturating_sub(i + 1).min(1024);
                stack.push((Vec::with_capacity(inner), delim, t.b));
                None
            }
            KIND_CLOSE => {
                if stack.len() < 2 {
                    return Err("quarvel internal error: unbalanced group".to_owned());
                }
                let (trees, delim, span) = stack.pop().expect("checked above");
                let mut group = Group::new(delim, trees.into_iter().collect());
                group.set_span(span_at(spans, span)?);
                Some(TokenTree::Group(group))
            }
            _ => return Err("quarvel internal error: bad token kind".to_owned()),
        };
        if let Some(tree) = tree {
            stack.last_mut().expect("never empty").0.push(tree);
        }
    }
    if stack.len() != 1 {
        return Err("quarvel internal error: unbalanced group".to_owned());
    }
    Ok(stack.pop().expect("one left").0.into_iter().collect())
}

fn ident(t: &WireToken, text: &[u8], input: &Wire) -> Result<Ident, String> {
    let name = text_at(text, t.a, t.b)?;
    if !is_identifier(name) {
        return kept_ident(t, name, input)
            .ok_or_else(|| format!("quarvel internal error: `{name}` is not an identifier"));
    }
    let span = span_at(&input.spans, t.span)?;
    Ok(if t.flags & 1 != 0 {
        Ident::new_raw(name, span)
    } else {
        Ident::new(name, span)
    })
}

/// The input's own token for an identifier that `Ident::new` refuses, found
/// by the span the record names. The token keeps its span even where the
/// engine asks for the call site's resolution: what `$crate` names is
/// decided by its own span.
fn kept_ident(t: &WireToken, name: &str, input: &Wire) -> Option<Ident> {
    let index = t.span & !CALL_SITE_HYGIENE;
    let at = input.kept.binary_search_by_key(&index, |(i, _)| *i).ok()?;
    let (_, ident) = &input.kept[at];
    (t.flags & 1 == 0 && *ident == name).then(|| ident.clone())
}

fn punct_char(t: &WireToken) -> Option<char> {
    char::from_u32(t.a).filter(|c| "=<>!~+-*/%^&|@.,;:#$?'".contains(*c))
}

fn punct(t: &WireToken, spans: &[Span]) -> Result<Punct, String> {
    let ch = punct_char(t).ok_or("quarvel internal error: bad punctuation")?;
    let spacing = if t.flags & 1 != 0 {
        Spacing::Joint
    } else {
        Spacing::Alone
    };
    let mut punct = Punct::new(ch, spacing);
    punct.set_span(span_at(spans, t.span)?);
    Ok(punct)
}

fn literal(t: &WireToken, text: &[u8], spans: &[Span]) -> Result<Literal, String> {
    let source = text_at(text, t.a, t.b)?;
    let mut lit = match plain_literal(source) {
        Some(lit) => lit,
        None => source
            .parse()
            .map_err(|_| format!("quarvel internal error: `{source}` is not a literal"))?,
    };
    lit.set_span(span_at(spans, t.span)?);
    Ok(lit)
}

/// The literal of `source` built without lexing it, for the two forms most
/// of generated code holds, when the constructor writes the very same text:
/// a string of printable ASCII without escapes (`"name"`), and a decimal
/// integer without suffix (`0`, `42`). Lexing is a call into rustc inside
/// the compiler, and outside it a copy of the text kept for the thread.
fn plain_literal(source: &str) -> Option<Literal> {
    let bytes = source.as_bytes();
    match bytes {
        [b'"', inner @ .., b'"']
            if inner
                .iter()
                .all(|&b| (b' '..=b'~').contains(&b) && b != b'"' && b != b'\\') =>
        {
            Some(Literal::string(&source[1..source.len() - 1]))
        }
        [b'0'] => Some(Literal::u8_unsuffixed(0)),
        [b'1'..=b'9', rest @ ..] if rest.len() < 19 && rest.iter().all(u8::is_ascii_digit) => {
            source.parse().ok().map(Literal::u64_unsuffixed)
        }
        _ => None,
    }
}

/// Whether `name` is an identifier by Rust's rules: `_` or an XID_Start
/// character, then XID_Continue characters (as rustc and proc-macro2 check).
pub fn is_identifier(name: &str) -> bool {
    if name.bytes().all(|b| b.is_ascii_alphanumeric() || b == b'_') {
        return name.bytes().next().is_some_and(|b| !b.is_ascii_digit());
    }
    let mut chars = name.chars();
    chars
        .next()
        .is_some_and(|c| c == '_' || unicode_ident::is_xid_start(c))
        && chars.all(unicode_ident::is_xid_continue)
}
