//! `#[derive(FromDeriveInput)]` on real option types, read from whole items
//! parsed from source. Positions in the expected errors are `LINE:COLUMN` in
//! the item's text (line from 1, column from 0); `-` is an error without a
//! span of its own, which a macro shows at its derive.

use quarvel::ast::{Data, Fields, Style};
use quarvel::{Error, FromDeriveInput, FromField, FromMeta, FromVariant};
use quarvel_tests::{located, parse, text};
use syn::{Attribute, DeriveInput, Generics, Ident, Visibility};

fn read<T: FromDeriveInput>(src: &str) -> quarvel::Result<T> {
    T::from_derive_input(&parse::<DeriveInput>(src))
}

/// Every magic field, declared in an order unlike the one the impl fills
/// them in, beside one option field. `my` is read and never forwarded even
/// though the filter names it.
#[derive(Debug, FromDeriveInput)]
#[quarvel(attributes(my), forward_attrs(doc, allow, my))]
struct Magic {
    level: u8,
    data: Data<syn::Variant, syn::Field>,
    attrs: Vec<Attribute>,
    vis: Visibility,
    generics: Generics,
    ident: Ident,
}

#[test]
fn magic_fields_copy_the_input() {
    let m: Magic = read(
        "/// One\n#[derive(Clone)]\n#[my(level = 3)]\n#[allow(dead_code)]\n\
         pub(crate) struct Point<T: Copy> where T: Default { x: T, y: T }",
    )
    .unwrap();
    assert_eq!(m.level, 3);
    assert_eq!(m.ident, "Point");
    assert_eq!(text(&m.vis), "pub (crate)");
    assert_eq!(text(&m.generics.params), "T : Copy");
    assert_eq!(text(&m.generics.where_clause), "where T : Default");
    let forwarded: Vec<String> = m.attrs.iter().map(text).collect();
    assert_eq!(forwarded, ["# [doc = \" One\"]", "# [allow (dead_code)]"]);
    let fields = m.data.take_struct().unwrap();
    assert_eq!(fields.style, Style::Struct);
    let names: Vec<String> = fields.iter().map(|f| text(&f.ident)).collect();
    assert_eq!(names, ["x", "y"]);

    // An enum body, a tuple struct and a private unit struct.
    let m: Magic = read("#[my(level = 1)] enum E { A, B(u8) }").unwrap();
    let variants = m.data.take_enum().unwrap();
    assert_eq!(
        variants
            .iter()
            .map(|v| v.ident.to_string())
            .collect::<Vec<_>>(),
        ["A", "B"]
    );
    let m: Magic = read("#[my(level = 1)] struct T(u8, u16);").unwrap();
    assert_eq!(m.data.take_struct().unwrap().style, Style::Tuple);
    let m: Magic = read("#[my(level = 1)] struct U;").unwrap();
    assert!(m.data.take_struct().unwrap().is_unit());
    assert_eq!(text(&m.vis), "");
    assert!(m.attrs.is_empty());
    // A union has no body to hand over.
    assert_eq!(
        located(read::<Magic>("#[my(level = 1)] union U { a: u8 }").unwrap_err()),
        ["Unions are not supported @ 1:17"]
    );
}

fn body_size(data: &syn::Data) -> quarvel::Result<usize> {
    match data {
        syn::Data::Struct(s) => Ok(s.fields.len()),
        syn::Data::Enum(e) if e.variants.is_empty() => {
            Err(Error::custom("an empty enum has nothing to describe"))
        }
        syn::Data::Enum(e) => Ok(e.variants.len()),
        syn::Data::Union(_) => Err(Error::custom("no unions")),
    }
}

/// `data` converted by the field's own `with` function; no attribute is
/// read and nothing is forwarded, so the impl walks no attribute at all.
#[derive(Debug, FromDeriveInput)]
#[quarvel(forward_attrs())]
struct BodySize {
    #[quarvel(with = body_size)]
    data: usize,
    attrs: Vec<Attribute>,
}

