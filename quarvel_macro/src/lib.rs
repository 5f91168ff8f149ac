//! The derives of quarvel. Each entry hands its input to the engine; an
//! abandoned expansion is a panic carrying the engine's message, which rustc
//! reports as a failure of the derive. The entry of derive `FromX` is
//! `derive_from_x`: the trait's name in snake case after `derive_`.

use proc_macro::TokenStream;
use quarvel_core::Derive;

fn run(derive: Derive, input: TokenStream) -> TokenStream {
    match quarvel_core::expand(derive, input.into()) {
        Ok(tokens) => tokens.into(),
        Err(message) => panic!("{}", message),
    }
}

#[proc_macro_derive(FromMeta, attributes(quarvel))]
pub fn derive_from_meta(input: TokenStream) -> TokenStream {
    run(Derive::FromMeta, input)
}

#[proc_macro_derive(FromMetaItem, attributes(quarvel))]
pub fn derive_from_meta_item(input: TokenStream) -> TokenStream {
    run(Derive::FromMetaItem, input)
}

#[proc_macro_derive(FromAttributes, attributes(quarvel))]
pub fn derive_from_attributes(input: TokenStream) -> TokenStream {
    run(Derive::FromAttributes, input)
}

#[proc_macro_derive(FromDeriveInput, attributes(quarvel))]
pub fn derive_from_derive_input(input: TokenStream) -> TokenStream {
    run(Derive::FromDeriveInput, input)
}

#[proc_macro_derive(FromField, attributes(quarvel))]
pub fn derive_from_field(input: TokenStream) -> TokenStream {
    run(Derive::FromField, input)
}

#[proc_macro_derive(FromTypeParam, attributes(quarvel))]
pub fn derive_from_type_param(input: TokenStream) -> TokenStream {
    run(Derive::FromTypeParam, input)
}

#[proc_macro_derive(FromVariant, attributes(quarvel))]
pub fn derive_from_variant(input: TokenStream) -> TokenStream {
    run(Derive::FromVariant, input)
}
