//! The error type of quarvel, its accumulator and the suggestion of similar
//! names.
//!
//! An [`Error`] is one problem or a collection of problems. It knows where it
//! came from in two ways: an optional span in the source, and a path of
//! locations (field names, outermost first) that is printed when there is no
//! span. [`Error::write_errors`] turns it into one `compile_error!` per
//! problem, each at its own span.

mod accumulator;
mod did_you_mean;
mod kind;
mod message_text;

use std::fmt;

use proc_macro2::{Span, TokenStream};
use syn::spanned::Spanned;

pub use self::accumulator::Accumulator;
pub use self::did_you_mean::did_you_mean;
use self::kind::{expr_kind_name, lit_kind_name, ErrorKind, ErrorUnknownField};

/// A result whose error is quarvel's [`Error`] unless said otherwise.
pub type Result<T, E = Error> = std::result::Result<T, E>;

/// The one error type of quarvel: what generated code returns and what a
/// macro author builds for problems of their own.
///
/// ```
/// use quarvel::Error;
///
/// let error = Error::missing_field("name").at("inner").at("outer");
/// assert_eq!(error.to_string(), "Missing field `name` at outer/inner");
///
/// let ident: syn::Ident = syn::parse_quote!(verbose);
/// let spanned = Error::custom("not allowed here").with_span(&ident);
/// assert!(spanned.has_span());
/// ```
///
/// An error has one span, the one [`Spanned::span`] gives for the node it
/// was placed at: on a stable compiler the node's first token, so the error
/// of `nmae = "x"` is shown under `nmae`.
///
/// The texts of the kinds, which generated code also uses:
///
/// ```
/// use quarvel::Error;
///
/// let cases = [
///     (Error::custom(format!("`{}` needs `{}`", "a", "b")), "`a` needs `b`"),
///     (Error::duplicate_field("name"), "Duplicate field `name`"),
///     (Error::missing_field("name"), "Missing field `name`"),
///     (Error::unknown_field("nmae"), "Unknown field: `nmae`"),
///     (Error::unsupported_format("list"), "Unexpected meta-item format `list`"),
///     (Error::unexpected_type("bool"), "Unexpected type `bool`"),
///     (Error::unknown_value("yes"), "Unknown literal value `yes`"),
///     (Error::too_few_items(1), "Too few items: Expected at least 1"),
///     (Error::too_many_items(1), "Too many items: Expected no more than 1"),
///     (Error::unsupported_shape("enum"), "Unsupported shape `enum`"),
///     (
///         Error::unsupported_shape_with_expected("enum", "struct with named fields"),
///         "Unsupported shape `enum`. Expected struct with named fields.",
///     ),
/// ];
/// for (error, text) in cases {
///     assert_eq!(error.to_string(), text);
/// }
/// ```
#[derive(Debug, Clone)]
pub struct Error {
    kind: ErrorKind,
    locations: Vec<String>,
    span: Option<Span>,
}

impl Error {
    fn new(kind: ErrorKind) -> Self {
        Error {
            kind,
            locations: Vec::new(),
            span: None,
        }
    }

    /// An error whose text is the display of `message`.
    pub fn custom<T: fmt::Display>(message: T) -> Self {
        Error::new(ErrorKind::Custom(message.to_string()))
    }

    /// "Duplicate field `{name}`".
    pub fn duplicate_field(name: &str) -> Self {
        Error::new(ErrorKind::DuplicateField(name.to_owned()))
    }

    /// [`Error::duplicate_field`] named by the text of a path.
    pub fn duplicate_field_path(path: &syn::Path) -> Self {
        Error::duplicate_field(&crate::util::path_to_string(path))
    }

    /// "Missing field `{name}`".
    pub fn missing_field(name: &str) -> Self {
        Error::new(ErrorKind::MissingField(name.to_owned()))
    }

    /// "Missing value at position {position}: expected `{ty}`": a value of a
    /// tuple struct left out, counting positions from 1.
    ///
    /// ```
    /// let error = quarvel::Error::missing_positional(2, "String");
    /// assert_eq!(error.to_string(), "Missing value at position 2: expected `String`");
    /// ```
    pub fn missing_positional(position: usize, ty: &str) -> Self {
        Error::new(ErrorKind::MissingPositional(position, ty.to_owned()))
    }

    /// "Unknown field: `{name}`", with no suggestion.
    pub fn unknown_field(name: &str) -> Self {
        Error::new(ErrorKind::UnknownField(name.into()))
    }

    /// [`Error::unknown_field`] named by the text of a path.
    pub fn unknown_field_path(path: &syn::Path) -> Self {
        Error::unknown_field(&crate::util::path_to_string(path))
    }

