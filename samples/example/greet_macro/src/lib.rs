//! `#[derive(Greet)]` writes a `greet()` function for a type, configured by
//! `#[greet(...)]`:
//!
//! ```ignore
//! #[derive(Greet)]
//! #[greet(to = "Ada", to = "Grace", style(polite(title = "Dr")), times = 2)]
//! struct Welcome;
//! ```
//!
//! The options are plain Rust types with `#[derive(FromMeta)]`; quarvel reads
//! them out of the attribute and reports every mistake at its place.

use proc_macro::TokenStream;
use quarvel::ast::NestedMeta;
use quarvel::FromMeta;
use quote::quote;
use syn::{parse_macro_input, DeriveInput};

/// How a greeting is written.
#[derive(Debug, Default, FromMeta)]
enum Style {
    /// `style = "plain"` or `style(plain)`
    #[default]
    Plain,
    /// `style = "loud"`
    Loud,
    /// `style(polite(title = "Dr"))`
    Polite { title: String },
}

fn hello() -> String {
    "Hello".to_owned()
}

/// The options of `#[greet(...)]`.
#[derive(Debug, FromMeta)]
struct GreetOptions {
    /// `greeting = "Hi"`; "Hello" when absent.
    #[quarvel(default = "hello")]
    greeting: String,
    /// `to = "name"`, as often as there are people to greet.
    #[quarvel(multiple, rename = "to")]
    names: Vec<String>,
    /// `times = 2`; once when absent.
    #[quarvel(default = "one")]
    times: u8,
    #[quarvel(default)]
    style: Style,
}

fn one() -> u8 {
    1
}

/// The items of every `#[greet(...)]` on the type, read as one list: a key
/// given in two of them is a duplicate like any other.
fn read_options(attrs: &[syn::Attribute]) -> quarvel::Result<GreetOptions> {
    let mut items = Vec::new();
    for attr in attrs.iter().filter(|a| a.path().is_ident("greet")) {
        let list = quarvel::util::parse_attribute_to_meta_list(attr)?;
        items.extend(NestedMeta::parse_meta_list(list.tokens)?);
    }
    GreetOptions::from_list(&items)
}

#[proc_macro_derive(Greet, attributes(greet))]
pub fn derive_greet(input: TokenStream) -> TokenStream {
    let input = parse_macro_input!(input as DeriveInput);
    let options = match read_options(&input.attrs) {
        Ok(options) => options,
        // Every problem, each at its own span.
        Err(errors) => return errors.write_errors().into(),
    };

    let lines: Vec<String> = options
        .names
        .iter()
        .map(|name| {
            let line = match &options.style {
                Style::Plain => format!("{}, {}.", options.greeting, name),
                Style::Loud => format!("{}, {}!", options.greeting, name).to_uppercase(),
                Style::Polite { title } => format!("{}, {} {}.", options.greeting, title, name),
            };
            vec![line; options.times as usize].join(" ")
        })
        .collect();
    let ident = &input.ident;
    let (impl_generics, ty_generics, where_clause) = input.generics.split_for_impl();
    quote! {
        impl #impl_generics #ident #ty_generics #where_clause {
            /// The greetings configured by `#[greet(...)]`, one line per name.
            pub fn greet() -> &'static [&'static str] {
                &[#(#lines),*]
            }
        }
    }
    .into()
}