#[test]
fn data_with_a_conversion_and_an_empty_forwarding_list() {
    let s: BodySize = read("#[doc = \"x\"] #[quarvel(bogus)] struct S { a: u8, b: u8 }").unwrap();
    assert_eq!(s.data, 2);
    assert!(s.attrs.is_empty());
    assert_eq!(read::<BodySize>("enum E { A, B, C }").unwrap().data, 3);
    assert_eq!(
        located(read::<BodySize>("enum E {}").unwrap_err()),
        ["an empty enum has nothing to describe @ -"]
    );
}

/// Structs with named fields and enums of unit variants only.
#[derive(Debug, FromDeriveInput)]
#[quarvel(supports(struct_named, enum_unit))]
struct Shaped {}

/// A later `supports` replaces an earlier one: any enum, no struct.
#[derive(Debug, FromDeriveInput)]
#[quarvel(supports(struct_named))]
#[quarvel(supports(enum_any))]
struct EnumsOnly {}

#[derive(Debug, FromDeriveInput)]
#[quarvel(supports(struct_any))]
struct StructsOnly {}

#[derive(Debug, FromDeriveInput)]
#[quarvel(supports())]
struct Nothing {}

fn shape_errors<T: FromDeriveInput>(src: &str) -> Result<(), Vec<String>> {
    read::<T>(src).map(|_| ()).map_err(located)
}

#[test]
fn supports_accepts_and_refuses_shapes() {
    let ok = || Ok(());
    let cases: Vec<(&str, Result<(), Vec<&str>>)> = vec![
        ("struct S { a: u8 }", ok()),
        ("enum E { A, B }", ok()),
        // A refused struct is reported at the call site, as a refused enum
        // or struct as a whole is.
        (
            "struct S(u8);",
            Err(vec![
                "Unsupported shape `one unnamed field`. Expected named fields. @ -",
            ]),
        ),
        (
            "struct S;",
            Err(vec![
                "Unsupported shape `no fields`. Expected named fields. @ -",
            ]),
        ),
        // One error per refused variant, at the variant.
        (
            "enum E { A, B(u8), C { x: u8 }, D }",
            Err(vec![
                "Unsupported shape `one unnamed field`. Expected no fields. @ 1:12",
                "Unsupported shape `named fields`. Expected no fields. @ 1:19",
            ]),
        ),
        // A union is refused with an error, never a panic.
        (
            "union U { a: u8 }",
            Err(vec!["Unions are not supported @ -"]),
        ),
    ];
    for (src, want) in cases {
        let want = want.map_err(|v| v.into_iter().map(str::to_owned).collect::<Vec<_>>());
        assert_eq!(shape_errors::<Shaped>(src), want, "reading `{src}`");
    }

    assert!(shape_errors::<EnumsOnly>("enum E { A(u8), B { x: u8 } }").is_ok());
    assert_eq!(
        shape_errors::<EnumsOnly>("struct S { a: u8 }"),
        Err(vec![
            "Unsupported shape `struct`. Expected enum with named fields, unnamed fields, \
             one unnamed field or no fields. @ -"
                .to_owned()
        ])
    );
    assert!(shape_errors::<StructsOnly>("struct S(u8, u8);").is_ok());
    assert_eq!(
        shape_errors::<StructsOnly>("enum E { A }"),
        Err(vec![
            "Unsupported shape `enum`. Expected struct with named fields, \
                  unnamed fields, one unnamed field or no fields. @ -"
                .to_owned()
        ])
    );
    assert_eq!(
        shape_errors::<Nothing>("struct S { a: u8 }"),
        Err(vec![
            "Unsupported shape `struct`. Expected enum with nothing. @ -".to_owned()
        ])
    );
    assert_eq!(
        shape_errors::<Nothing>("enum E { A }"),
        Err(vec![
            "Unsupported shape `enum`. Expected struct with nothing. @ -".to_owned()
        ])
    );
}