    /// "Unknown field: `{name}`", followed by ". Did you mean `{other}`?" when
    /// one of `alternates` is similar enough (see [`did_you_mean`]).
    ///
    /// ```
    /// let error = quarvel::Error::unknown_field_with_alts("nmae", &["name", "value"]);
    /// assert_eq!(error.to_string(), "Unknown field: `nmae`. Did you mean `name`?");
    /// ```
    pub fn unknown_field_with_alts<'a, T, I>(name: &str, alternates: I) -> Self
    where
        T: AsRef<str> + 'a + ?Sized,
        I: IntoIterator<Item = &'a T>,
    {
        Error::new(ErrorKind::UnknownField(ErrorUnknownField::with_alts(
            name, alternates,
        )))
    }

    /// [`Error::unknown_field_with_alts`] named by the text of a path.
    pub fn unknown_field_path_with_alts<'a, T, I>(path: &syn::Path, alternates: I) -> Self
    where
        T: AsRef<str> + 'a + ?Sized,
        I: IntoIterator<Item = &'a T>,
    {
        Error::unknown_field_with_alts(&crate::util::path_to_string(path), alternates)
    }

    /// "Unexpected meta-item format `{format}`": the item was written in a
    /// form (`word`, `list`, ...) that the value does not accept.
    pub fn unsupported_format(format: &str) -> Self {
        Error::new(ErrorKind::UnexpectedFormat(format.to_owned()))
    }

    /// "Unexpected type `{ty}`": a value of the wrong kind.
    pub fn unexpected_type(ty: &str) -> Self {
        Error::new(ErrorKind::UnexpectedType(ty.to_owned()))
    }

    /// [`Error::unexpected_type`] naming the kind of an expression (`path`,
    /// `call`, ...), at the expression.
    ///
    /// ```
    /// let expr: syn::Expr = syn::parse_quote!(make());
    /// let error = quarvel::Error::unexpected_expr_type(&expr);
    /// assert_eq!(error.to_string(), "Unexpected type `call`");
    /// assert!(error.has_span());
    /// ```
    pub fn unexpected_expr_type(expr: &syn::Expr) -> Self {
        Error::unexpected_type(expr_kind_name(expr)).with_span(expr)
    }

    /// [`Error::unexpected_type`] naming the kind of a literal (`int`,
    /// `string`, ...), at the literal.
    ///
    /// ```
    /// let lit: syn::Lit = syn::parse_quote!(1.5);
    /// assert_eq!(quarvel::Error::unexpected_lit_type(&lit).to_string(), "Unexpected type `float`");
    /// ```
    pub fn unexpected_lit_type(lit: &syn::Lit) -> Self {
        Error::unexpected_type(lit_kind_name(lit)).with_span(lit)
    }

    /// "Unknown literal value `{value}`".
    pub fn unknown_value(value: &str) -> Self {
        Error::new(ErrorKind::UnknownValue(value.to_owned(), None))
    }

    /// "Unknown literal value `{value}`", followed by ". Did you mean
    /// `{other}`?" when one of `alternates` is similar enough, by the rule of
    /// unknown fields (see [`did_you_mean`]).
    ///
    /// ```
    /// let error = quarvel::Error::unknown_value_with_alts("delte", &["get", "delete"]);
    /// assert_eq!(error.to_string(), "Unknown literal value `delte`. Did you mean `delete`?");
    /// let error = quarvel::Error::unknown_value_with_alts("GET", &["get", "delete"]);
    /// assert_eq!(error.to_string(), "Unknown literal value `GET`. Did you mean `get`?");
    /// ```
    pub fn unknown_value_with_alts<'a, T, I>(value: &str, alternates: I) -> Self
    where
        T: AsRef<str> + 'a + ?Sized,
        I: IntoIterator<Item = &'a T>,
    {
        let suggestion = did_you_mean(value, alternates).map(|(_, name)| name);
        Error::new(ErrorKind::UnknownValue(value.to_owned(), suggestion))
    }

    /// [`Error::unknown_value`] of a string literal's value, at the literal.
    pub fn unknown_lit_str_value(lit: &syn::LitStr) -> Self {
        Error::unknown_value(&lit.value()).with_span(lit)
    }

    /// "Too few items: Expected at least {min}".
    pub fn too_few_items(min: usize) -> Self {
        Error::new(ErrorKind::TooFewItems(min))
    }

    /// "Too many items: Expected no more than {max}".
    pub fn too_many_items(max: usize) -> Self {
        Error::new(ErrorKind::TooManyItems(max))
    }

    /// "Unsupported shape `{shape}`".
    pub fn unsupported_shape(shape: &str) -> Self {
        Error::new(ErrorKind::UnsupportedShape {
            observed: shape.to_owned(),
            expected: None,
        })
    }

