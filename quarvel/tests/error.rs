//! Error values: spans, locations, combining, suggestions and rendering as
//! compile errors; the accumulator and its drop check.

mod common;

use common::{marked, parse, pointed};
use proc_macro2::{Span, TokenStream, TokenTree};
use quarvel::Error;
use std::panic::{catch_unwind, AssertUnwindSafe};

/// One rendered compile error: its message and the source text its one span
/// marks; `None` at the call site.
#[derive(Debug, PartialEq)]
struct Rendered {
    message: String,
    at: Option<String>,
}

fn rendered(text: &str, at: Option<&str>) -> Rendered {
    Rendered {
        message: text.to_string(),
        at: at.map(str::to_string),
    }
}

/// Splits `write_errors` output into its `::core::compile_error! { "..." }`
/// invocations, checking each one's shape and that every token of it, the
/// braces and the literal included, carries the leaf's one span.
fn render(error: Error) -> Vec<Rendered> {
    let tokens: Vec<TokenTree> = error.write_errors().into_iter().collect();
    let mut out = Vec::new();
    for call in tokens.chunks(8) {
        let words: Vec<String> = call[..7].iter().map(ToString::to_string).collect();
        assert_eq!(words, [":", ":", "core", ":", ":", "compile_error", "!"]);
        let TokenTree::Group(group) = &call[7] else {
            panic!("no braces")
        };
        assert_eq!(group.delimiter(), proc_macro2::Delimiter::Brace);
        let literal: Vec<TokenTree> = group.stream().into_iter().collect();
        let [TokenTree::Literal(literal)] = literal.as_slice() else {
            panic!("not one literal")
        };
        let message: syn::LitStr =
            syn::parse2(TokenStream::from(TokenTree::Literal(literal.clone()))).unwrap();
        let span = call[0].span();
        let spans = call.iter().map(TokenTree::span).chain([literal.span()]);
        for other in spans {
            assert_eq!(format!("{:?}", other), format!("{:?}", span));
        }
        out.push(Rendered {
            message: message.value(),
            at: marked(span),
        });
    }
    assert_eq!(tokens.len(), out.len() * 8);
    out
}

