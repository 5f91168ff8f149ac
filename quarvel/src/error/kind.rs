//! The kinds of [`Error`](super::Error) and their display texts.

use std::fmt;

use super::did_you_mean::did_you_mean;
use super::message_text::{Escaped, Quoted, Whole};
use super::Error;

/// What went wrong. Each kind has a fixed display text; the texts are part of
/// the interface and match those the derives report for their own options.
#[derive(Debug, Clone)]
pub(crate) enum ErrorKind {
    Custom(String),
    DuplicateField(String),
    MissingField(String),
    /// A tuple struct's value at a position (from 1), and its type's text.
    MissingPositional(usize, String),
    UnsupportedShape {
        observed: String,
        expected: Option<String>,
    },
    UnknownField(ErrorUnknownField),
    UnexpectedFormat(String),
    UnexpectedType(String),
    /// The value, and the most similar known value when one is close enough.
    UnknownValue(String, Option<String>),
    TooFewItems(usize),
    TooManyItems(usize),
    Multiple(Vec<Error>),
}

impl fmt::Display for ErrorKind {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        // Names and values the macro's user wrote are `Quoted` (cut when
        // very long); the author's texts are never cut.
        match self {
            // The author's own message: its lines stay.
            ErrorKind::Custom(message) => Escaped(message).fmt(f),
            ErrorKind::DuplicateField(name) => write!(f, "Duplicate field `{}`", Quoted(name)),
            // The author's field name.
            ErrorKind::MissingField(name) => write!(f, "Missing field `{}`", Whole(name)),
            // The author's type.
            ErrorKind::MissingPositional(position, ty) => write!(
                f,
                "Missing value at position {}: expected `{}`",
                position,
                Whole(ty)
            ),
            ErrorKind::UnsupportedShape { observed, expected } => {
                write!(f, "Unsupported shape `{}`", Whole(observed))?;
                if let Some(expected) = expected {
                    write!(f, ". Expected {}.", expected)?;
                }
                Ok(())
            }
            ErrorKind::UnknownField(field) => field.fmt(f),
            ErrorKind::UnexpectedFormat(format) => {
                write!(f, "Unexpected meta-item format `{}`", Whole(format))
            }
            ErrorKind::UnexpectedType(ty) => write!(f, "Unexpected type `{}`", Whole(ty)),
            ErrorKind::UnknownValue(value, suggestion) => {
                write!(f, "Unknown literal value `{}`", Quoted(value))?;
                if let Some(suggestion) = suggestion {
                    // A value the author declared.
                    write!(f, ". Did you mean `{}`?", Whole(suggestion))?;
                }
                Ok(())
            }
            ErrorKind::TooFewItems(min) => write!(f, "Too few items: Expected at least {}", min),
            ErrorKind::TooManyItems(max) => {
                write!(f, "Too many items: Expected no more than {}", max)
            }
            ErrorKind::Multiple(children) => {
                if let [only] = children.as_slice() {
                    return only.fmt(f);
                }
                f.write_str("Multiple errors: (")?;
                for (i, child) in children.iter().enumerate() {
                    if i > 0 {
                        f.write_str(", ")?;
                    }
                    child.fmt(f)?;
                }
                f.write_str(")")
            }
        }
    }
}

/// An unknown field name, with the most similar known name when one is close
/// enough. The score is kept so that a later, better candidate can replace it.
#[derive(Debug, Clone)]
pub(crate) struct ErrorUnknownField {
    pub(crate) name: String,
    pub(crate) did_you_mean: Option<(f64, String)>,
}

impl ErrorUnknownField {
    pub(crate) fn new(name: String, did_you_mean: Option<(f64, String)>) -> Self {
        ErrorUnknownField { name, did_you_mean }
    }

    pub(crate) fn with_alts<'a, T, I>(name: &str, alternates: I) -> Self
    where
        T: AsRef<str> + 'a + ?Sized,
        I: IntoIterator<Item = &'a T>,
    {
        ErrorUnknownField::new(name.to_owned(), did_you_mean(name, alternates))
    }

    /// Replaces the suggestion when one of `alternates` scores strictly
    /// higher than the current one.
    pub(crate) fn add_alts<'a, T, I>(&mut self, alternates: I)
    where
        T: AsRef<str> + 'a + ?Sized,
        I: IntoIterator<Item = &'a T>,
    {
        if let Some(candidate) = did_you_mean(&self.name, alternates) {
            let better = match &self.did_you_mean {
                Some((score, _)) => candidate.0 > *score,
                None => true,
            };
            if better {
                self.did_you_mean = Some(candidate);
            }
        }
    }
}

impl From<&str> for ErrorUnknownField {
    fn from(name: &str) -> Self {
        ErrorUnknownField::new(name.to_owned(), None)
    }
}

impl fmt::Display for ErrorUnknownField {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "Unknown field: `{}`", Quoted(&self.name))?;
        if let Some((_, suggestion)) = &self.did_you_mean {
            // A name the author declared.
            write!(f, ". Did you mean `{}`?", Whole(suggestion))?;
        }
        Ok(())
    }
}

/// The name of an expression's kind, as unexpected-type errors write it.
pub(crate) fn expr_kind_name(expr: &syn::Expr) -> &'static str {
    use syn::Expr;
    match expr {
        Expr::Array(_) => "array",
        Expr::Assign(_) => "assign",
        Expr::Async(_) => "async",
        Expr::Await(_) => "await",
        Expr::Binary(_) => "binary",
        Expr::Block(_) => "block",
        Expr::Break(_) => "break",
        Expr::Call(_) => "call",
        Expr::Cast(_) => "cast",
        Expr::Closure(_) => "closure",
        Expr::Const(_) => "const",
        Expr::Continue(_) => "continue",
        Expr::Field(_) => "field",
        Expr::ForLoop(_) => "for_loop",
        Expr::Group(_) => "group",
        Expr::If(_) => "if",
        Expr::Index(_) => "index",
        Expr::Infer(_) => "infer",
        Expr::Let(_) => "let",
        Expr::Lit(_) => "lit",
        Expr::Loop(_) => "loop",
        Expr::Macro(_) => "macro",
        Expr::Match(_) => "match",
        Expr::MethodCall(_) => "method_call",
        Expr::Paren(_) => "paren",
        Expr::Path(_) => "path",
        Expr::Range(_) => "range",
        Expr::Reference(_) => "reference",
        Expr::Repeat(_) => "repeat",
        Expr::Return(_) => "return",
        Expr::Struct(_) => "struct",
        Expr::Try(_) => "try",
        Expr::TryBlock(_) => "try_block",
        Expr::Tuple(_) => "tuple",
        Expr::Unary(_) => "unary",
        Expr::Unsafe(_) => "unsafe",
        Expr::Verbatim(_) => "verbatim",
        Expr::While(_) => "while",
        Expr::Yield(_) => "yield",
        // The raw address-of operator and kinds added to syn later.
        _ => "unknown",
    }
}

/// The name of a literal's kind, as unexpected-type errors write it.
pub(crate) fn lit_kind_name(lit: &syn::Lit) -> &'static str {
    use syn::Lit;
    match lit {
        Lit::Str(_) => "string",
        Lit::ByteStr(_) => "byte string",
        Lit::Byte(_) => "byte",
        Lit::Char(_) => "char",
        Lit::Int(_) => "int",
        Lit::Float(_) => "float",
        Lit::Bool(_) => "bool",
        Lit::Verbatim(_) => "verbatim",
        // C-string literals and kinds added to syn later.
        _ => "unknown",
    }
}
