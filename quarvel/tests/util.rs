//! The small option values of `quarvel::util` and the attribute helper.

mod common;

use common::{failure, parse, pointed};
use quarvel::util::{
    parse_attribute_to_meta_list, parse_expr, Callable, Flag, IdentString, Ignored, Override,
    PathList, SpannedValue,
};
use quarvel::FromMeta;
use quote::ToTokens;
use syn::Meta;

fn read<T: FromMeta>(source: &str) -> quarvel::Result<T> {
    T::from_meta(&parse::<Meta>(source))
}

#[test]
fn flag_is_a_word_only() {
    let flag: Flag = read("flatten").unwrap();
    assert!(flag.is_present());
    assert_eq!(flag.span().source_text().as_deref(), Some("flatten"));
    assert!(!Flag::default().is_present());
    for (source, message, at) in [
        (
            "flatten(x)",
            "Unexpected meta-item format `list`",
            "flatten",
        ),
        ("flatten = true", "Unexpected type `bool`", "true"),
        (r#"flatten = "x""#, "Unexpected type `string`", r#""x""#),
        ("flatten = 1", "Unexpected type `int`", "1"),
    ] {
        assert_eq!(
            failure(read::<Flag>(source)),
            (message.into(), Some(at.into())),
            "`{}`",
            source
        );
    }
}

#[test]
fn spanned_value_spans_by_form() {
    for (source, value, at) in [
        ("skip", true, "skip"),
        ("skip = false", false, "false"),
        (r#"skip = "true""#, true, r#""true""#),
    ] {
        let read: SpannedValue<bool> = read(source).unwrap();
        assert_eq!(
            (*read, read.span().source_text().unwrap().as_str()),
            (value, at),
            "`{}`",
            source
        );
    }
    let list: SpannedValue<Vec<u8>> = read("levels(1, 2)").unwrap();
    assert_eq!(list.span().source_text().as_deref(), Some("1, 2"));
    assert_eq!(
        failure(read::<SpannedValue<bool>>("skip = 1")),
        ("Unexpected type `int`".into(), Some("1".into()))
    );
    assert!(SpannedValue::<Option<u8>>::from_none().is_some());
}

#[test]
fn path_list_takes_words() {
    assert_eq!(
        read::<PathList>("attributes(a, b::c)")
            .unwrap()
            .to_strings(),
        ["a", "b::c"]
    );
    assert!(read::<PathList>("attributes()").unwrap().is_empty());
    for (source, at) in [
        (r#"attributes(a, "b", c = 1)"#, r#""b""#),
        ("attributes(a(x))", "a"),
        ("attributes(a = 1)", "a"),
    ] {
        assert_eq!(
            failure(read::<PathList>(source)),
            ("Unexpected type `non-word`".into(), Some(at.into())),
            "`{}`",
            source
        );
    }
    assert_eq!(
        failure(read::<PathList>("attributes")),
        (
            "Unexpected meta-item format `word`".into(),
            Some("attributes".into())
        )
    );
}

#[test]
fn callable_takes_paths_and_closures() {
    for source in ["with = my_fn", "with = a::b::c", "with = |x| x + 1"] {
        let callable: Callable = read(source).unwrap();
        assert_eq!(
            callable.to_token_stream().to_string(),
            parse::<Meta>(source)
                .require_name_value()
                .unwrap()
                .value
                .to_token_stream()
                .to_string()
        );
    }
    for (source, message, at) in [
        (r#"with = "my_fn""#, "Unexpected type `lit`", r#""my_fn""#),
        ("with = f()", "Unexpected type `call`", "f"),
        ("with", "Unexpected meta-item format `word`", "with"),
        ("with(f)", "Unexpected meta-item format `list`", "with"),
    ] {
        assert_eq!(
            failure(read::<Callable>(source)),
            (message.into(), Some(at.into())),
            "`{}`",
            source
        );
    }
}

#[test]
fn override_ignored_and_ident_string() {
    assert_eq!(
        read::<Override<String>>("rename_all").unwrap(),
        Override::Inherit
    );
    assert_eq!(
        read::<Override<String>>(r#"rename_all = "x""#).unwrap(),
        Override::Explicit("x".into())
    );
    assert_eq!(Override::Inherit.unwrap_or(2), 2);
    assert_eq!(Override::Explicit(1).unwrap_or(2), 1);
    assert!(read::<Override<u8>>("n = \"x\"").is_err());

    for source in ["legacy", "legacy = 1", "legacy(a, \"b\", c = d)"] {
        assert_eq!(read::<Ignored>(source).unwrap(), Ignored);
    }

    let name: IdentString = read("name = verbose").unwrap();
    assert_eq!(name, "verbose");
    assert_eq!(name.span().source_text().as_deref(), Some("verbose"));
    let quoted: IdentString = read(r#"name = "verbose""#).unwrap();
    assert_eq!(quoted, name);
    let set: std::collections::HashSet<IdentString> = [name].into_iter().collect();
    assert!(set.contains("verbose"));
}

#[test]
fn expressions_bare_or_quoted() {
    let show = |e: syn::Expr| e.to_token_stream().to_string();
    let item = |s: &str| parse::<Meta>(s);
    assert_eq!(
        show(parse_expr::parse_str_literal(&item(r#"v = "1 + 2""#)).unwrap()),
        "1 + 2"
    );
    assert_eq!(
        show(parse_expr::parse_str_literal(&item("v = 1 + 2")).unwrap()),
        "1 + 2"
    );
    assert_eq!(
        show(parse_expr::preserve_str_literal(&item(r#"v = "1 + 2""#)).unwrap()),
        r#""1 + 2""#
    );
    let (message, at) = failure(parse_expr::parse_str_literal(&item(r#"v = "1 +""#)));
    assert_eq!(
        (message.as_str(), at.as_deref()),
        ("Unknown literal value `1 +`", Some(r#""1 +""#))
    );
}

#[test]
fn attributes_are_read_as_lists() {
    let list = parse_attribute_to_meta_list(&parse_attr("#[opt(a = 1)]")).unwrap();
    assert_eq!(list.tokens.to_string(), "a = 1");
    assert!(parse_attribute_to_meta_list(&parse_attr("#[opt{a}]")).is_ok());

    // A bare attribute is the empty list `name()`, placed at its name.
    let list = parse_attribute_to_meta_list(&parse_attr("  #[a::opt]")).unwrap();
    assert_eq!(quarvel::util::path_to_string(&list.path), "a::opt");
    assert!(list.tokens.is_empty());
    let syn::MacroDelimiter::Paren(paren) = list.delimiter else {
        panic!("parentheses")
    };
    assert_eq!(paren.span.open().start().column, "  #[".len());

    let source = "#[a::opt = 1]";
    let error = parse_attribute_to_meta_list(&parse_attr(source)).unwrap_err();
    assert_eq!(
        (error.to_string(), pointed(&error)),
        (
            "Name-value arguments are not supported. Use #[a::opt(...)]".into(),
            // At the attribute's name, the first token of its path.
            Some("a".into())
        )
    );
}

fn parse_attr(source: &str) -> syn::Attribute {
    use syn::parse::Parser;
    syn::Attribute::parse_outer
        .parse_str(source)
        .unwrap()
        .remove(0)
}