    /// "Unsupported shape `{shape}`. Expected {expected}."
    pub fn unsupported_shape_with_expected<T: fmt::Display + ?Sized>(
        shape: &str,
        expected: &T,
    ) -> Self {
        Error::new(ErrorKind::UnsupportedShape {
            observed: shape.to_owned(),
            expected: Some(expected.to_string()),
        })
    }

    /// Combines errors, keeping their order. One error comes back as itself.
    ///
    /// ```
    /// use quarvel::Error;
    ///
    /// let error = Error::multiple(vec![Error::missing_field("a"), Error::missing_field("b")]);
    /// assert_eq!(error.len(), 2);
    /// assert_eq!(error.to_string(), "Multiple errors: (Missing field `a`, Missing field `b`)");
    /// ```
    ///
    /// # Panics
    ///
    /// With an empty list: there is no error to report, which is a bug in the
    /// caller.
    pub fn multiple(mut errors: Vec<Error>) -> Self {
        match errors.len() {
            0 => panic!("Can't deal with 0 errors"),
            1 => errors.pop().expect("one error"),
            _ => Error::new(ErrorKind::Multiple(errors)),
        }
    }

    /// A new, empty [`Accumulator`].
    pub fn accumulator() -> Accumulator {
        Accumulator::default()
    }

    /// Gives the error the span of `node` unless it has a span already: the
    /// innermost span set first wins. `node` is anything with a span: a
    /// syntax node or token, a [`Span`] itself, or a value known only as
    /// `T: Spanned`. The span is the one [`Spanned::span`] computes (on a
    /// stable compiler the node's first token; the call site for a node
    /// without tokens).
    ///
    /// ```
    /// use proc_macro2::Span;
    /// use quarvel::Error;
    /// use syn::spanned::Spanned;
    ///
    /// fn reject<T: Spanned>(node: &T) -> Error {
    ///     Error::custom("not here").with_span(node)
    /// }
    ///
    /// let ident: syn::Ident = syn::parse_quote!(name);
    /// assert!(reject(&ident).has_span());
    /// assert!(Error::custom("x").with_span(&ident.span()).has_span());
    /// assert!(Error::custom("x").with_span(&Span::call_site()).has_span());
    /// ```
    ///
    /// On a combined error the span is the combination's own: it is dropped
    /// when the error is split into its leaves, each of which keeps only the
    /// span it has, so a leaf without one is reported at the call site with
    /// its location path in the text.
    pub fn with_span<T: Spanned + ?Sized>(self, node: &T) -> Self {
        self.with_span_at(node.span())
    }

    /// [`Error::with_span`] with a span in hand, such as
    /// [`Flag::span`](crate::util::Flag::span).
    pub fn with_span_at(mut self, span: Span) -> Self {
        if self.span.is_none() {
            self.span = Some(span);
        }
        self
    }

    /// Whether the error has a span of its own.
    pub fn has_span(&self) -> bool {
        self.span.is_some()
    }

    /// The error's own span, if it has one.
    pub fn explicit_span(&self) -> Option<Span> {
        self.span
    }

    /// The error's own span, or the macro's call site when it has none.
    pub fn span(&self) -> Span {
        self.explicit_span().unwrap_or_else(Span::call_site)
    }

    /// Puts `location` in front of the error's location path, so that a
    /// nested path reads outermost first.
    ///
    /// ```
    /// let error = quarvel::Error::unknown_value("x").at("mode").at("options");
    /// assert_eq!(error.to_string(), "Unknown literal value `x` at options/mode");
    /// ```
    pub fn at<T: fmt::Display>(mut self, location: T) -> Self {
        self.locations.insert(0, location.to_string());
        self
    }

    fn prepend_at(mut self, mut outer: Vec<String>) -> Self {
        if !outer.is_empty() {
            outer.append(&mut self.locations);
            self.locations = outer;
        }
        self
    }

    /// Lets the suggestion of every unknown-field error inside also consider
    /// `names`, the fields beside a flattened one. A better-scoring name
    /// replaces the current suggestion; other kinds are left unchanged.
    ///
    /// ```
    /// let error = quarvel::Error::unknown_field_with_alts("verbos", &["depth"])
    ///     .add_sibling_alts_for_unknown_field(&["verbose"]);
    /// assert_eq!(error.to_string(), "Unknown field: `verbos`. Did you mean `verbose`?");
    /// ```
    pub fn add_sibling_alts_for_unknown_field<'a, T, I>(mut self, names: I) -> Self
    where
        T: AsRef<str> + 'a + ?Sized,
        I: IntoIterator<Item = &'a T>,
    {
        let names: Vec<&str> = names.into_iter().map(AsRef::as_ref).collect();
        self.add_alts(&names);
        self
    }

    fn add_alts(&mut self, names: &[&str]) {
        match &mut self.kind {
            ErrorKind::UnknownField(field) => field.add_alts(names),
            ErrorKind::Multiple(children) => {
                for child in children {
                    child.add_alts(names);
                }
            }
            _ => {}
        }
    }

