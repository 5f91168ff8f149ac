//! The five outer derives on structs that use every magic field, fed real
//! syntax nodes: the generated code compiles against the runtime and fills
//! each field.

use quarvel::ast::{Data, Fields};
use quarvel::{FromAttributes, FromDeriveInput, FromField, FromMeta, FromTypeParam, FromVariant};
use syn::parse_quote;

#[derive(Debug, FromField)]
#[quarvel(attributes(my), forward_attrs(doc))]
struct FieldOpts {
    ident: Option<syn::Ident>,
    ty: syn::Type,
    vis: syn::Visibility,
    attrs: Vec<syn::Attribute>,
    #[quarvel(default)]
    skip: bool,
}

#[derive(Debug, FromVariant)]
#[quarvel(attributes(my), supports(unit, newtype))]
struct VariantOpts {
    ident: syn::Ident,
    discriminant: Option<syn::Expr>,
    fields: Fields<FieldOpts>,
    #[quarvel(default)]
    rename: Option<String>,
}

#[derive(Debug, FromMeta)]
struct Nested {
    depth: u8,
}

#[derive(Debug, FromDeriveInput)]
#[quarvel(
    attributes(my, other::my),
    forward_attrs,
    supports(struct_named, enum_any)
)]
struct InputOpts<T> {
    ident: syn::Ident,
    generics: syn::Generics,
    vis: syn::Visibility,
    attrs: Vec<syn::Attribute>,
    data: Data<VariantOpts, FieldOpts>,
    level: T,
    #[quarvel(default)]
    nested: Option<Nested>,
}

#[derive(Debug, FromTypeParam)]
#[quarvel(attributes(my))]
struct ParamOpts {
    ident: syn::Ident,
    bounds: Vec<syn::TypeParamBound>,
    default: Option<syn::Type>,
    #[quarvel(default)]
    hidden: bool,
}

#[derive(Debug, FromAttributes)]
#[quarvel(attributes(my))]
struct AttrOpts {
    level: u8,
    #[quarvel(multiple)]
    tag: Vec<String>,
}

#[test]
fn derive_input_fills_every_magic_field() {
    let input: syn::DeriveInput = parse_quote! {
        /// Docs.
        #[my(level = 3)]
        #[other::my(nested(depth = 2))]
        pub struct S<'a> {
            #[my(skip)]
            pub a: &'a u8,
            b: u8,
        }
    };
    let opts = InputOpts::<u8>::from_derive_input(&input).unwrap();
    assert_eq!(opts.ident, "S");
    assert_eq!(opts.generics.params.len(), 1);
    assert!(matches!(opts.vis, syn::Visibility::Public(_)));
    // Every attribute but the parsed ones.
    assert_eq!(opts.attrs.len(), 1);
    assert_eq!(opts.level, 3);
    assert_eq!(opts.nested.unwrap().depth, 2);
    let fields = opts.data.take_struct().unwrap();
    assert_eq!(fields.len(), 2);
    let a = &fields.iter().next().unwrap();
    assert!(a.skip);
    assert_eq!(a.ident.as_ref().unwrap(), "a");
    assert!(matches!(a.vis, syn::Visibility::Public(_)));
    assert!(matches!(a.ty, syn::Type::Reference(_)));
    assert!(a.attrs.is_empty());
}

#[test]
fn derive_input_reports_errors_together() {
    let input: syn::DeriveInput = parse_quote! {
        #[my(levle = 3)]
        enum E { A, B(u8), C = 5, D(u8, u8) }
    };
    let error = InputOpts::<u8>::from_derive_input(&input).unwrap_err();
    // The unknown key and the missing field, then the variants' own shape
    // check, which runs as the body is converted: every stage at once.
    let texts: Vec<String> = error.into_iter().map(|e| e.to_string()).collect();
    assert_eq!(
        texts,
        [
            "Unknown field: `levle`. Did you mean `level`?",
            "Missing field `level`",
            "Unsupported shape `unnamed fields`. Expected one unnamed field or no fields."
        ]
    );

    let input: syn::DeriveInput = parse_quote! {
        #[my(level = 1)]
        enum E { A, B(u8), #[my(rename = "x")] C = 5 }
    };
    let opts = InputOpts::<u8>::from_derive_input(&input).unwrap();
    let variants = opts.data.take_enum().unwrap();
    assert_eq!(variants[2].ident, "C");
    assert_eq!(variants[2].rename.as_deref(), Some("x"));
    assert!(variants[2].discriminant.is_some());
    assert!(variants[1].fields.is_newtype());

    let input: syn::DeriveInput = parse_quote! {
        #[my(level = 1)]
        enum E { D(u8, u8) }
    };
    assert!(InputOpts::<u8>::from_derive_input(&input).is_err());
}

#[test]
fn type_param_and_attributes() {
    let param: syn::TypeParam = parse_quote!(#[my(hidden)] T: Clone + Send = u8);
    let opts = ParamOpts::from_type_param(&param).unwrap();
    assert_eq!(opts.ident, "T");
    assert_eq!(opts.bounds.len(), 2);
    assert!(opts.default.is_some());
    assert!(opts.hidden);

    let item: syn::ItemFn = parse_quote! {
        #[my(level = 1, tag = "a")]
        #[other(x)]
        #[my()]
        #[my(tag = "b")]
        fn f() {}
    };
    let opts = AttrOpts::from_attributes(&item.attrs).unwrap();
    assert_eq!(opts.level, 1);
    assert_eq!(opts.tag, ["a", "b"]);
}

fn docs_to_lines(attrs: Vec<syn::Attribute>) -> quarvel::Result<Vec<String>> {
    Ok(attrs
        .iter()
        .map(|a| quarvel::ToTokens::to_token_stream(a).to_string())
        .collect())
}

#[derive(Debug, FromAttributes)]
#[quarvel(attributes(builder), forward_attrs(doc), from_ident)]
struct FnOpts {
    #[quarvel(with = docs_to_lines)]
    attrs: Vec<String>,
    name: String,
    inline: bool,
}

impl Default for FnOpts {
    fn default() -> Self {
        FnOpts {
            attrs: vec![],
            name: "anonymous".into(),
            inline: true,
        }
    }
}

#[test]
fn attributes_forwarded_through_a_function() {
    let item: syn::ItemFn = parse_quote! {
        /// One.
        #[builder(inline = false)]
        #[inline]
        fn f() {}
    };
    let opts = FnOpts::from_attributes(&item.attrs).unwrap();
    assert_eq!(opts.attrs.len(), 1);
    assert_eq!(opts.name, "anonymous");
    assert!(!opts.inline);
}
