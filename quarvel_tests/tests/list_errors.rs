//! Mistakes in the syntax of an option list, as a macro's users make them,
//! reported at the place in their source that holds the mistake. Positions
//! are `LINE:COLUMN` in the item's text (line from 1, column from 0); `-` is
//! an error without a span of its own, which a macro shows at its derive.

// The option types are read for their errors only.
#![allow(dead_code)]

use quarvel::ast::Data;
use quarvel::{FromDeriveInput, FromField, FromMeta, FromVariant};
use quarvel_tests::{located, parse};
use syn::DeriveInput;

#[derive(Debug, FromMeta)]
struct Inner {
    #[quarvel(default)]
    level: u8,
}

#[derive(Debug, FromField)]
#[quarvel(attributes(my))]
struct FieldOpts {
    #[quarvel(default)]
    level: u8,
    #[quarvel(default)]
    inner: Option<Inner>,
}

#[derive(Debug, FromVariant)]
#[quarvel(attributes(my))]
struct VariantOpts {
    #[quarvel(default)]
    level: u8,
}

#[derive(Debug, FromDeriveInput)]
#[quarvel(attributes(my))]
struct Opts {
    data: Data<VariantOpts, FieldOpts>,
    #[quarvel(default)]
    level: u8,
    #[quarvel(default)]
    name: Option<String>,
}

#[test]
fn a_value_left_out_is_reported_at_its_key() {
    let cases: Vec<(&str, Vec<&str>)> = vec![
        // At the end of the list, which has no span of its own to point at.
        ("#[my(level = )]\nstruct S {}", vec!["expected a value for `level` @ 1:5"]),
        (
            "#[my(name = \"x\", level =)]\nstruct S {}",
            vec!["expected a value for `level` @ 1:17"],
        ),
        // Before a comma.
        (
            "#[my(level = , name = \"x\")]\nstruct S {}",
            vec!["expected a value for `level` @ 1:5"],
        ),
        // On one field among many, and in a nested list.
        (
            "struct S {\n    a: u8,\n    #[my(level = 1)] b: u8,\n    #[my(level = )] c: u8,\n    d: u8,\n}",
            vec!["expected a value for `level` @ 4:9"],
        ),
        (
            "struct S {\n    #[my(inner(level = ))] a: u8,\n}",
            vec!["expected a value for `level` at inner @ 2:15"],
        ),
        ("enum E {\n    #[my(level =)] A,\n}", vec!["expected a value for `level` @ 2:9"]),
    ];
    for (src, want) in cases {
        let got = located(Opts::from_derive_input(&parse::<DeriveInput>(src)).unwrap_err());
        assert_eq!(got, want, "reading `{src}`");
    }
}

#[test]
fn a_malformed_element_hides_no_other_mistake() {
    // The list goes on after the next comma of its level, so the mistakes
    // after a malformed element are reported too, each at its place.
    let cases: Vec<(&str, Vec<&str>)> = vec![
        (
            "#[my(name = 1 +, bogus = 2, level = 999)]\nstruct S {}",
            vec![
                "expected an expression @ 1:15",
                "Unknown field: `bogus` @ 1:17",
                "Number `999` is out of range for `u8` at level @ 1:36",
            ],
        ),
        (
            "#[my(level 1, name = 2)]\n#[my(= 3, level = \"x\")]\nstruct S {}",
            vec![
                "expected `,` @ 1:11",
                "Unexpected type `int` at name @ 1:21",
                "expected identifier or literal @ 2:5",
                "Unknown literal value `x` at level @ 2:18",
            ],
        ),
        // In a nested list, and on a field.
        (
            "struct S {\n    #[my(inner(level = 1 +, bogus), level = 300)] a: u8,\n}",
            vec![
                "expected an expression at inner @ 2:26",
                "Unknown field: `bogus` at inner @ 2:28",
                "Number `300` is out of range for `u8` at level @ 2:44",
            ],
        ),
        (
            "enum E {\n    #[my(level = (1 +), bogus = 1)] A,\n}",
            vec![
                "unexpected end of input, expected an expression @ 2:21",
                "Unknown field: `bogus` @ 2:24",
            ],
        ),
    ];
    for (src, want) in cases {
        let got = located(Opts::from_derive_input(&parse::<DeriveInput>(src)).unwrap_err());
        assert_eq!(got, want, "reading `{src}`");
    }
}