    /// The number of problems inside: 1, or for a combined error the sum of
    /// its parts.
    #[allow(clippy::len_without_is_empty)] // an error is never empty
    pub fn len(&self) -> usize {
        match &self.kind {
            ErrorKind::Multiple(children) => children.iter().map(Error::len).sum(),
            _ => 1,
        }
    }

    /// One leaf, or a combined error of leaves only, each carrying its full
    /// location path.
    ///
    /// ```
    /// use quarvel::Error;
    ///
    /// let inner = Error::multiple(vec![Error::missing_field("a"), Error::missing_field("b")]);
    /// let error = Error::multiple(vec![inner.at("inner"), Error::missing_field("c")]).flatten();
    /// let texts: Vec<String> = error.into_iter().map(|e| e.to_string()).collect();
    /// assert_eq!(texts, ["Missing field `a` at inner", "Missing field `b` at inner", "Missing field `c`"]);
    /// ```
    pub fn flatten(self) -> Self {
        Error::multiple(self.into_vec())
    }

    /// The leaves in order. A combined error's locations go in front of each
    /// child's; its own span is dropped, and each leaf keeps only its own.
    fn into_vec(self) -> Vec<Error> {
        match self.kind {
            ErrorKind::Multiple(children) => children
                .into_iter()
                .flat_map(|child| child.prepend_at(self.locations.clone()).into_vec())
                .collect(),
            kind => vec![Error { kind, ..self }],
        }
    }

    /// Renders the error as compile errors: one `::core::compile_error!` per
    /// leaf, in order, each at the leaf's span. Usable as a function path:
    ///
    /// ```
    /// fn expand(input: &syn::DeriveInput) -> quarvel::Result<proc_macro2::TokenStream> {
    ///     Err(quarvel::Error::custom("not yet").with_span(&input.ident))
    /// }
    ///
    /// let input: syn::DeriveInput = syn::parse_quote!(struct S;);
    /// let tokens = expand(&input).unwrap_or_else(quarvel::Error::write_errors);
    /// assert!(tokens.to_string().contains("compile_error"));
    /// ```
    pub fn write_errors(self) -> TokenStream {
        syn::Error::from(self).to_compile_error()
    }

    fn to_syn_leaf(&self) -> syn::Error {
        match self.span {
            Some(span) => syn::Error::new(span, self.kind.to_string()),
            None => syn::Error::new(Span::call_site(), self.to_string()),
        }
    }
}

/// The values of all successes, in order, or the errors of all failures.
pub(crate) fn gather<T, C: FromIterator<T>>(
    results: impl IntoIterator<Item = Result<T>>,
) -> Result<C> {
    let mut errors = Error::accumulator();
    let values = results
        .into_iter()
        .filter_map(|r| errors.handle(r))
        .collect();
    errors.finish_with(values)
}

impl fmt::Display for Error {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        self.kind.fmt(f)?;
        if !self.locations.is_empty() {
            write!(f, " at {}", self.locations.join("/"))?;
        }
        Ok(())
    }
}

impl std::error::Error for Error {}

/// A syn error becomes one custom error per message, each at the span syn
/// gives for it ([`syn::Error::span`]).
impl From<syn::Error> for Error {
    fn from(error: syn::Error) -> Self {
        Error::multiple(
            error
                .into_iter()
                .map(|message| {
                    let span = message.span();
                    Error::custom(message).with_span_at(span)
                })
                .collect(),
        )
    }
}

/// One syn error holding every leaf in order. A leaf with a span carries its
/// kind's text alone; a leaf without one is placed at the call site with its
/// locations in the text.
impl From<Error> for syn::Error {
    fn from(error: Error) -> Self {
        let mut leaves = error.into_vec().into_iter();
        let mut combined = leaves
            .next()
            .expect("quarvel::Error can never be empty")
            .to_syn_leaf();
        for leaf in leaves {
            combined.combine(leaf.to_syn_leaf());
        }
        combined
    }
}

impl IntoIterator for Error {
    type Item = Error;
    type IntoIter = IntoIter;

    /// The children of a combined error as stored (its own locations are not
    /// applied and nested combinations are not expanded), or the error itself.
    fn into_iter(self) -> IntoIter {
        match self.kind {
            ErrorKind::Multiple(children) => IntoIter(children.into_iter()),
            _ => IntoIter(vec![self].into_iter()),
        }
    }
}

/// The iterator over an [`Error`]'s direct parts.
#[derive(Debug)]
pub struct IntoIter(std::vec::IntoIter<Error>);

impl Iterator for IntoIter {
    type Item = Error;

    fn next(&mut self) -> Option<Error> {
        self.0.next()
    }

    fn size_hint(&self) -> (usize, Option<usize>) {
        self.0.size_hint()
    }
}