/// The names of a struct's fields; it takes the struct apart unchecked,
/// as `supports` promises one.
fn field_names(data: &syn::Data) -> quarvel::Result<Vec<String>> {
    let syn::Data::Struct(data) = data else {
        unreachable!("`supports(struct_named)` lets only structs through")
    };
    Ok(data
        .fields
        .iter()
        .map(|f| f.ident.as_ref().unwrap().to_string())
        .collect())
}

#[derive(Debug, FromDeriveInput)]
#[quarvel(attributes(my), supports(struct_named))]
struct NamedOnly {
    #[quarvel(with = field_names)]
    data: Vec<String>,
    generics: Vec<NotAParam>,
    level: Option<u8>,
}

/// A generic parameter that refuses every parameter.
#[derive(Debug)]
struct NotAParam;

impl quarvel::FromGenericParam for NotAParam {
    fn from_generic_param(_: &syn::GenericParam) -> quarvel::Result<Self> {
        Err(quarvel::Error::custom("no parameters here"))
    }
}

#[test]
fn body_with_runs_only_on_supported_shapes() {
    let read = read::<NamedOnly>("#[my(level = 2)] struct S { a: u8, b: u8 }").unwrap();
    assert_eq!(
        (read.data, read.generics.len(), read.level),
        (vec!["a".to_owned(), "b".to_owned()], 0, Some(2))
    );
    // The refused shape is reported, and the `with` never sees it; the
    // container's and the generics' errors come with it.
    assert_eq!(
        shape_errors::<NamedOnly>("#[my(level = 300)] enum E<T> { A }"),
        Err(vec![
            "Number `300` is out of range for `u8` at level @ 1:13".to_owned(),
            "Unsupported shape `enum`. Expected struct with named fields. @ -".to_owned(),
            "no parameters here @ 1:26".to_owned(),
        ])
    );
}

/// The options of one field of a macro's input.
#[derive(Debug, FromField)]
#[quarvel(attributes(my))]
struct FieldOpts {
    ident: Option<Ident>,
    #[quarvel(default)]
    skip: bool,
    #[quarvel(default)]
    rename: Option<String>,
}

/// The options of one variant, with its fields.
#[derive(Debug, FromVariant)]
#[quarvel(attributes(my))]
struct VariantOpts {
    ident: Ident,
    fields: Fields<FieldOpts>,
    #[quarvel(default)]
    skip: bool,
}

/// A whole macro's options: container keys, shapes, and the body read
/// through the two nested option types.
#[derive(Debug, FromDeriveInput)]
#[quarvel(attributes(my), supports(struct_named, enum_any))]
struct Container {
    ident: Ident,
    data: Data<VariantOpts, FieldOpts>,
    level: u8,
    #[quarvel(default)]
    name: Option<String>,
}

#[test]
fn nested_option_types_read_the_body() {
    let c: Container = read(
        "#[my(level = 2)] struct S { #[my(skip)] a: u8, #[my(rename = \"B\")] #[my()] b: u8 }",
    )
    .unwrap();
    assert_eq!(
        (c.ident.to_string(), c.level, c.name),
        ("S".to_owned(), 2, None)
    );
    let fields = c.data.take_struct().unwrap();
    let read_back: Vec<_> = fields
        .iter()
        .map(|f| (text(&f.ident), f.skip, f.rename.clone()))
        .collect();
    assert_eq!(
        read_back,
        [
            ("a".into(), true, None),
            ("b".into(), false, Some("B".into()))
        ]
    );

    let c: Container =
        read("#[my(level = 1, name = \"n\")] enum E { #[my(skip)] A, B(#[my(skip)] u8, u16) }")
            .unwrap();
    assert_eq!(c.name.as_deref(), Some("n"));
    let variants = c.data.take_enum().unwrap();
    assert_eq!(
        (variants[0].ident.to_string(), variants[0].skip),
        ("A".into(), true)
    );
    let b = &variants[1].fields;
    assert!(b.is_tuple());
    assert_eq!(
        b.iter()
            .map(|f| (f.ident.is_none(), f.skip))
            .collect::<Vec<_>>(),
        [(true, true), (true, false)]
    );
}

