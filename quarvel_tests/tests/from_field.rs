//! `#[derive(FromField)]` on real option types, read from named and
//! positional fields parsed from source. Positions are `LINE:COLUMN` in the
//! field's text; `-` is an error without a span of its own.

use quarvel::FromField;
use quarvel_tests::{located, parse_with, text};
use syn::{Attribute, Field, Ident, Type, Visibility};

fn named<T: FromField>(src: &str) -> quarvel::Result<T> {
    T::from_field(&parse_with(Field::parse_named, src))
}

fn positional<T: FromField>(src: &str) -> quarvel::Result<T> {
    T::from_field(&parse_with(Field::parse_unnamed, src))
}

/// Every magic field, declared out of the order the impl fills them in.
#[derive(Debug, FromField)]
#[quarvel(attributes(my), forward_attrs)]
struct FieldOpts {
    vis: Visibility,
    ty: Type,
    ident: Option<Ident>,
    attrs: Vec<Attribute>,
    #[quarvel(default)]
    rename: Option<String>,
}

#[test]
fn magic_fields_of_named_and_positional_fields() {
    let f: FieldOpts =
        named("#[doc = \"d\"] #[my(rename = \"x\")] #[serde(skip)] pub count: Vec<u8>").unwrap();
    assert_eq!(f.ident.unwrap(), "count");
    assert_eq!(text(&f.ty), "Vec < u8 >");
    assert_eq!(text(&f.vis), "pub");
    assert_eq!(f.rename.as_deref(), Some("x"));
    // Everything but the parsed attribute, in source order.
    let forwarded: Vec<String> = f.attrs.iter().map(text).collect();
    assert_eq!(forwarded, ["# [doc = \"d\"]", "# [serde (skip)]"]);

    let f: FieldOpts = positional("#[my(rename = \"y\")] (u8, u16)").unwrap();
    assert!(f.ident.is_none());
    assert_eq!(text(&f.ty), "(u8 , u16)");
    assert_eq!(text(&f.vis), "");
    assert!(f.attrs.is_empty());
    assert_eq!(f.rename.as_deref(), Some("y"));
}

#[derive(Debug, FromField)]
#[quarvel(attributes(my, also))]
struct Strict {
    level: u8,
    #[quarvel(multiple)]
    alias: Vec<String>,
}

/// A field's text and the level and aliases read from it, or its errors.
type Case<'a> = (&'a str, Result<(u8, Vec<&'a str>), Vec<&'a str>>);

#[test]
fn attribute_errors_and_missing_fields_together() {
    let cases: Vec<Case> = vec![
        ("#[my(level = 2)] a: u8", Ok((2, vec![]))),
        (
            "#[my(alias = \"a\")] #[also(level = 1, alias = \"b\")] #[my()] a: u8",
            Ok((1, vec!["a", "b"])),
        ),
        ("a: u8", Err(vec!["Missing field `level` @ -"])),
        (
            "#[my(level = 1)]\n#[also(level = 2, lvel = 3)]\na: u8",
            Err(vec![
                "Duplicate field `level` @ 2:7",
                "Unknown field: `lvel`. Did you mean `level`? @ 2:18",
            ]),
        ),
        (
            "#[my(level = \"high\")] #[my = 3] a: u8",
            Err(vec![
                "Unknown literal value `high` at level @ 1:13",
                "Name-value arguments are not supported. Use #[my(...)] @ 1:24",
            ]),
        ),
    ];
    for (src, want) in cases {
        let got = named::<Strict>(src)
            .map(|s| (s.level, s.alias))
            .map_err(located);
        let want = want
            .map(|(l, a)| (l, a.into_iter().map(str::to_owned).collect()))
            .map_err(|v| v.into_iter().map(str::to_owned).collect::<Vec<_>>());
        assert_eq!(got, want, "reading `{src}`");
    }
}

/// `from_ident` builds the default from the field's optional name.
#[derive(Debug, FromField)]
#[quarvel(attributes(my), from_ident)]
struct Labelled {
    label: String,
}

impl From<Option<Ident>> for Labelled {
    fn from(ident: Option<Ident>) -> Self {
        Labelled {
            label: ident.map_or_else(|| "positional".to_owned(), |i| i.to_string()),
        }
    }
}

#[test]
fn from_ident_uses_the_fields_name() {
    assert_eq!(named::<Labelled>("width: u8").unwrap().label, "width");
    assert_eq!(positional::<Labelled>("u8").unwrap().label, "positional");
    assert_eq!(
        named::<Labelled>("#[my(label = \"w\")] width: u8")
            .unwrap()
            .label,
        "w"
    );
}

fn doc_lines(attrs: Vec<Attribute>) -> quarvel::Result<Vec<String>> {
    attrs
        .iter()
        .map(|attr| match &attr.meta {
            syn::Meta::NameValue(nv) => Ok(text(&nv.value)),
            _ => Err(quarvel::Error::custom("expected `doc = \"...\"`").with_span(attr)),
        })
        .collect()
}

/// Forwarded attributes converted by a `with` function, whose error joins
/// the others.
#[derive(Debug, FromField)]
#[quarvel(attributes(my), forward_attrs(doc))]
struct Documented {
    #[quarvel(with = doc_lines)]
    attrs: Vec<String>,
    #[quarvel(default)]
    hidden: bool,
}

#[test]
fn forwarded_attributes_through_with() {
    let d: Documented = named("/// First\n#[my(hidden)]\n#[allow(x)]\n/// Second\na: u8").unwrap();
    assert_eq!(d.attrs, ["\" First\"", "\" Second\""]);
    assert!(d.hidden);
    assert_eq!(
        located(named::<Documented>("#[doc(hidden)] #[my(hiden)] a: u8").unwrap_err()),
        [
            "Unknown field: `hiden`. Did you mean `hidden`? @ 1:20",
            "expected `doc = \"...\"` @ 1:0",
        ]
    );
}

/// A body read from the source prints in its shape, its delimiters at the
/// body's place, so that an error in a body written from it points there.
#[test]
fn a_body_prints_in_its_shape_at_its_place() {
    use proc_macro2::TokenTree;
    use quarvel::ast::Fields;
    use quarvel::ToTokens;
    let cases = [
        (
            "struct S { a: u8, b: u16 }",
            "{ a : u8 , b : u16 }",
            Some(9),
        ),
        ("struct S  (u8, pub u16);", "(u8 , pub u16)", Some(10)),
        ("struct S;", "", None),
    ];
    for (src, printed, column) in cases {
        let input: syn::DeriveInput = quarvel_tests::parse(src);
        let syn::Data::Struct(body) = &input.data else {
            unreachable!()
        };
        let tokens = Fields::<syn::Field>::try_from(&body.fields)
            .unwrap()
            .to_token_stream();
        assert_eq!(tokens.to_string(), printed, "{}", src);
        let open = tokens.into_iter().next().map(|tree| match tree {
            TokenTree::Group(group) => group.span_open().start().column,
            other => panic!("{}: not a group: {}", src, other),
        });
        assert_eq!(open, column, "{}", src);
    }
}
