//! Text that goes into a message safely: nothing a user wrote can cut the
//! message short (a NUL), reorder what a terminal shows (bidirectional
//! controls), or flood it (a 1 MB value). A macro author's own text is
//! escaped the same way but never cut.

use std::fmt::{self, Write};

/// The longest user text quoted in a message, in characters; longer text is
/// cut there and "…" added. Only text far longer than any name or value a
/// person reads is cut.
pub(crate) const MAX_QUOTED: usize = 1024;

/// Text from the macro's user quoted in a message (an unknown field name or
/// value): cut to [`MAX_QUOTED`] characters, with every control character
/// (newlines included) and bidirectional control written as an escape
/// (`\0`, `\t`, `\n`, `\r`, `\u{202e}`).
pub(crate) struct Quoted<'a>(pub(crate) &'a str);

/// A macro author's text quoted in a message (a field name, a format or type
/// name): the escapes of [`Quoted`], never cut.
pub(crate) struct Whole<'a>(pub(crate) &'a str);

/// A whole message: the same escapes, except that newlines and tabs stay,
/// since an author's message may hold lines.
pub(crate) struct Escaped<'a>(pub(crate) &'a str);

impl fmt::Display for Quoted<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write_escaped(f, self.0, false, MAX_QUOTED)
    }
}

impl fmt::Display for Whole<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write_escaped(f, self.0, false, usize::MAX)
    }
}

impl fmt::Display for Escaped<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write_escaped(f, self.0, true, usize::MAX)
    }
}

fn is_bidi_control(c: char) -> bool {
    matches!(c, '\u{061C}' | '\u{200E}' | '\u{200F}' | '\u{202A}'..='\u{202E}' | '\u{2066}'..='\u{2069}')
}

fn write_escaped(
    f: &mut fmt::Formatter<'_>,
    text: &str,
    keep_lines: bool,
    max: usize,
) -> fmt::Result {
    // Most text needs no escape and no cut: written at once.
    if text.len() <= max && !text.chars().any(|c| c.is_control() || is_bidi_control(c)) {
        return f.write_str(text);
    }
    for (i, c) in text.chars().enumerate() {
        if i == max {
            return f.write_char('…');
        }
        match c {
            '\n' | '\t' if keep_lines => f.write_char(c)?,
            '\0' => f.write_str("\\0")?,
            '\t' => f.write_str("\\t")?,
            '\n' => f.write_str("\\n")?,
            '\r' => f.write_str("\\r")?,
            c if c.is_control() || is_bidi_control(c) => write!(f, "\\u{{{:x}}}", c as u32)?,
            c => f.write_char(c)?,
        }
    }
    Ok(())
}
