//! `#[derive(Describe)]` gives a type a `describe()` function that returns a
//! text about it: its name, generics, doc comment, fields and variants,
//! configured by `#[describe(...)]` on the type, its fields and its variants.
//!
//! ```ignore
//! /// A point in the plane.
//! #[derive(Describe)]
//! #[describe(style = "long", label(text = "geometry"))]
//! struct Point<T> {
//!     #[describe(rename = "horizontal")]
//!     x: T,
//!     y: T,
//!     #[describe(skip)]
//!     cache: Option<T>,
//! }
//!
//! // [geometry] struct Point<T>: A point in the plane.
//! //   horizontal: T
//! //   y: T
//! println!("{}", Point::<f64>::describe());
//! ```
//!
//! All the reading is done by quarvel. The options are three plain structs:
//! [`DescribeOptions`] for the whole type (`#[derive(FromDeriveInput)]`),
//! [`FieldOptions`] for each field (`#[derive(FromField)]`) and
//! [`VariantOptions`] for each variant (`#[derive(FromVariant)]`), plus two
//! option values read with `#[derive(FromMeta)]`. One call,
//! `DescribeOptions::from_derive_input(&input)`, reads all of them and
//! either gives the filled options or every mistake in the user's code,
//! each at its place, ready for `write_errors()`.

use proc_macro::TokenStream;
use quarvel::ast::{Data, Fields};
use quarvel::{FromDeriveInput, FromField, FromMeta, FromVariant};
use quote::{quote, ToTokens};
use syn::{parse_macro_input, DeriveInput, GenericParam};

/// How much `describe()` says: `style = "short"` (the default) lists the
/// names, `style = "long"` (or `style(long)`) adds the doc comment and the
/// field types.
#[derive(Debug, Default, Clone, Copy, FromMeta)]
enum Style {
    #[default]
    Short,
    Long,
}

/// A tag written in front of the description:
/// `label(text = "geometry")` or `label(text = "geometry", uppercase)`.
#[derive(Debug, FromMeta)]
struct Label {
    /// Required: leaving it out is reported at the `label(...)` item.
    text: String,
    /// A flag: `uppercase` alone means true, absent means false.
    #[quarvel(default)]
    uppercase: bool,
}

/// The options of one field: `#[describe(skip)]`,
/// `#[describe(rename = "name")]`.
///
/// `ident` and `ty` are magic fields: quarvel fills them from the field
/// itself (its name, `None` for a positional field, and its type) instead
/// of reading them from an attribute.
#[derive(Debug, FromField)]
#[quarvel(attributes(describe))]
struct FieldOptions {
    ident: Option<syn::Ident>,
    ty: syn::Type,
    #[quarvel(default)]
    skip: bool,
    rename: Option<String>,
}

/// The options of one variant: the same keys as a field.
///
/// `ident` and `fields` are magic: the variant's name, and its fields read
/// as [`FieldOptions`] (so `#[describe(...)]` on a variant's field works
/// too, and its mistakes are reported like any other). `attrs` receives the
/// variant's doc comment, picked out by `forward_attrs(doc)`.
#[derive(Debug, FromVariant)]
#[quarvel(attributes(describe), forward_attrs(doc))]
struct VariantOptions {
    ident: syn::Ident,
    fields: Fields<FieldOptions>,
    attrs: Vec<syn::Attribute>,
    #[quarvel(default)]
    skip: bool,
    rename: Option<String>,
}

/// The options of the whole type.
///
/// - `attributes(describe)`: the attribute the users of this macro write,
///   `#[describe(...)]`. Several of them on one item act as one list.
/// - `forward_attrs(doc)`: the doc comment is handed over, untouched, in
///   the magic field `attrs`.
/// - `supports(...)`: structs with named fields, unit structs and any enum;
///   anything else (a tuple struct, a union) is refused with an error that
///   says what is accepted.
/// - `ident`, `generics`, `attrs`, `data` are magic fields; `data` holds the
///   body, each variant and field already read with its own options.
#[derive(Debug, FromDeriveInput)]
#[quarvel(
    attributes(describe),
    forward_attrs(doc),
    supports(struct_named, struct_unit, enum_any)
)]
struct DescribeOptions {
    ident: syn::Ident,
    generics: syn::Generics,
    attrs: Vec<syn::Attribute>,
    data: Data<VariantOptions, FieldOptions>,
    /// `style = "long"`; short when absent.
    #[quarvel(default)]
    style: Style,
    /// `label(text = "...")`; no label when absent.
    label: Option<Label>,
    /// `rename = "Name"`: the name shown instead of the type's own.
    rename: Option<String>,
}

