//! Body containers, their conversions from syn's nodes, and shape checks.

mod common;

use common::{parse, pointed};
use quarvel::ast::{Data, Fields, Style};
use quarvel::util::{Shape, ShapeSet};
use quarvel::{Error, FromField, FromVariant, Result};

/// An element that keeps the name of its field or variant and refuses those
/// whose names start with `bad` or `Bad`.
#[derive(Debug, PartialEq)]
struct Named(String);

impl FromField for Named {
    fn from_field(field: &syn::Field) -> Result<Self> {
        let name = field
            .ident
            .as_ref()
            .map_or("_".to_string(), ToString::to_string);
        if name.starts_with("bad") {
            // No span of its own: the container places it at the field.
            return Err(Error::missing_field("level"));
        }
        Ok(Named(name))
    }
}

impl FromVariant for Named {
    fn from_variant(variant: &syn::Variant) -> Result<Self> {
        let name = variant.ident.to_string();
        if name.starts_with("Bad") {
            return Err(Error::custom("refused").with_span(&variant.ident));
        }
        Ok(Named(name))
    }
}

fn leaves(error: Error) -> Vec<(String, Option<String>)> {
    error
        .flatten()
        .into_iter()
        .map(|e| (e.to_string(), pointed(&e)))
        .collect()
}

#[test]
fn fields_try_from_gathers_every_element_error() {
    let input: syn::DeriveInput = parse("struct S { a: u8, bad1: u8, b: u8, bad2: String }");
    let syn::Data::Struct(data) = &input.data else {
        unreachable!()
    };
    let error = Fields::<Named>::try_from(&data.fields).unwrap_err();
    assert_eq!(
        leaves(error),
        [
            (
                "Missing field `level`".to_string(),
                Some("bad1".to_string())
            ),
            (
                "Missing field `level`".to_string(),
                Some("bad2".to_string())
            ),
        ]
    );

    let input: syn::DeriveInput = parse("struct S(u8, String);");
    let syn::Data::Struct(data) = &input.data else {
        unreachable!()
    };
    let fields = Fields::<Named>::try_from(&data.fields).unwrap();
    assert_eq!((fields.style, fields.len()), (Style::Tuple, 2));
    assert!(fields.span().is_some());
}

#[test]
fn data_try_from_by_body() {
    let enum_input: syn::DeriveInput = parse("enum E { A, BadB, C(u8), BadD { x: u8 } }");
    let error = Data::<Named, Named>::try_from(&enum_input.data).unwrap_err();
    assert_eq!(
        leaves(error),
        [
            ("refused".to_string(), Some("BadB".to_string())),
            ("refused".to_string(), Some("BadD".to_string()))
        ]
    );

    let ok: syn::DeriveInput = parse("enum E { A, C(u8) }");
    let data = Data::<Named, ()>::try_from(&ok.data).unwrap();
    assert_eq!(
        data.take_enum().unwrap(),
        [Named("A".into()), Named("C".into())]
    );

    let unit: syn::DeriveInput = parse("struct U;");
    let data = Data::<(), Named>::try_from(&unit.data).unwrap();
    let fields = data.take_struct().unwrap();
    assert!(fields.is_unit() && fields.is_empty());

    let union: syn::DeriveInput = parse("union U { a: u8 }");
    let error = Data::<(), Named>::try_from(&union.data).unwrap_err();
    assert_eq!(
        (error.to_string(), pointed(&error)),
        ("Unions are not supported".into(), Some("union".into()))
    );
    let error = Data::<(), ()>::try_empty_from(&union.data).unwrap_err();
    assert_eq!(
        (error.to_string(), error.has_span()),
        ("Unions are not supported".into(), false)
    );
    // `empty_from` is for bodies known not to be unions, and panics on one.
    let panic = std::panic::catch_unwind(|| Data::<(), ()>::empty_from(&union.data)).unwrap_err();
    assert_eq!(
        panic.downcast_ref::<String>().map(String::as_str),
        Some("Data::empty_from: Unions are not supported")
    );
}