#[test]
fn errors_of_one_item_come_out_together() {
    let cases: Vec<(&str, Vec<&str>)> = vec![
        // Attribute errors of every `my` attribute, the shape error, then
        // the missing field.
        (
            "#[my(levle = 1, \"x\")]\n#[my(name = 3)]\n#[my = 1]\nstruct S(u8);",
            vec![
                "Unknown field: `levle`. Did you mean `level`? @ 1:5",
                "Unexpected meta-item format `literal` @ 1:16",
                "Unexpected type `int` at name @ 2:12",
                "Name-value arguments are not supported. Use #[my(...)] @ 3:2",
                "Unsupported shape `one unnamed field`. Expected named fields. @ -",
                "Missing field `level` @ -",
            ],
        ),
        // A key given in two attributes is a duplicate at the second; a list
        // that does not parse is reported and the walk goes on.
        (
            "#[my(level = 1)]\n#[my(level 2)]\n#[my(level = 3)]\nstruct S {}",
            vec!["expected `,` @ 2:11", "Duplicate field `level` @ 3:5"],
        ),
        // Once the item itself is fine, every field's errors are reported,
        // each at the option or at the field that lacks one.
        (
            "#[my(level = 1)]\nstruct S {\n    #[my(skp)] a: u8,\n    #[my(skip = 3, rename = 1)] b: u8,\n}",
            vec![
                "Unknown field: `skp`. Did you mean `skip`? @ 3:9",
                "Unexpected type `int` at skip @ 4:16",
                "Unexpected type `int` at rename @ 4:28",
            ],
        ),
        (
            "#[my(level = 1)]\nenum E {\n    #[my(bogus)] A,\n    B(#[my(skip = \"x\")] u8),\n}",
            vec![
                "Unknown field: `bogus` @ 3:9",
                "Unknown literal value `x` at skip @ 4:18",
            ],
        ),
    ];
    for (src, want) in cases {
        let got = located(read::<Container>(src).unwrap_err());
        assert_eq!(got, want, "reading `{src}`");
    }
}

#[test]
fn write_errors_places_each_error_in_the_users_source() {
    let err = read::<Container>("#[my(levle = 1)]\nstruct S(u8);").unwrap_err();
    let call_site = proc_macro2::Span::call_site().start();
    // One `compile_error!` per error: the macro's name carries the start of
    // the error's span, the braces after it the message.
    let tokens: Vec<proc_macro2::TokenTree> = err.write_errors().into_iter().collect();
    let mut rendered = Vec::new();
    for (i, token) in tokens.iter().enumerate() {
        if let proc_macro2::TokenTree::Ident(ident) = token {
            if ident == "compile_error" {
                let proc_macro2::TokenTree::Group(body) = &tokens[i + 2] else {
                    panic!("a message group after `compile_error!`");
                };
                let start = ident.span().start();
                rendered.push(format!(
                    "{} @ {}:{}",
                    body.stream(),
                    start.line,
                    start.column
                ));
            }
        }
    }
    assert_eq!(
        rendered[..2],
        [
            "\"Unknown field: `levle`. Did you mean `level`?\" @ 1:5",
            &format!(
                "\"Unsupported shape `one unnamed field`. Expected named fields.\" @ {}:{}",
                call_site.line, call_site.column
            ),
        ]
    );
    // An error without a span of its own is written at the call site.
    assert!(rendered[2].starts_with("\"Missing field `level`\""));
    assert_eq!(rendered.len(), 3);
}

/// With `from_ident`, fields not given take their values from the value
/// the type builds out of the input's identifier.
#[derive(Debug, FromDeriveInput)]
#[quarvel(attributes(my), from_ident)]
struct Named {
    label: String,
    level: u8,
}

