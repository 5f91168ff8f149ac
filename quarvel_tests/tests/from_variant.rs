//! `#[derive(FromVariant)]` on real option types, read from enum variants
//! parsed from source. Positions are `LINE:COLUMN` in the variant's text;
//! `-` is an error without a span of its own.

use quarvel::ast::{Fields, Style};
use quarvel::FromVariant;
use quarvel_tests::{located, parse, text};
use syn::{Attribute, Expr, Ident, Type, Variant};

fn read<T: FromVariant>(src: &str) -> quarvel::Result<T> {
    T::from_variant(&parse::<Variant>(src))
}

/// Every magic field, declared out of the order the impl fills them in;
/// unit and newtype variants only.
#[derive(Debug, FromVariant)]
#[quarvel(attributes(my), forward_attrs(doc), supports(unit, newtype))]
struct VariantOpts {
    fields: Fields<Type>,
    attrs: Vec<Attribute>,
    discriminant: Option<Expr>,
    ident: Ident,
    #[quarvel(default)]
    rename: Option<String>,
}

#[test]
fn magic_fields_of_a_variant() {
    let v: VariantOpts = read("/// Doc\n#[my(rename = \"a\")]\n#[allow(x)]\nA = 5").unwrap();
    assert_eq!(v.ident, "A");
    assert_eq!(text(&v.discriminant), "5");
    assert_eq!(v.fields.style, Style::Unit);
    assert_eq!(v.rename.as_deref(), Some("a"));
    let forwarded: Vec<String> = v.attrs.iter().map(text).collect();
    assert_eq!(forwarded, ["# [doc = \" Doc\"]"]);

    let v: VariantOpts = read("B(Vec<u8>)").unwrap();
    assert!(v.discriminant.is_none());
    assert!(v.fields.is_newtype());
    assert_eq!(text(&v.fields.fields[0]), "Vec < u8 >");
    assert!(v.attrs.is_empty());
}

#[test]
fn errors_of_a_variant_come_out_together() {
    let cases: Vec<(&str, Vec<&str>)> = vec![
        (
            "C { x: u8 }",
            vec!["Unsupported shape `named fields`. Expected one unnamed field or no fields. @ 1:2"],
        ),
        (
            "D(u8, u8)",
            vec!["Unsupported shape `unnamed fields`. Expected one unnamed field or no fields. @ 1:1"],
        ),
        // Attribute errors first, then the shape.
        (
            "#[my(renam = \"x\")]\n#[my(rename = 1)]\nE { x: u8 }",
            vec![
                "Unknown field: `renam`. Did you mean `rename`? @ 1:5",
                "Unexpected type `int` at rename @ 2:14",
                "Unsupported shape `named fields`. Expected one unnamed field or no fields. @ 3:2",
            ],
        ),
    ];
    for (src, want) in cases {
        let got = located(read::<VariantOpts>(src).unwrap_err());
        assert_eq!(got, want, "reading `{src}`");
    }
}

/// Two `supports` keys: only the second counts. `tuple` takes newtypes too.
#[derive(Debug, FromVariant)]
#[quarvel(supports(unit), supports(tuple))]
#[quarvel(attributes(my))]
struct Tuples {
    level: u8,
}

/// No `supports`: every shape is accepted.
#[derive(Debug, FromVariant)]
#[quarvel(attributes(my))]
struct Anything {}

#[test]
fn supports_replaced_and_absent() {
    assert_eq!(
        read::<Tuples>("#[my(level = 1)] A(u8, u8)").unwrap().level,
        1
    );
    assert_eq!(read::<Tuples>("#[my(level = 1)] A(u8)").unwrap().level, 1);
    assert_eq!(
        located(read::<Tuples>("A").unwrap_err()),
        [
            // The fields of `A` have no tokens: syn gives their span as the
            // call site (line 1, column 0 outside the compiler).
            "Unsupported shape `no fields`. Expected unnamed fields. @ 1:0",
            "Missing field `level` @ -",
        ]
    );
    for src in ["A", "A(u8)", "A(u8, u8)", "A { a: u8 }", "A = 1"] {
        assert!(read::<Anything>(src).is_ok(), "reading `{src}`");
    }
}

/// `from_ident`: fields not given come from the variant's name.
#[derive(Debug, FromVariant)]
#[quarvel(attributes(my), from_ident)]
struct Renamed {
    name: String,
}

impl From<Ident> for Renamed {
    fn from(ident: Ident) -> Self {
        Renamed {
            name: ident.to_string().to_lowercase(),
        }
    }
}

#[test]
fn from_ident_uses_the_variants_name() {
    assert_eq!(read::<Renamed>("Alpha").unwrap().name, "alpha");
    assert_eq!(
        read::<Renamed>("#[my(name = \"a\")] Alpha").unwrap().name,
        "a"
    );
}
