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
                    let inner = group.stream().into_iter();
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
/// index names in `spans` (or at the call site). A group takes the span its
/// open record stores in `b`. Malformed records give an internal error.
pub fn rebuild(tokens: &[WireToken], text: &[u8], spans: &[Span]) -> Result<TokenStream, String> {
    // A stack of the streams being filled, one per open group.
    let mut stack: Vec<(Vec<TokenTree>, Delimiter, u32)> = vec![(Vec::new(), Delimiter::None, 0)];
    for t in tokens {
        let tree = match t.kind {
            KIND_IDENT => {
                let name = text_at(text, t.a, t.b)?;
                let span = span_at(spans, t.span)?;
                let valid = !name.is_empty()
                    && name
                        .chars()
                        .next()
                        .is_some_and(|c| c == '_' || unicode_start(c))
                    && name.chars().all(|c| c == '_' || c.is_alphanumeric());
                if !valid {
                    return Err(format!(
                        "quarvel internal error: `{name}` is not an identifier"
                    ));
                }
                Some(TokenTree::Ident(if t.flags & 1 != 0 {
                    Ident::new_raw(name, span)
                } else {
                    Ident::new(name, span)
                }))
            }
            KIND_PUNCT => {
                let ch = char::from_u32(t.a).filter(|c| "=<>!~+-*/%^&|@.,;:#$?'".contains(*c));
                let ch = ch.ok_or("quarvel internal error: bad punctuation")?;
                let spacing = if t.flags & 1 != 0 {
                    Spacing::Joint
                } else {
                    Spacing::Alone
                };
                let mut punct = Punct::new(ch, spacing);
                punct.set_span(span_at(spans, t.span)?);
                Some(TokenTree::Punct(punct))
            }
            KIND_LITERAL => {
                let source = text_at(text, t.a, t.b)?;
                let mut lit: Literal = source
                    .parse()
                    .map_err(|_| format!("quarvel internal error: `{source}` is not a literal"))?;
                lit.set_span(span_at(spans, t.span)?);
                Some(TokenTree::Literal(lit))
            }
            KIND_OPEN => {
                let delim = delimiter_of(t.flags).ok_or("quarvel internal error: bad delimiter")?;
                stack.push((Vec::new(), delim, t.b));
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

fn unicode_start(c: char) -> bool {
    c.is_alphabetic()
}
