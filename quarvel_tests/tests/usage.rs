//! The usage analysis over the nodes other than types (whose cases the
//! engine shares, in testdata/cases/usage.tsv) and over the containers a
//! macro reads its options into.

use quarvel::ast::Data;
use quarvel::usage::{
    CollectLifetimes, GenericsExt, IdentSet, LifetimeSet, Purpose, UsesLifetimes, UsesTypeParams,
};
use quarvel::util::SpannedValue;
use quarvel::{FromDeriveInput, FromField};
use quarvel_tests::parse;

/// What a node uses of `<'a, 'b, T, U>`: type parameters, then lifetimes,
/// each sorted.
fn used<N: UsesTypeParams + UsesLifetimes>(node: &N) -> String {
    let generics: syn::Generics = parse("<'a, 'b, T, U>");
    let (types, lifetimes) = (
        generics.declared_type_params(),
        generics.declared_lifetimes(),
    );
    let options = Purpose::BoundImpl.into();
    let mut names: Vec<String> = node
        .uses_type_params(&options, &types)
        .iter()
        .map(|i| i.to_string())
        .collect();
    let mut found: Vec<String> = node
        .uses_lifetimes(&options, &lifetimes)
        .iter()
        .map(|l| l.to_string())
        .collect();
    names.sort();
    found.sort();
    names.extend(found);
    names.join(",")
}

#[test]
fn nodes_around_types() {
    let generic_params = [
        // A parameter's bounds count; its own name declares.
        ("T: Into<U> + 'a", "U,'a"),
        ("U = T", ""),
        ("'b: 'a", "'a"),
        ("const N: T", "T"),
    ];
    for (src, expected) in generic_params {
        assert_eq!(used(&parse::<syn::GenericParam>(src)), expected, "{}", src);
    }
    let predicates = [
        ("Vec<T>: Clone", "T"),
        ("for<'c> &'c u8: Into<U>", "U"),
        ("'a: 'b", "'a,'b"),
    ];
    for (src, expected) in predicates {
        assert_eq!(
            used(&parse::<syn::WherePredicate>(src)),
            expected,
            "{}",
            src
        );
    }
    let generics: syn::Generics = parse("<V: AsRef<T>>");
    let mut generics = generics;
    generics.where_clause = Some(parse("where V: 'b"));
    assert_eq!(used(&generics), "T,'b");
    let bound: syn::TypeParamBound = parse("Fn(&'a T) -> U");
    assert_eq!(used(&bound), "T,U,'a");
    // A segment alone: its arguments, not its name.
    let path: syn::Path = parse("T::Assoc<U>");
    assert_eq!(used(&path.segments[0]), "");
    assert_eq!(used(&path.segments[1]), "U");
    let field = syn::Field::parse_named
        .parse_str("pub a: &'b [T]")
        .expect("a field");
    assert_eq!(used(&field), "T,'b");
    let variant: syn::Variant = parse("V { a: T, b: (U, &'a u8) }");
    assert_eq!(used(&variant), "T,U,'a");
    // Sequences and optional nodes: the union, nothing when absent.
    let types: Vec<syn::Type> = vec![parse("T"), parse("&'a u8")];
    assert_eq!(used(&types), "T,'a");
    assert_eq!(used(&None::<syn::Type>), "");
    assert_eq!(used(&Some(Box::new(parse::<syn::Type>("U")))), "U");
}

use syn::parse::Parser;

#[derive(FromField)]
struct FieldOptions {
    ty: syn::Type,
    with: Option<syn::Type>,
}
quarvel::uses_type_params!(FieldOptions, ty, with);
quarvel::uses_lifetimes!(FieldOptions, ty);

#[derive(FromDeriveInput)]
struct Options {
    data: Data<(), SpannedValue<FieldOptions>>,
}

#[test]
fn records_and_bodies_of_records() {
    let input: syn::DeriveInput = parse("struct S { a: Vec<T>, b: &'b str }");
    let options = Options::from_derive_input(&input).unwrap();
    assert_eq!(used(&options.data), "T,'b");
    let record = FieldOptions {
        ty: parse("u8"),
        with: Some(parse("Wrap<U, &'a u8>")),
    };
    // `uses_lifetimes!` was given `ty` alone.
    assert_eq!(used(&record), "U");

    let declared: LifetimeSet = [parse::<syn::Lifetime>("'b")].into_iter().collect();
    let fields = options.data.take_struct().unwrap();
    let found = fields
        .iter()
        .collect_lifetimes_cloned(&Purpose::Declare.into(), &declared);
    assert_eq!(found, declared);
    let types: IdentSet = IdentSet::default();
    assert!(fields
        .uses_type_params_cloned(&Purpose::Declare.into(), &types)
        .is_empty());
}