#[test]
fn containers_keep_shape_and_order() {
    for (source, style, newtype) in [
        ("struct S(u8);", Style::Tuple, true),
        ("struct S(u8, u8);", Style::Tuple, false),
        ("struct S();", Style::Tuple, false),
        ("struct S { a: u8 }", Style::Struct, false),
        ("struct S;", Style::Unit, false),
    ] {
        let input: syn::DeriveInput = parse(source);
        let data = Data::<(), syn::Field>::try_from(&input.data).unwrap();
        let empty = Data::<(), syn::Field>::try_empty_from(&input.data).unwrap();
        assert_eq!(Data::empty_from(&input.data), empty);
        let fields = data.take_struct().unwrap();
        assert_eq!(
            (fields.style, fields.is_newtype()),
            (style, newtype),
            "{}",
            source
        );
        // The style alone, or with elements, makes the same kind of list.
        let syn::Data::Struct(body) = input.data else {
            unreachable!()
        };
        assert_eq!(
            Fields::<()>::from(Style::from(body.fields)),
            Fields::new(style, vec![])
        );
        assert_eq!(Fields::from((style, vec![1])), Fields::new(style, vec![1]));
        assert_eq!(empty.take_struct().unwrap().len(), 0);
    }
    let empty_enum: syn::DeriveInput = parse("enum E {}");
    assert_eq!(
        Data::<(), ()>::try_empty_from(&empty_enum.data).unwrap(),
        Data::Enum(vec![])
    );

    let data: Data<u8, u8> = Data::Struct(Fields::new(Style::Tuple, vec![1, 2, 3]));
    let mapped = data
        .clone()
        .map_struct_fields(|f| f * 10)
        .map_enum_variants(|v: u8| v + 1);
    assert_eq!(
        mapped,
        Data::Struct(Fields::new(Style::Tuple, vec![10, 20, 30]))
    );
    let by_ref: Vec<&u8> = data.as_ref().take_struct().unwrap().into_iter().collect();
    assert_eq!(by_ref, [&1, &2, &3]);
    let variants: Data<u8, u8> = Data::Enum(vec![1, 2]);
    assert_eq!(variants.clone().map_struct_fields(|f| f + 1), variants);
}

#[test]
fn shape_checks() {
    let named_or_unit = ShapeSet::new(vec![Shape::Named, Shape::Unit]);
    let tuple = ShapeSet::new(vec![Shape::Tuple]);
    let newtype = ShapeSet::new(vec![Shape::Newtype]);
    let none = ShapeSet::new(vec![]);
    assert!(none.is_empty() && !tuple.is_empty());
    assert_eq!(none.to_string(), "nothing");
    assert_eq!(
        ShapeSet::new(vec![
            Shape::Named,
            Shape::Tuple,
            Shape::Newtype,
            Shape::Unit
        ])
        .to_string(),
        "named fields, unnamed fields, one unnamed field or no fields"
    );

    let variant = |s: &str| parse::<syn::Variant>(s);
    for (set, source, refused) in [
        (&named_or_unit, "A { a: u8 }", None),
        (&named_or_unit, "A", None),
        (
            &named_or_unit,
            "A(u8, u8)",
            Some("Unsupported shape `unnamed fields`. Expected named fields or no fields."),
        ),
        (&tuple, "A(u8)", None),
        (&tuple, "A(u8, u8)", None),
        (&newtype, "A(u8)", None),
        (
            &newtype,
            "A()",
            Some("Unsupported shape `unnamed fields`. Expected one unnamed field."),
        ),
        (
            &none,
            "A",
            Some("Unsupported shape `no fields`. Expected nothing."),
        ),
    ] {
        let v = variant(source);
        let got = set.check(&v).err().map(|e| (e.to_string(), pointed(&e)));
        assert_eq!(
            got,
            refused.map(|m| (m.to_string(), Some("A".to_string()))),
            "{} against {}",
            source,
            set
        );
        // The field list alone gives the same answer.
        assert_eq!(set.check(&v.fields).is_ok(), refused.is_none());
    }

    let input: syn::DeriveInput = parse("enum E { A, B(u8, u8), C { x: u8 }, D(u8, u8) }");
    let error = named_or_unit.check(&input.data).unwrap_err();
    let at: Vec<_> = leaves(error)
        .into_iter()
        .map(|(_, at)| at.unwrap())
        .collect();
    assert_eq!(at, ["B", "D"]);

    // A struct that is refused is reported at the call site, by itself and
    // as a whole body, whatever its fields.
    for source in ["struct S(u8, u8);", "struct S;"] {
        let input: syn::DeriveInput = parse(source);
        let syn::Data::Struct(body) = &input.data else {
            unreachable!()
        };
        for error in [
            newtype.check(body).unwrap_err(),
            newtype.check(&input.data).unwrap_err(),
        ] {
            assert!(!error.has_span(), "{source}: {error}");
        }
    }

    let union: syn::DeriveInput = parse("union U { a: u8 }");
    assert_eq!(
        tuple.check(&union.data).unwrap_err().to_string(),
        "Unions are not supported"
    );

    let fields: Fields<()> = Fields::new(Style::Struct, vec![()]);
    assert!(named_or_unit.check(&fields).is_ok() && tuple.check(&fields).is_err());
}
