//! `#[derive(Describe)]`, a macro crate that has no syn dependency of its
//! own: it parses its input with the syn of quarvel's facade, so the same
//! source builds on either line of quarvel, and the code the derives
//! generate needs no `syn` in the macro crate.
//!
//! The derived type gets `fn describe() -> &'static str`, a line per field
//! and per type parameter: `name: label` for fields (the label defaults to
//! the field's name, `#[describe(skip)]` leaves a field out) and
//! `T = Default` for parameters with a default, after the title of
//! `#[header(title = "...")]`.

use proc_macro::TokenStream;
use quarvel::export::syn::{parse_macro_input, DeriveInput, Ident, Type};
use quarvel::{
    ast, util::Flag, FromAttributes, FromDeriveInput, FromField, FromMeta, FromTypeParam,
};
use quote::{quote, ToTokens};

#[derive(FromMeta, Default)]
struct Label {
    text: String,
    #[quarvel(default)]
    upper: bool,
}

#[derive(FromField)]
#[quarvel(attributes(describe))]
struct DescribeField {
    ident: Option<Ident>,
    label: Option<Label>,
    skip: Flag,
}

#[derive(FromTypeParam)]
#[quarvel(attributes(describe))]
struct DescribeParam {
    ident: Ident,
    default: Option<Type>,
}

#[derive(FromDeriveInput)]
#[quarvel(attributes(describe), supports(struct_named))]
struct Describe {
    ident: Ident,
    data: ast::Data<(), DescribeField>,
}

/// A second attribute of the container, read as a plain attribute list.
#[derive(FromAttributes)]
#[quarvel(attributes(header))]
struct Header {
    title: Option<String>,
}

#[proc_macro_derive(Describe, attributes(describe, header))]
pub fn derive_describe(input: TokenStream) -> TokenStream {
    let input = parse_macro_input!(input as DeriveInput);
    let mut errors = quarvel::Error::accumulator();
    let options = errors.handle(Describe::from_derive_input(&input));
    let header = errors.handle(Header::from_attributes(&input.attrs));
    let params: Vec<_> = input
        .generics
        .type_params()
        .filter_map(|param| errors.handle(DescribeParam::from_type_param(param)))
        .collect();
    if let Err(errors) = errors.finish() {
        return errors.write_errors().into();
    }
    let (Some(options), Some(header)) = (options, header) else {
        unreachable!("a failed read left an error")
    };
    let mut lines = Vec::new();
    if let Some(title) = header.title {
        lines.push(title);
    }
    for field in options.data.take_struct().expect("named fields").fields {
        if field.skip.is_present() {
            continue;
        }
        let name = field.ident.expect("named field").to_string();
        let label = field.label.unwrap_or(Label {
            text: name.clone(),
            upper: false,
        });
        let text = if label.upper {
            label.text.to_uppercase()
        } else {
            label.text
        };
        lines.push(format!("{name}: {text}"));
    }
    for param in &params {
        if let Some(default) = &param.default {
            lines.push(format!("{} = {}", param.ident, default.to_token_stream()));
        }
    }
    let text = lines.join("\n");
    let ident = &options.ident;
    let (impl_generics, type_generics, where_clause) = input.generics.split_for_impl();
    quote! {
        impl #impl_generics #ident #type_generics #where_clause {
            fn describe() -> &'static str { #text }
        }
    }
    .into()
}
