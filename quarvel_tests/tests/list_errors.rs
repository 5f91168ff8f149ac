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