#[test]
fn rendering_places_each_leaf() {
    let meta: syn::Meta = parse(r#"name = "x""#);
    let ident: syn::Ident = parse("other");
    let cases: Vec<(Error, Vec<Rendered>)> = vec![
        // Without a span: at the call site, with the locations in the text.
        (
            Error::missing_field("x").at("b").at("a"),
            vec![rendered("Missing field `x` at a/b", None)],
        ),
        // With a span: at the node's first token, the kind's text alone.
        (
            Error::missing_field("x").at("b").with_span(&meta),
            vec![rendered("Missing field `x`", Some("name"))],
        ),
        // A combination is flattened; its locations go in front of each leaf's.
        (
            Error::multiple(vec![Error::custom("A").at("x"), Error::custom("B")]).at("outer"),
            vec![rendered("A at outer/x", None), rendered("B at outer", None)],
        ),
        // Its own span is dropped: a leaf without one goes to the call site
        // with its locations in the text; a leaf's own span stays.
        (
            Error::multiple(vec![
                Error::missing_field("a"),
                Error::custom("B").with_span(&ident),
            ])
            .with_span(&meta)
            .at("outer"),
            vec![
                rendered("Missing field `a` at outer", None),
                rendered("B", Some("other")),
            ],
        ),
    ];
    for (error, expected) in cases {
        let display = error.to_string();
        assert_eq!(render(error), expected, "{}", display);
    }
}

#[test]
fn syn_errors_convert_both_ways_keeping_every_message() {
    let ident: syn::Ident = parse("first");
    let meta: syn::Meta = parse("a(b, c)");
    let mut combined = syn::Error::new_spanned(&ident, "one");
    combined.combine(syn::Error::new_spanned(&meta, "two"));

    let error = Error::from(combined);
    assert_eq!(error.len(), 2);
    let leaves: Vec<_> = error
        .clone()
        .flatten()
        .into_iter()
        .map(|e| (e.to_string(), pointed(&e)))
        .collect();
    assert_eq!(
        leaves,
        [
            ("one".to_string(), Some("first".to_string())),
            ("two".to_string(), Some("a".to_string()))
        ]
    );

    let back = syn::Error::from(error);
    let messages: Vec<String> = back.into_iter().map(|e| e.to_string()).collect();
    assert_eq!(messages, ["one", "two"]);
}

#[test]
fn spans_and_locations() {
    let first: syn::Ident = parse("first");
    let second: syn::Ident = parse("second");
    let error = Error::custom("x").with_span(&first).with_span(&second);
    assert_eq!(
        pointed(&error).as_deref(),
        Some("first"),
        "the first span set wins"
    );
    assert!(error.has_span());

    // Anything with a span: a span itself, the call site included, and a
    // node without tokens, whose span syn gives as the call site.
    let span = second.span();
    assert_eq!(
        pointed(&Error::custom("x").with_span(&span)).as_deref(),
        Some("second")
    );
    for error in [
        Error::missing_field("a")
            .at("x")
            .with_span(&Span::call_site()),
        Error::missing_field("a")
            .at("x")
            .with_span(&syn::Fields::Unit),
    ] {
        assert!(error.has_span());
        assert_eq!(render(error), [rendered("Missing field `a`", None)]);
    }

    let bare = Error::custom("x");
    assert!(!bare.has_span() && bare.explicit_span().is_none());
    assert_eq!(
        format!("{:?}", bare.span()),
        format!("{:?}", Span::call_site())
    );

    let one = Error::missing_field("a").at("f").with_span(&first);
    let same = Error::multiple(vec![one.clone()]);
    assert_eq!(
        (same.to_string(), pointed(&same)),
        (one.to_string(), pointed(&one))
    );
}

#[test]
fn length_iteration_and_flattening() {
    let nested = Error::multiple(vec![
        Error::multiple(vec![Error::custom("A").at("a"), Error::custom("B")]).at("inner"),
        Error::custom("C"),
    ])
    .at("outer");
    assert_eq!(nested.len(), 3);
    let children: Vec<String> = nested.clone().into_iter().map(|e| e.to_string()).collect();
    assert_eq!(children, ["Multiple errors: (A at a, B) at inner", "C"]);
    let leaves: Vec<String> = nested
        .flatten()
        .into_iter()
        .map(|e| e.to_string())
        .collect();
    assert_eq!(
        leaves,
        ["A at outer/inner/a", "B at outer/inner", "C at outer"]
    );
}

#[test]
fn sibling_names_improve_unknown_field_suggestions() {
    let siblings = ["name", "value"];
    let cases = [
        // No suggestion yet: a sibling supplies one.
        (
            Error::unknown_field("nmae"),
            "Unknown field: `nmae`. Did you mean `name`?",
        ),
        // A better one already there is kept.
        (
            Error::unknown_field_with_alts("valeu", &["valeu_"]),
            "Unknown field: `valeu`. Did you mean `valeu_`?",
        ),
        // A worse one is replaced.
        (
            Error::unknown_field_with_alts("nmae", &["nmaexyz"]),
            "Unknown field: `nmae`. Did you mean `name`?",
        ),
        // Other kinds are unchanged.
        (Error::missing_field("nmae"), "Missing field `nmae`"),
    ];
    for (error, expected) in cases {
        assert_eq!(
            error
                .add_sibling_alts_for_unknown_field(&siblings)
                .to_string(),
            expected
        );
    }
    let inside = Error::multiple(vec![Error::unknown_field("nmae"), Error::custom("x")]);
    assert_eq!(
        inside
            .add_sibling_alts_for_unknown_field(&siblings)
            .to_string(),
        "Multiple errors: (Unknown field: `nmae`. Did you mean `name`?, x)"
    );
}

#[test]
fn kind_names_of_expressions_and_literals() {
    // Each at the expression's first token tree.
    for (source, name, at) in [
        ("a::b", "path", "a"),
        ("f(1)", "call", "f"),
        ("(1)", "paren", "(1)"),
        ("|x| x", "closure", "|"),
        ("[1, 2]", "array", "[1, 2]"),
        ("a.b", "field", "a"),
        ("-x", "unary", "-"),
        ("1 + 2", "binary", "1"),
        ("\"s\"", "lit", "\"s\""),
    ] {
        let expr: syn::Expr = parse(source);
        let error = Error::unexpected_expr_type(&expr);
        assert_eq!(error.to_string(), format!("Unexpected type `{}`", name));
        assert_eq!(pointed(&error).as_deref(), Some(at));
    }
    for (source, name) in [
        ("\"s\"", "string"),
        ("b\"s\"", "byte string"),
        ("b'x'", "byte"),
        ("'x'", "char"),
        ("1", "int"),
        ("1.5", "float"),
        ("true", "bool"),
        ("c\"s\"", "unknown"),
    ] {
        let lit: syn::Lit = parse(source);
        assert_eq!(
            Error::unexpected_lit_type(&lit).to_string(),
            format!("Unexpected type `{}`", name)
        );
    }
    let lit: syn::LitStr = parse(r#""a\tb""#);
    let error = Error::unknown_lit_str_value(&lit);
    // The decoded value, its tab shown escaped.
    assert_eq!(error.to_string(), "Unknown literal value `a\\tb`");
    assert_eq!(pointed(&error).as_deref(), Some(r#""a\tb""#));
}

fn panic_message(f: impl FnOnce()) -> Option<String> {
    let payload = catch_unwind(AssertUnwindSafe(f)).err()?;
    Some(
        payload
            .downcast_ref::<String>()
            .cloned()
            .or_else(|| payload.downcast_ref::<&str>().map(|s| s.to_string()))
            .unwrap_or_default(),
    )
}

#[test]
fn multiple_of_nothing_is_a_bug() {
    assert_eq!(
        panic_message(|| drop(Error::multiple(vec![]))).as_deref(),
        Some("Can't deal with 0 errors")
    );
}

#[test]
fn accumulator_finishing() {
    assert_eq!(Error::accumulator().finish_with(5).unwrap(), 5);

    let mut one = Error::accumulator();
    assert_eq!(one.handle(Ok(1)), Some(1));
    one.push(Error::missing_field("a").at("f"));
    let error = one.finish().unwrap_err();
    assert_eq!(
        (error.len(), error.to_string()),
        (1, "Missing field `a` at f".to_string())
    );

    let mut three = Error::accumulator();
    three.push(Error::custom("A"));
    assert_eq!(three.handle::<()>(Err(Error::custom("B"))), None);
    three.extend([Error::custom("C")]);
    let leaves: Vec<String> = three
        .finish()
        .unwrap_err()
        .into_iter()
        .map(|e| e.to_string())
        .collect();
    assert_eq!(leaves, ["A", "B", "C"]);

    let mut inner = Error::accumulator();
    inner.push(Error::custom("kept"));
    assert_eq!(inner.into_inner().len(), 1);
}

#[test]
fn accumulator_drop_check() {
    let with_two = || {
        let mut errors = Error::accumulator();
        errors.push(Error::custom("A"));
        errors.push(Error::multiple(vec![
            Error::custom("B"),
            Error::custom("C"),
        ]));
    };
    assert_eq!(
        panic_message(with_two).as_deref(),
        Some("quarvel::error::Accumulator dropped without being finished. 2 errors were lost.")
    );
    assert_eq!(
        panic_message(|| drop(Error::accumulator())).as_deref(),
        Some("quarvel::error::Accumulator dropped without being finished")
    );
    // Already unwinding: the drop stays silent, so only the first panic is seen.
    let unwinding = || {
        let mut errors = Error::accumulator();
        errors.push(Error::custom("A"));
        panic!("first");
    };
    assert_eq!(panic_message(unwinding).as_deref(), Some("first"));
}
