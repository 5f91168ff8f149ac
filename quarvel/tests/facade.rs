//! The crate root and `export` as generated code and macro authors see them.

// Side by side with syn's root: every name used here must resolve to one
// crate only, so the root exports nothing that syn also exports at its root.
#[allow(unused_imports)]
use quarvel::*;
#[allow(unused_imports)]
use syn::*;

#[allow(dead_code, clippy::too_many_arguments)]
fn syn_names_stay_usable(
    _: Data,
    _: Field,
    _: Fields,
    _: Generics,
    _: Ident,
    _: Path,
    _: Type,
    _: Visibility,
    _: Attribute,
    _: Meta,
    _: Lit,
    _: Expr,
    _: DeriveInput,
    _: Variant,
    _: TypeParam,
    _: GenericParam,
) {
}

#[test]
fn export_holds_what_generated_code_names() {
    use quarvel::export;

    let items: export::Vec<export::NestedMeta> =
        export::NestedMeta::parse_meta_list(quote::quote!(a, "b")).unwrap();
    assert!(matches!(
        items[0],
        export::NestedMeta::Meta(export::syn::Meta::Path(_))
    ));
    assert!(matches!(items[1], export::NestedMeta::Lit(_)));
    let same: &[quarvel::ast::NestedMeta] = &items;
    assert_eq!(same.len(), 2);

    let read = export::identity::<fn(&::syn::Meta) -> quarvel::Result<bool>>(FromMeta::from_meta);
    let meta: export::syn::Meta = syn::parse_quote!(flag);
    assert!(matches!(read(&meta), export::Ok(true)));
    // The prelude's names that generated code reaches through `export`:
    // what this guards is that they resolve, with the prelude's types, so
    // the check is that these lines compile (a runtime comparison with the
    // prelude's own items could not fail).
    let _: Option<u8> = export::None;
    let _: Option<u8> = export::Some(1);
    let _: std::result::Result<(), u8> = export::Err(1);
    let _: String = export::ToString::to_string(&1u8);
    let value: u8 = export::Default::default();
    let _: u16 = export::From::from(value);

    // The syn nodes generated code names.
    let input: export::syn::DeriveInput = syn::parse_quote!(
        #[a]
        struct S<T> {
            x: T,
        }
    );
    let _: &[export::syn::Attribute] = &input.attrs;
    assert!(matches!(input.data, export::syn::Data::Struct(_)));
    let _: Option<&export::syn::Field> = match &input.data {
        export::syn::Data::Struct(body) => body.fields.iter().next(),
        export::syn::Data::Enum(_) | export::syn::Data::Union(_) => None,
    };
    let _: Option<&export::syn::TypeParam> = input.generics.type_params().next();
    let _: Option<&export::syn::Variant> = None;
    assert!(matches!(
        syn::parse_quote!(a(b)),
        export::syn::Meta::List(_)
    ));
}

#[test]
fn traits_are_implemented_for_syn_nodes() {
    let input: DeriveInput = parse_quote!(
        struct S<'a, T: Clone>(&'a T, u8);
    );
    assert_eq!(
        <DeriveInput as FromDeriveInput>::from_derive_input(&input).unwrap(),
        input
    );
    assert_eq!(
        <Generics as FromGenerics>::from_generics(&input.generics).unwrap(),
        input.generics
    );
    let params = Vec::<GenericParam>::from_generics(&input.generics).unwrap();
    assert_eq!(params.len(), 2);
    let Data::Struct(body) = &input.data else {
        unreachable!()
    };
    let field = body.fields.iter().next().unwrap();
    assert_eq!(<Type as FromField>::from_field(field).unwrap(), field.ty);
    assert_eq!(
        <Ident as FromField>::from_field(field)
            .unwrap_err()
            .to_string(),
        "Expected a named field"
    );
    assert_eq!(
        <Option<Ident> as FromField>::from_field(field).unwrap(),
        None
    );
    let param = input.generics.type_params().next().unwrap();
    assert_eq!(
        <Ident as FromTypeParam>::from_type_param(param).unwrap(),
        "T"
    );
    let variant: Variant = parse_quote!(A(u8));
    assert_eq!(<Ident as FromVariant>::from_variant(&variant).unwrap(), "A");
    let attrs: Vec<Attribute> = vec![parse_quote!(#[x])];
    assert_eq!(Vec::<Attribute>::from_attributes(&attrs).unwrap(), attrs);
    let read = util::WithOriginal::<Ident, Variant>::from_variant(&variant).unwrap();
    assert_eq!((read.parsed, read.original), (parse_quote!(A), variant));
}
