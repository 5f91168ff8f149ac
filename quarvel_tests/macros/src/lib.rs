//! Three macros written as a macro crate writes them, each reading its
//! options with quarvel:
//!
//! - `#[requires(min = "MIN_LEN", ctx = "max: usize", all = "...")]` on a
//!   function: expressions and parameter lists given in strings;
//! - `#[derive(Builder)]`: `with_` setters, a field marked `#[builder]` with
//!   every option at its default, structs with named fields only;
//! - `#[derive(Names)]` and `#[derive(Shape)]` on an enum: variant options
//!   built by a hand-written `from_ident`, and a body model built by hand;
//! - `#[derive(Stages)]`: options read at every stage (the container, its
//!   generics, each field), so a user's mistakes come from all of them;
//! - `#[derive(Shadow)]`: a copy of a type's shape with some fields left
//!   out, declaring and bounding only the parameters the kept fields use;
//!   its records are spanned, so that a check after reading points at a
//!   whole field, variant or input.

use proc_macro::TokenStream;
use proc_macro2::TokenStream as Tokens;
use quarvel::ast::{Data, Fields, NestedMeta, Style};
use quarvel::usage::{
    self, CollectTypeParams, GenericsExt, IdentRefSet, LifetimeRefSet, Purpose, UsesLifetimes,
};
use quarvel::util::SpannedValue;
use quarvel::{Error, FromDeriveInput, FromField, FromGenerics, FromMeta, FromVariant};
use quote::{format_ident, quote, ToTokens};
use syn::punctuated::Punctuated;
use syn::{
    parse_macro_input, DeriveInput, Expr, FnArg, Ident, ItemFn, Token, Type, WherePredicate,
};

/// The options of `#[requires(...)]`.
#[derive(FromMeta)]
struct Requires {
    /// The least value of the function's first argument: `min = "MIN_LEN"`,
    /// `min = 3`.
    min: Expr,
    /// Parameters the function gains: `ctx = "max: usize, strict: bool"`.
    #[quarvel(default)]
    ctx: Punctuated<FnArg, Token![,]>,
    /// Conditions that must all hold: `all = "value <= max, value % 2 == 0"`.
    #[quarvel(default)]
    all: Punctuated<Expr, Token![,]>,
}