impl From<Ident> for Named {
    fn from(ident: Ident) -> Self {
        Named {
            label: ident.to_string().to_lowercase(),
            level: 9,
        }
    }
}

#[test]
fn from_ident_fills_absent_fields() {
    let n: Named = read("struct Point;").unwrap();
    assert_eq!((n.label.as_str(), n.level), ("point", 9));
    let n: Named = read("#[my(label = \"p\")] struct Point;").unwrap();
    assert_eq!((n.label.as_str(), n.level), ("p", 9));
}

fn at_least_two(c: Container) -> quarvel::Result<Container> {
    if c.level < 2 {
        Err(Error::custom("level must be at least 2"))
    } else {
        Ok(c)
    }
}

/// A newtype passes the whole input to its inner type; a post-transform
/// still applies.
#[derive(Debug, FromDeriveInput)]
#[quarvel(and_then = checked)]
struct Checked(Container);

fn checked(c: Checked) -> quarvel::Result<Checked> {
    at_least_two(c.0).map(Checked)
}

#[test]
fn a_newtype_delegates_to_its_inner_type() {
    let c: Checked = read("#[my(level = 4)] struct S {}").unwrap();
    assert_eq!(c.0.level, 4);
    assert_eq!(
        located(read::<Checked>("#[my(level = 1)] struct S {}").unwrap_err()),
        ["level must be at least 2 @ -"]
    );
    assert_eq!(
        located(read::<Checked>("struct S {}").unwrap_err()),
        ["Missing field `level` @ -"]
    );
}

/// A parameter used by an option field gets a `FromMeta` bound; one used
/// only by a magic field gets none (here `F` is not `FromMeta`, only the
/// declared `FromField`).
#[derive(Debug, FromDeriveInput)]
#[quarvel(attributes(my))]
struct Generic<T, F: FromField> {
    value: T,
    data: Data<(), F>,
}

#[test]
fn generic_option_types() {
    let g: Generic<String, FieldOpts> =
        read("#[my(value = \"v\")] struct S { #[my(skip)] a: u8 }").unwrap();
    assert_eq!(g.value, "v");
    assert!(g.data.take_struct().unwrap().fields[0].skip);
    let g: Generic<u8, Ident> = read("#[my(value = 7)] struct S { a: u8 }").unwrap();
    assert_eq!(g.value, 7);
    assert_eq!(g.data.take_struct().unwrap().fields[0], "a");
    assert_eq!(
        located(read::<Generic<u8, Ident>>("#[my(value = 7)] struct S(u8);").unwrap_err()),
        ["Expected a named field @ 1:26"]
    );
}

/// Nothing to read and no magic field: the impl accepts every struct.
#[derive(Debug, FromDeriveInput)]
struct Empty {}

/// A `FromMeta` type as an option of an outer derive.
#[derive(Debug, PartialEq, FromMeta)]
enum Mode {
    Fast,
    Careful { depth: u8 },
}

#[derive(Debug, FromDeriveInput)]
#[quarvel(attributes(my, other))]
struct WithMode {
    mode: Mode,
    #[quarvel(multiple)]
    tag: Vec<String>,
}

#[test]
fn option_values_across_attributes() {
    assert!(read::<Empty>("#[my(a)] enum E { A }").is_ok());
    assert!(read::<Empty>("#[my(a)] union U { a: u8 }").is_ok());
    let w: WithMode = read(
        "#[my(tag = \"a\")] #[other(mode(careful(depth = 2)))] #[unrelated(x)] #[my(tag = \"b\")] struct S;",
    )
    .unwrap();
    assert_eq!(w.mode, Mode::Careful { depth: 2 });
    assert_eq!(w.tag, ["a", "b"]);
    assert_eq!(
        located(read::<WithMode>("#[other(mode = \"slow\")] struct S;").unwrap_err()),
        ["Unknown literal value `slow` at mode @ 1:15"]
    );
}