#[proc_macro_derive(Describe, attributes(describe))]
pub fn derive_describe(input: TokenStream) -> TokenStream {
    let input = parse_macro_input!(input as DeriveInput);
    match DescribeOptions::from_derive_input(&input) {
        Ok(options) => options.expand().into(),
        // Every problem at once, each at its own span in the user's code.
        Err(errors) => errors.write_errors().into(),
    }
}

impl DescribeOptions {
    /// `impl Type { pub fn describe() -> &'static str { "..." } }`: the text
    /// is built now, at compile time, from the options.
    fn expand(&self) -> proc_macro2::TokenStream {
        let text = self.describe();
        let ident = &self.ident;
        let (impl_generics, ty_generics, where_clause) = self.generics.split_for_impl();
        quote! {
            impl #impl_generics #ident #ty_generics #where_clause {
                /// What `#[derive(Describe)]` made of this type.
                pub fn describe() -> &'static str {
                    #text
                }
            }
        }
    }

    fn describe(&self) -> String {
        let long = matches!(self.style, Style::Long);
        let mut out = String::new();
        if let Some(label) = &self.label {
            let text = if label.uppercase {
                label.text.to_uppercase()
            } else {
                label.text.clone()
            };
            out.push_str(&format!("[{text}] "));
        }
        let kind = if self.data.is_enum() {
            "enum"
        } else {
            "struct"
        };
        let name = self
            .rename
            .clone()
            .unwrap_or_else(|| self.ident.to_string());
        out.push_str(&format!("{kind} {name}{}", generic_names(&self.generics)));
        if long {
            if let Some(doc) = doc_text(&self.attrs) {
                out.push_str(&format!(": {doc}"));
            }
        }
        match &self.data {
            Data::Struct(fields) => out.push_str(&describe_fields(fields, long, "  ")),
            Data::Enum(variants) => {
                for variant in variants.iter().filter(|v| !v.skip) {
                    let name = variant
                        .rename
                        .clone()
                        .unwrap_or_else(|| variant.ident.to_string());
                    out.push_str(&format!("\n  {name}"));
                    if long {
                        if let Some(doc) = doc_text(&variant.attrs) {
                            out.push_str(&format!(" ({doc})"));
                        }
                    }
                    out.push_str(&describe_fields(&variant.fields, long, "    "));
                }
            }
        }
        out
    }
}

/// One line per field that is not skipped; a positional field is shown by
/// its index.
fn describe_fields(fields: &Fields<FieldOptions>, long: bool, indent: &str) -> String {
    let mut out = String::new();
    for (index, field) in fields.iter().enumerate().filter(|(_, f)| !f.skip) {
        let name = field
            .rename
            .clone()
            .or_else(|| field.ident.as_ref().map(ToString::to_string))
            .unwrap_or_else(|| index.to_string());
        if long {
            out.push_str(&format!("\n{indent}{name}: {}", type_text(&field.ty)));
        } else {
            out.push_str(&format!("\n{indent}{name}"));
        }
    }
    out
}

/// `<'a, T, N>`: the names of the type's generic parameters, or nothing.
fn generic_names(generics: &syn::Generics) -> String {
    let names: Vec<String> = generics
        .params
        .iter()
        .map(|param| match param {
            GenericParam::Lifetime(l) => l.lifetime.to_string(),
            GenericParam::Type(t) => t.ident.to_string(),
            GenericParam::Const(c) => c.ident.to_string(),
        })
        .collect();
    if names.is_empty() {
        String::new()
    } else {
        format!("<{}>", names.join(", "))
    }
}

/// The lines of the doc comment, trimmed and joined, from the attributes
/// that `forward_attrs(doc)` handed over.
fn doc_text(attrs: &[syn::Attribute]) -> Option<String> {
    let lines: Vec<String> = attrs
        .iter()
        .filter_map(|attr| match &attr.meta {
            syn::Meta::NameValue(nv) => match &nv.value {
                syn::Expr::Lit(syn::ExprLit {
                    lit: syn::Lit::Str(s),
                    ..
                }) => Some(s.value().trim().to_owned()),
                _ => None,
            },
            _ => None,
        })
        .collect();
    (!lines.is_empty()).then(|| lines.join(" "))
}

/// A type as its source reads, without the token spacing: `Option<T>`.
fn type_text(ty: &syn::Type) -> String {
    let text = ty.to_token_stream().to_string();
    text.replace(" :: ", "::")
        .replace(" < ", "<")
        .replace("< ", "<")
        .replace(" <", "<")
        .replace(" >", ">")
        .replace(" ,", ",")
        .replace("& ", "&")
}
