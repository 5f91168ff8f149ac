// A macro crate's options with a misspelt key of our own at each place:
// each is reported with the key valid there, and the macro's uses of the
// traits add no errors of their own, because every derive that stops on
// option errors still implements its trait.
use quarvel::{FromAttributes, FromDeriveInput, FromField, FromMeta, FromTypeParam, FromVariant};

// The container of FromMeta, and a field.
#[derive(FromMeta)]
#[quarvel(defualt)]
struct Setter<T> {
    name: T,
}

#[derive(FromMeta)]
struct Getter {
    #[quarvel(renam = "prefix")]
    name: String,
}

// The variant of an enum, and a field of a struct variant.
#[derive(FromMeta)]
enum Mode {
    #[quarvel(wrod)]
    Fast,
    Slow {
        #[quarvel(multple)]
        steps: Vec<u8>,
    },
}

// The container of an outer derive, with its own key, an outer key and a
// core key; the field that receives the forwarded attributes.
#[derive(FromDeriveInput)]
#[quarvel(atributes(my), supprts(struct_named), rename_al = "snake_case")]
struct Options<'a, const N: usize> {
    ident: syn::Ident,
    level: &'a u8,
    setter: Setter<String>,
}

// An option field of an outer derive.
#[derive(FromField)]
#[quarvel(attributes(my))]
struct LevelOptions {
    #[quarvel(skp)]
    level: u8,
}

#[derive(FromField)]
#[quarvel(attributes(my), forward_attrs)]
struct FieldOptions {
    #[quarvel(wiht = convert)]
    attrs: Vec<syn::Attribute>,
}

#[derive(FromVariant)]
#[quarvel(attributes(my), form_ident)]
struct VariantOptions {
    ident: syn::Ident,
}

#[derive(FromTypeParam)]
#[quarvel(attributes(my), allow_unknown_feilds)]
struct ParamOptions {
    ident: syn::Ident,
}

#[derive(FromAttributes)]
#[quarvel(attributes(my), forward_atrs)]
struct AttrOptions {
    level: u8,
}

fn main() {
    let input: syn::DeriveInput = syn::parse_quote!(struct S;);
    let _ = Options::<1>::from_derive_input(&input);
    let _ = Setter::<String>::from_list(&[]);
    let _ = Getter::from_list(&[]);
    let _ = LevelOptions::from_field(&syn::parse_quote!(a: u8));
    let _ = Mode::from_string("fast");
    let _ = FieldOptions::from_field(&syn::parse_quote!(a: u8));
    let _ = VariantOptions::from_variant(&syn::parse_quote!(A));
    let _ = ParamOptions::from_type_param(&syn::parse_quote!(T));
    let _ = AttrOptions::from_attributes(&input.attrs);
}

// Every place at once: a container's mistakes do not hide its fields'. The
// misspelt rule is left unset, so the fields read on without it.
#[derive(FromMeta)]
#[quarvel(rename_all = "snake_cse")]
struct Stages {
    #[quarvel(rename = 5)]
    first: u8,
    #[quarvel(skp)]
    second: u8,
}
