//! `#[derive(Spans)]`, a derive macro written the way macro crates write
//! theirs: options read with quarvel's derives, and errors of its own placed
//! with `with_span` on spans, nodes and values known only as `T: Spanned`.
//! `quarvel_tests/tests/ui` compiles crates that use it and snapshots where
//! rustc shows each error.

use proc_macro::TokenStream;
use proc_macro2::Span;
use quarvel::util::Flag;
use quarvel::{Error, FromDeriveInput, FromMeta};
use syn::spanned::Spanned;

/// `inner(path = "...", validation_error = "...")`.
#[derive(FromMeta)]
#[allow(dead_code)]
struct Inner {
    path: String,
    validation_error: String,
}

#[derive(FromDeriveInput)]
#[quarvel(attributes(my))]
#[allow(dead_code)]
struct Options {
    ident: syn::Ident,
    generics: syn::Generics,
    name: Option<String>,
    inner: Option<Inner>,
    /// An error of the macro's own at the item's name, given as a span.
    at_ident: Flag,
    /// An error of the macro's own at the call site.
    at_call_site: Flag,
    /// An author's message longer than any cut would leave whole.
    long_message: Flag,
}

/// The author's text of `long_message`: 111 characters, never cut.
const LONG: &str = "a value such as `#[my(name = \"...\")]`, a path such as `crate::module::function` or a list of paths `(a, b, c)`";

/// Refuses any node, known here only by its span.
fn reject<T: Spanned>(node: &T, why: &str) -> Error {
    Error::custom(why).with_span(node)
}

fn expand(input: &syn::DeriveInput) -> quarvel::Result<()> {
    let options = Options::from_derive_input(input)?;
    let mut errors = Error::accumulator();
    if let Some(param) = options.generics.params.first() {
        errors.push(reject(param, "generic parameters are not supported"));
    }
    if options.at_ident.is_present() {
        errors.push(Error::custom("placed at the name").with_span(&options.ident.span()));
    }
    if options.at_call_site.is_present() {
        errors.push(Error::custom("placed at the call site").with_span(&Span::call_site()));
    }
    if options.long_message.is_present() {
        errors.push(Error::unsupported_format(LONG).with_span(&options.ident));
    }
    errors.finish()
}

#[proc_macro_derive(Spans, attributes(my))]
pub fn derive_spans(input: TokenStream) -> TokenStream {
    let input = syn::parse_macro_input!(input as syn::DeriveInput);
    match expand(&input) {
        Ok(()) => TokenStream::new(),
        Err(errors) => errors.write_errors().into(),
    }
}