/// `#[requires(...)]` on `fn f(value: T, ...) -> bool`: the function gains
/// the `ctx` parameters and returns false unless `value >= min` and every
/// condition of `all` holds.
#[proc_macro_attribute]
pub fn requires(args: TokenStream, item: TokenStream) -> TokenStream {
    let mut function = parse_macro_input!(item as ItemFn);
    let options = match NestedMeta::parse_meta_list(args.into())
        .map_err(Error::from)
        .and_then(|items| Requires::from_list(&items))
    {
        Ok(options) => options,
        Err(errors) => return errors.write_errors().into(),
    };
    let Some(FnArg::Typed(first)) = function.sig.inputs.first() else {
        return Error::custom("expected a function with an argument")
            .with_span(&function.sig)
            .write_errors()
            .into();
    };
    let value = &first.pat;
    let min = &options.min;
    let all = options.all.iter();
    let body = &function.block;
    function.block = syn::parse_quote!({
        if !(#value >= #min) #(|| !(#all))* {
            return false;
        }
        #body
    });
    function.sig.inputs.extend(options.ctx);
    quote!(#function).into()
}

/// The options of one field of `#[derive(Builder)]`: `#[builder]`,
/// `#[builder(skip)]`, `#[builder(rename = "port")]`, `#[builder(init =
/// "Vec::new()")]`.
#[derive(FromField)]
#[quarvel(attributes(builder))]
struct BuilderField {
    ident: Option<Ident>,
    ty: Type,
    #[quarvel(default)]
    skip: bool,
    #[quarvel(default)]
    rename: Option<Ident>,
    /// The field's value in `new()`; `Default::default()` when absent.
    #[quarvel(default)]
    init: Option<Expr>,
}

/// The options of `#[derive(Builder)]`: `#[builder(bound = "T: Clone")]`.
#[derive(FromDeriveInput)]
#[quarvel(attributes(builder), supports(struct_named))]
struct BuilderInput {
    ident: Ident,
    generics: syn::Generics,
    data: Data<(), BuilderField>,
    /// Predicates added to the impl's where clause.
    #[quarvel(default)]
    bound: Vec<WherePredicate>,
}

/// `#[derive(Builder)]`: `new()` with each field's `init`, and a setter
/// `with_<name>(self, value)` for every field not skipped.
#[proc_macro_derive(Builder, attributes(builder))]
pub fn derive_builder(input: TokenStream) -> TokenStream {
    let input = parse_macro_input!(input as DeriveInput);
    let options = match BuilderInput::from_derive_input(&input) {
        Ok(options) => options,
        Err(errors) => return errors.write_errors().into(),
    };
    let fields = options.data.take_struct().expect("structs only").fields;
    let inits = fields.iter().map(|f| {
        let name = &f.ident;
        match &f.init {
            Some(init) => quote!(#name: #init),
            None => quote!(#name: ::core::default::Default::default()),
        }
    });
    let setters = fields.iter().filter(|f| !f.skip).map(|f| {
        let (name, ty) = (f.ident.as_ref().expect("named"), &f.ty);
        let setter = format_ident!("with_{}", f.rename.as_ref().unwrap_or(name));
        quote! {
            pub fn #setter(mut self, value: #ty) -> Self {
                self.#name = value;
                self
            }
        }
    });
    let ident = &options.ident;
    let mut generics = options.generics.clone();
    generics
        .make_where_clause()
        .predicates
        .extend(options.bound);
    let (impl_generics, type_generics, where_clause) = generics.split_for_impl();
    quote! {
        impl #impl_generics #ident #type_generics #where_clause {
            pub fn new() -> Self {
                #ident { #(#inits,)* }
            }
            #(#setters)*
        }
    }
    .into()
}

/// The options of one variant of `#[derive(Names)]`: `#[names(name =
/// "...")]`. Absent options come from the variant's name.
#[derive(FromVariant)]
#[quarvel(attributes(names), from_ident)]
struct NamedVariant {
    ident: Ident,
    fields: Fields<syn::Field>,
    name: String,
}

impl From<Ident> for NamedVariant {
    fn from(ident: Ident) -> Self {
        NamedVariant {
            name: ident.to_string().to_lowercase(),
            ident,
            // Filled from the variant by the derive.
            fields: Style::Unit.into(),
        }
    }
}

#[derive(FromDeriveInput)]
#[quarvel(supports(enum_any))]
struct NamesInput {
    ident: Ident,
    data: Data<NamedVariant, ()>,
}

/// `#[derive(Names)]` on an enum: `fn name(&self) -> &'static str`, the
/// variant's `#[names(name = "...")]` or its name in lower case.
#[proc_macro_derive(Names, attributes(names))]
pub fn derive_names(input: TokenStream) -> TokenStream {
    let input = parse_macro_input!(input as DeriveInput);
    let options = match NamesInput::from_derive_input(&input) {
        Ok(options) => options,
        Err(errors) => return errors.write_errors().into(),
    };
    let arms = options
        .data
        .take_enum()
        .expect("enums only")
        .into_iter()
        .map(|v| {
            let (ident, name) = (&v.ident, &v.name);
            let pattern = match v.fields.style {
                Style::Unit => quote!(Self::#ident),
                Style::Tuple => quote!(Self::#ident(..)),
                Style::Struct => quote!(Self::#ident { .. }),
            };
            quote!(#pattern => #name)
        });
    let ident = &options.ident;
    quote! {
        impl #ident {
            pub fn name(&self) -> &'static str {
                match self { #(#arms,)* }
            }
        }
    }
    .into()
}

/// `#[derive(Shape)]`: `const SHAPE: &[(&str, &str, usize)]`, the name,
/// style and field count of each variant, or of the struct itself. The body
/// model is built by hand from the owned input.
#[proc_macro_derive(Shape)]
pub fn derive_shape(input: TokenStream) -> TokenStream {
    let input = parse_macro_input!(input as DeriveInput);
    if let syn::Data::Union(union) = &input.data {
        return Error::custom("a union has no shape")
            .with_span(&union.union_token)
            .write_errors()
            .into();
    }
    // Not a union, so an empty body of its shape can be made directly.
    let mut body: Data<(Ident, Fields<Type>), Type> = Data::empty_from(&input.data);
    let ident = input.ident;
    match (input.data, &mut body) {
        (syn::Data::Enum(data), Data::Enum(variants)) => {
            for variant in data.variants {
                let types = variant.fields.iter().map(|f| f.ty.clone()).collect();
                let style: Style = variant.fields.into();
                variants.push((variant.ident, (style, types).into()));
            }
        }
        (syn::Data::Struct(data), Data::Struct(fields)) => {
            fields.fields.extend(data.fields.into_iter().map(|f| f.ty));
        }
        _ => unreachable!("the body was made from the same input"),
    }
    let rows: Vec<Tokens> = match body {
        Data::Enum(variants) => variants
            .iter()
            .map(|(v, f)| row(&v.to_string(), f))
            .collect(),
        Data::Struct(fields) => vec![row(&ident.to_string(), &fields)],
    };
    quote! {
        impl #ident {
            pub const SHAPE: &'static [(&'static str, &'static str, usize)] = &[#(#rows),*];
        }
    }
    .into()
}

fn row(name: &str, fields: &Fields<Type>) -> Tokens {
    let style = match fields.style {
        Style::Unit => "unit",
        Style::Tuple => "tuple",
        Style::Struct => "struct",
    };
    let count = fields.len();
    quote!((#name, #style, #count))
}

/// The options of one field of `#[derive(Stages)]`: `#[stages(level = 3)]`.
#[derive(FromField)]
#[quarvel(attributes(stages))]
struct StageField {
    #[quarvel(default)]
    level: u8,
}

/// The generics of `#[derive(Stages)]`: type parameters only, every other
/// parameter refused where it is written.
struct TypeParamsOnly;

impl FromGenerics for TypeParamsOnly {
    fn from_generics(generics: &syn::Generics) -> quarvel::Result<Self> {
        let mut errors = Error::accumulator();
        for param in &generics.params {
            if !matches!(param, syn::GenericParam::Type(_)) {
                errors.push(Error::custom("only type parameters are supported").with_span(param));
            }
        }
        errors.finish_with(TypeParamsOnly)
    }
}

/// The options of `#[derive(Stages)]`: `#[stages(count = 3)]`.
#[derive(FromDeriveInput)]
#[quarvel(attributes(stages), supports(struct_named))]
struct StagesInput {
    #[allow(dead_code)]
    generics: TypeParamsOnly,
    data: Data<(), StageField>,
    count: u8,
}

/// `#[derive(Stages)]`: `const STAGES: u32`, the container's `count` plus
/// every field's `level`.
#[proc_macro_derive(Stages, attributes(stages))]
pub fn derive_stages(input: TokenStream) -> TokenStream {
    let input = parse_macro_input!(input as DeriveInput);
    let options = match StagesInput::from_derive_input(&input) {
        Ok(options) => options,
        Err(errors) => return errors.write_errors().into(),
    };
    let fields = options.data.take_struct().expect("structs only").fields;
    let total = u32::from(options.count) + fields.iter().map(|f| u32::from(f.level)).sum::<u32>();
    let ident = &input.ident;
    let (impl_generics, type_generics, where_clause) = input.generics.split_for_impl();
    quote! {
        impl #impl_generics #ident #type_generics #where_clause {
            pub const STAGES: u32 = #total;
        }
    }
    .into()
}

/// The options of one field of `#[derive(Shadow)]`: `#[shadow(skip)]`,
/// `#[shadow(keep)]`.
#[derive(FromField)]
#[quarvel(attributes(shadow))]
struct ShadowField {
    ident: Option<Ident>,
    ty: Type,
    #[quarvel(default)]
    skip: SpannedValue<bool>,
    #[quarvel(default)]
    keep: bool,
}
quarvel::uses_type_params!(ShadowField, ty);
quarvel::uses_lifetimes!(ShadowField, ty);

/// The options of one variant of `#[derive(Shadow)]`; a variant cannot be
/// skipped, and saying so is an error at the whole variant.
#[derive(FromVariant)]
#[quarvel(attributes(shadow))]
struct ShadowVariant {
    ident: Ident,
    fields: Fields<SpannedValue<ShadowField>>,
    #[quarvel(default)]
    skip: bool,
}

/// The options of `#[derive(Shadow)]`: `#[shadow(skip_all)]` skips every
/// field not marked `keep`.
#[derive(FromDeriveInput)]
#[quarvel(attributes(shadow))]
struct ShadowInput {
    ident: Ident,
    generics: syn::Generics,
    data: Data<SpannedValue<ShadowVariant>, SpannedValue<ShadowField>>,
    #[quarvel(default)]
    skip_all: bool,
}

/// `#[derive(Shadow)]` on `S`: a type `SShadow` of the same shape with the
/// fields not skipped, declaring only the parameters those fields use, and
/// `S::shadow(&self)`, which clones them into it, bounded by `Clone` on the
/// type parameters the kept fields use.
#[proc_macro_derive(Shadow, attributes(shadow))]
pub fn derive_shadow(input: TokenStream) -> TokenStream {
    let input = parse_macro_input!(input as DeriveInput);
    match shadow(&input) {
        Ok(tokens) => tokens.into(),
        Err(errors) => errors.write_errors().into(),
    }
}

fn shadow(input: &DeriveInput) -> quarvel::Result<Tokens> {
    let mut options = SpannedValue::<ShadowInput>::from_derive_input(input)?;
    let mut errors = Error::accumulator();
    let skip_all = options.skip_all;
    let check = |field: &mut SpannedValue<ShadowField>| {
        let both = *field.skip && field.keep;
        if skip_all && !field.keep {
            field.skip = true.into();
        }
        both.then(|| Error::custom("`skip` and `keep` together").with_span_at(field.skip.span()))
    };
    match &mut options.data {
        Data::Struct(fields) => errors.extend(fields.fields.iter_mut().filter_map(check)),
        Data::Enum(variants) => {
            for variant in variants.iter_mut() {
                if variant.skip {
                    errors.push(
                        Error::custom("a variant cannot be skipped").with_span_at(variant.span()),
                    );
                }
                errors.extend(variant.fields.fields.iter_mut().filter_map(check));
            }
        }
    }
    if let Data::Struct(fields) = &options.data {
        if !fields.is_empty() && fields.iter().all(|f| *f.skip) {
            errors.push(Error::custom("nothing left to shadow").with_span_at(options.span()));
        }
    }
    errors.finish()?;

    let options = options.into_inner();
    let kept: Vec<&ShadowField> = match &options.data {
        Data::Struct(fields) => fields.iter().map(|f| &**f).filter(|f| !*f.skip).collect(),
        Data::Enum(variants) => variants
            .iter()
            .flat_map(|v| v.fields.iter())
            .map(|f| &**f)
            .filter(|f| !*f.skip)
            .collect(),
    };
    let generics = &options.generics;
    // The shadow declares the parameters its fields use, in their order.
    let declare: usage::Options = Purpose::Declare.into();
    let types = generics.declared_type_params();
    let lifetimes = generics.declared_lifetimes();
    let declared_types: IdentRefSet = kept.iter().copied().collect_type_params(&declare, &types);
    let declared_lifetimes: LifetimeRefSet = kept
        .iter()
        .flat_map(|f| f.uses_lifetimes(&declare, &lifetimes))
        .collect();
    let params = generics.params.iter().filter(|p| match p {
        syn::GenericParam::Type(t) => declared_types.contains(&t.ident),
        syn::GenericParam::Lifetime(l) => declared_lifetimes.contains(&l.lifetime),
        syn::GenericParam::Const(_) => true,
    });
    let (params, args): (Vec<Tokens>, Vec<Tokens>) = params
        .map(|p| match p {
            syn::GenericParam::Type(t) => {
                let (ident, bounds) = (&t.ident, &t.bounds);
                (quote!(#ident: #bounds), quote!(#ident))
            }
            syn::GenericParam::Lifetime(l) => {
                let (lifetime, bounds) = (&l.lifetime, &l.bounds);
                (quote!(#lifetime: #bounds), quote!(#lifetime))
            }
            syn::GenericParam::Const(c) => {
                let (ident, ty) = (&c.ident, &c.ty);
                (quote!(const #ident: #ty), quote!(#ident))
            }
        })
        .unzip();
    // The impl bounds the type parameters whose values it clones.
    let bounded = kept.collect_type_params(&Purpose::BoundImpl.into(), &types);
    let bounded = generics
        .type_params()
        .map(|t| &t.ident)
        .filter(|ident| bounded.contains(ident));

    let ident = &options.ident;
    let shadow = format_ident!("{}Shadow", ident);
    let (item, value) = match &options.data {
        Data::Struct(fields) => {
            let (body, init, _) = shadow_body(fields, false);
            let semi = (!fields.is_struct()).then(|| quote!(;));
            (
                quote!(pub struct #shadow<#(#params),*> #body #semi),
                quote!(#shadow #init),
            )
        }
        Data::Enum(variants) => {
            let mut bodies = Vec::new();
            let mut arms = Vec::new();
            for variant in variants {
                let name = &variant.ident;
                let (body, init, pattern) = shadow_body(&variant.fields, true);
                bodies.push(quote!(#name #body));
                arms.push(quote!(#ident::#name #pattern => #shadow::#name #init));
            }
            (
                quote!(pub enum #shadow<#(#params),*> { #(#bodies),* }),
                quote!(match self { #(#arms),* }),
            )
        }
    };
    let (impl_generics, type_generics, where_clause) = generics.split_for_impl();
    let predicates = where_clause.map(|w| &w.predicates);
    Ok(quote! {
        #item
        impl #impl_generics #ident #type_generics
        where
            #(#bounded: ::core::clone::Clone,)*
            #predicates
        {
            pub fn shadow(&self) -> #shadow<#(#args),*> {
                #value
            }
        }
    })
}

/// The body of the shadow, the expression that fills it from the original's
/// fields (`self.a`, or in a match arm the bindings of the pattern), and that
/// pattern: each in the body's shape. A struct's fields are public; a
/// variant's take the enum's visibility.
fn shadow_body(
    fields: &Fields<SpannedValue<ShadowField>>,
    in_match: bool,
) -> (Tokens, Tokens, Tokens) {
    let (mut body, mut init, mut pattern) = (Vec::new(), Vec::new(), Vec::new());
    for (index, field) in fields.iter().enumerate() {
        let ty = &field.ty;
        let binding = match &field.ident {
            Some(ident) => quote!(#ident),
            None if in_match => format_ident!("__{}", index).into_token_stream(),
            None => syn::Index::from(index).into_token_stream(),
        };
        if *field.skip {
            if field.ident.is_none() {
                pattern.push(quote!(_));
            }
            continue;
        }
        let source = if in_match {
            quote!(#binding)
        } else {
            quote!(&self.#binding)
        };
        let value = quote!(::core::clone::Clone::clone(#source));
        let vis = (!in_match).then(|| quote!(pub));
        match &field.ident {
            Some(ident) => {
                body.push(quote!(#vis #ident: #ty));
                init.push(quote!(#ident: #value));
            }
            None => {
                body.push(quote!(#vis #ty));
                init.push(value);
            }
        }
        pattern.push(binding);
    }
    if fields.is_struct() {
        pattern.push(quote!(..));
    }
    let shaped = |items| Fields::new(fields.style, items).into_token_stream();
    (shaped(body), shaped(init), shaped(pattern))
}
