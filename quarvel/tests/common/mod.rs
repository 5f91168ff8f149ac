//! Helpers shared by the integration tests.
#![allow(dead_code)]

use std::collections::HashMap;
use std::path::PathBuf;

use quarvel::Error;

/// One row of a shared case file, by column name.
pub struct Row {
    pub line: usize,
    fields: HashMap<String, String>,
}

impl Row {
    pub fn get(&self, column: &str) -> &str {
        self.fields
            .get(column)
            .unwrap_or_else(|| panic!("line {}: no column `{}`", self.line, column))
    }

    pub fn try_get(&self, column: &str) -> Option<&str> {
        self.fields.get(column).map(String::as_str)
    }
}

/// The rows of `testdata/cases/<name>`. A missing or empty file, or a row
/// whose field count is not the header's, fails the test that reads it, as
/// in the engine's suite: a row cut short or split by a stray tab must not
/// pass as another case.
pub fn cases(name: &str) -> Vec<Row> {
    let path = PathBuf::from(env!("CARGO_MANIFEST_DIR"))
        .join("../testdata/cases")
        .join(name);
    let text =
        std::fs::read_to_string(&path).unwrap_or_else(|e| panic!("{}: {}", path.display(), e));
    rows(&text).unwrap_or_else(|e| panic!("{}:{}", path.display(), e))
}

/// The rows of a case file's text, or where and why it is refused.
pub fn rows(text: &str) -> Result<Vec<Row>, String> {
    let mut header: Option<Vec<String>> = None;
    let mut rows = Vec::new();
    for (i, line) in text.lines().enumerate() {
        if line.is_empty() || line.starts_with('#') {
            continue;
        }
        let fields: Vec<String> = line.split('\t').map(unescape).collect();
        match &header {
            None => header = Some(fields),
            Some(columns) if fields.len() != columns.len() => {
                return Err(format!(
                    "{}: expected {} fields, found {}",
                    i + 1,
                    columns.len(),
                    fields.len()
                ));
            }
            Some(columns) => rows.push(Row {
                line: i + 1,
                fields: columns.iter().cloned().zip(fields).collect(),
            }),
        }
    }
    if rows.is_empty() {
        return Err(" no cases".to_owned());
    }
    Ok(rows)
}

fn unescape(field: &str) -> String {
    let mut out = String::new();
    let mut chars = field.chars();
    while let Some(c) = chars.next() {
        if c != '\\' {
            out.push(c);
            continue;
        }
        match chars.next() {
            Some('t') => out.push('\t'),
            Some('n') => out.push('\n'),
            Some('\\') => out.push('\\'),
            // `\u{HEX}`: the character of that scalar value.
            Some('u') if chars.as_str().starts_with('{') => {
                let rest = chars.as_str();
                let close = rest.find('}').expect("`\\u{` is closed");
                let code = u32::from_str_radix(&rest[1..close], 16).expect("hex digits");
                out.push(char::from_u32(code).expect("a scalar value"));
                chars = rest[close + 1..].chars();
            }
            Some(other) => {
                out.push('\\');
                out.push(other);
            }
            None => out.push('\\'),
        }
    }
    out
}

/// Parses Rust source so that its spans know their place in `source`.
pub fn parse<T: syn::parse::Parse>(source: &str) -> T {
    syn::parse_str(source).unwrap_or_else(|e| panic!("`{}` does not parse: {}", source, e))
}

/// The source text a stable compiler marks for `span`. Outside the compiler
/// proc-macro2 joins spans, so a node's span covers it from first to last
/// token; rustc on a stable toolchain cannot join them and marks the first
/// token tree alone (a whole group when the node starts with one).
pub fn marked(span: proc_macro2::Span) -> Option<String> {
    let text = span.source_text()?;
    let tokens: proc_macro2::TokenStream = text.parse().expect("source text lexes");
    let first = tokens.into_iter().next()?;
    first.span().source_text()
}

/// The source text an error points at, as a stable compiler marks it, or
/// `None` when it has no span.
pub fn pointed(error: &Error) -> Option<String> {
    error
        .explicit_span()
        .map(|span| marked(span).expect("a span from parsed source"))
}

/// The display and the pointed text of a failed result.
pub fn failure<T: std::fmt::Debug>(result: quarvel::Result<T>) -> (String, Option<String>) {
    let error = result.expect_err("expected an error");
    (error.to_string(), pointed(&error))
}
