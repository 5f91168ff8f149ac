//! Each conversion's accepted forms and refused forms, with the message and
//! the source text the error points at.

mod common;

use std::cell::{Cell, RefCell};
use std::collections::{BTreeMap, BTreeSet, HashMap, HashSet};
use std::fmt::Debug;
use std::num::NonZeroU8;
use std::path::PathBuf;
use std::rc::Rc;
use std::sync::Arc;

use common::{parse, pointed};
use proc_macro2::{Delimiter, Group, TokenStream, TokenTree};
use quarvel::ast::NestedMeta;
use quarvel::{Error, FromMeta};
use quote::ToTokens;
use syn::punctuated::Punctuated;
use syn::{Meta, Token};

/// What reading a meta item should give: the value shown, or each leaf
/// error's message with the text it points at (`""` for no span).
enum Want {
    Value(&'static str),
    Errors(&'static [(&'static str, &'static str)]),
}

use Want::{Errors, Value};

fn leaves(error: Error) -> Vec<(String, String)> {
    error
        .flatten()
        .into_iter()
        .map(|e| (e.to_string(), pointed(&e).unwrap_or_default()))
        .collect()
}

fn check_with<T: FromMeta>(rows: &[(&str, Want)], show: impl Fn(&T) -> String) {
    for (source, want) in rows {
        let got = T::from_meta(&parse::<Meta>(source));
        match (got, want) {
            (Ok(value), Value(expected)) => assert_eq!(show(&value), *expected, "`{}`", source),
            (Err(error), Errors(expected)) => {
                let expected: Vec<(String, String)> = expected
                    .iter()
                    .map(|(m, p)| (m.to_string(), p.to_string()))
                    .collect();
                assert_eq!(leaves(error), expected, "`{}`", source);
            }
            (Ok(value), Errors(_)) => panic!("`{}` gave {}", source, show(&value)),
            (Err(error), Value(_)) => panic!("`{}` failed: {:?}", source, leaves(error)),
        }
    }
}

fn check<T: FromMeta + Debug>(rows: &[(&str, Want)]) {
    check_with::<T>(rows, |v| format!("{:?}", v));
}

fn check_tokens<T: FromMeta + ToTokens>(rows: &[(&str, Want)]) {
    check_with::<T>(rows, |v| v.to_token_stream().to_string());
}

#[test]
fn unit_bool_char_string_pathbuf() {
    check::<()>(&[
        ("skip", Value("()")),
        ("skip = 1", Errors(&[("Unexpected type `int`", "1")])),
        (
            "skip(a)",
            Errors(&[("Unexpected meta-item format `list`", "skip")]),
        ),
    ]);
    check::<bool>(&[
        ("flag", Value("true")),
        ("flag = true", Value("true")),
        ("flag = false", Value("false")),
        (r#"flag = "false""#, Value("false")),
        (
            r#"flag = "yes""#,
            Errors(&[("Unknown literal value `yes`", r#""yes""#)]),
        ),
        (
            r#"flag = "True""#,
            Errors(&[("Unknown literal value `True`", r#""True""#)]),
        ),
        ("flag = 1", Errors(&[("Unexpected type `int`", "1")])),
        (
            "flag(x)",
            Errors(&[("Unexpected meta-item format `list`", "flag")]),
        ),
        ("flag = x", Errors(&[("Unexpected type `path`", "x")])),
        (
            "flag = (true)",
            Errors(&[("Unexpected type `paren`", "(true)")]),
        ),
    ]);
    check::<char>(&[
        ("c = 'x'", Value("'x'")),
        (
            r#"c = "x""#,
            Errors(&[("Unexpected type `string`", r#""x""#)]),
        ),
    ]);
    check::<String>(&[
        (r#"name = "a\"b""#, Value(r#""a\"b""#)),
        (
            "name",
            Errors(&[("Unexpected meta-item format `word`", "name")]),
        ),
        ("name = 'c'", Errors(&[("Unexpected type `char`", "'c'")])),
        (
            "name = b\"x\"",
            Errors(&[("Unexpected type `byte string`", "b\"x\"")]),
        ),
        ("name = f(1)", Errors(&[("Unexpected type `call`", "f")])),
        // A list that does not parse is reported at the offending token.
        // The malformed element, and the list where none is taken.
        (
            "name(a b)",
            Errors(&[
                ("expected `,`", "b"),
                ("Unexpected meta-item format `list`", "name"),
            ]),
        ),
    ]);
    check::<PathBuf>(&[(r#"p = "a/b.txt""#, Value(r#""a/b.txt""#))]);
}

#[test]
fn numbers() {
    check::<u8>(&[
        ("n = 5", Value("5")),
        ("n = 255u8", Value("255")),
        (r#"n = "42""#, Value("42")),
        (
            "n = 300",
            Errors(&[("Number `300` is out of range for `u8`", "300")]),
        ),
        (
            "n = -1",
            Errors(&[("Number `-1` is out of range for `u8`", "-")]),
        ),
        (
            r#"n = "300""#,
            Errors(&[("Number `300` is out of range for `u8`", r#""300""#)]),
        ),
        (
            r#"n = "x""#,
            Errors(&[("Unknown literal value `x`", r#""x""#)]),
        ),
        ("n = 1.5", Errors(&[("Unexpected type `float`", "1.5")])),
        ("n", Errors(&[("Unexpected meta-item format `word`", "n")])),
    ]);
    check::<i8>(&[
        ("n = -128", Value("-128")),
        (r#"n = "-3""#, Value("-3")),
        (
            "n = 128",
            Errors(&[("Number `128` is out of range for `i8`", "128")]),
        ),
    ]);
    check::<u64>(&[("n = 18446744073709551615", Value("18446744073709551615"))]);
    check::<i128>(&[(
        "n = -170141183460469231731687303715884105728",
        Value("-170141183460469231731687303715884105728"),
    )]);
    check::<usize>(&[("n = 1_000", Value("1000"))]);
    check::<f64>(&[
        ("x = 2.5", Value("2.5")),
        ("x = -2.5", Value("-2.5")),
        ("x = 3", Value("3.0")),
        (r#"x = "1e3""#, Value("1000.0")),
        (
            r#"x = "fast""#,
            Errors(&[("Unknown literal value `fast`", r#""fast""#)]),
        ),
    ]);
    check::<f32>(&[(
        "x = 1e40",
        Errors(&[("Number `1e40` is out of range for `f32`", "1e40")]),
    )]);
    check::<NonZeroU8>(&[
        ("n = 3", Value("3")),
        (
            "n = 0",
            Errors(&[("Number `0` is out of range for `NonZeroU8`", "0")]),
        ),
        (
            r#"n = "0""#,
            Errors(&[("Number `0` is out of range for `NonZeroU8`", r#""0""#)]),
        ),
    ]);
}

/// Inside a list a negative number parses as a negation; it still reads as
/// the number, with the error at its first token, the `-`.
#[test]
fn negative_numbers_inside_lists() {
    let items =
        NestedMeta::parse_meta_list("a = -1, b = -2.5, c = -1, d = -x".parse().unwrap()).unwrap();
    assert_eq!(i8::from_nested_meta(&items[0]).unwrap(), -1);
    assert_eq!(f64::from_nested_meta(&items[1]).unwrap(), -2.5);
    let error = u8::from_nested_meta(&items[2]).unwrap_err();
    assert_eq!(
        (error.to_string(), pointed(&error).unwrap()),
        ("Number `-1` is out of range for `u8`".into(), "-".into())
    );
    assert_eq!(
        i8::from_nested_meta(&items[3]).unwrap_err().to_string(),
        "Unexpected type `unary`"
    );
}

#[test]
fn wrappers() {
    check::<Option<String>>(&[
        (r#"name = "x""#, Value(r#"Some("x")"#)),
        (
            "name",
            Errors(&[("Unexpected meta-item format `word`", "name")]),
        ),
    ]);
    assert_eq!(Option::<String>::from_none(), Some(None));
    assert_eq!(String::from_none(), None);
    assert!(Flag::from_none().is_some());
    check::<Box<u8>>(&[("n = 1", Value("1"))]);
    check::<Rc<u8>>(&[("n = 1", Value("1"))]);
    check::<Arc<bool>>(&[("n", Value("true"))]);
    check::<RefCell<u8>>(&[("n = 1", Value("RefCell { value: 1 }"))]);
    check::<Cell<u8>>(&[("n = 1", Value("Cell { value: 1 }"))]);
    check_with::<Result<u8, Error>>(
        &[
            ("n = 1", Value("1")),
            (r#"n = "x""#, Value("Unknown literal value `x`")),
        ],
        |r| match r {
            Ok(v) => v.to_string(),
            Err(e) => e.to_string(),
        },
    );
}

use quarvel::util::Flag;

#[test]
fn collections() {
    check::<Vec<String>>(&[
        (r#"names("a", "b")"#, Value(r#"["a", "b"]"#)),
        ("names()", Value("[]")),
        (
            r#"names("a", 1, b)"#,
            Errors(&[
                ("Unexpected type `int`", "1"),
                ("Unexpected meta-item format `word`", "b"),
            ]),
        ),
    ]);
    check::<Vec<u8>>(&[("levels(1, -0, 3)", Value("[1, 0, 3]"))]);
    check::<HashMap<String, u8>>(&[
        ("m(a = 1)", Value(r#"{"a": 1}"#)),
        (
            r#"m("x")"#,
            Errors(&[("Unexpected meta-item format `literal`", r#""x""#)]),
        ),
        (
            r#"m(a = "x")"#,
            Errors(&[("Unknown literal value `x` at a", r#""x""#)]),
        ),
    ]);
    check::<BTreeMap<String, u8>>(&[("m(b = 2, a::c = 1)", Value(r#"{"a::c": 1, "b": 2}"#))]);
    check_with::<BTreeMap<syn::Ident, bool>>(
        &[
            ("m(a, b = false)", Value("a=true b=false")),
            (
                "m(a::b)",
                Errors(&[("Expected an identifier, found the path `a::b`", "a")]),
            ),
        ],
        |m| {
            m.iter()
                .map(|(k, v)| format!("{}={}", k, v))
                .collect::<Vec<_>>()
                .join(" ")
        },
    );
    check_with::<HashMap<syn::Path, String>>(&[(r#"m(a::b = "x")"#, Value("a :: b"))], |m| {
        m.keys().map(|k| k.to_token_stream().to_string()).collect()
    });
    check::<BTreeSet<String>>(&[(r#"s("b", "a")"#, Value(r#"{"a", "b"}"#))]);
    check::<HashSet<String>>(&[(r#"s("a", "a")"#, Errors(&[("Duplicate value", r#""a""#)]))]);

    // A repeated key is reported at its second occurrence.
    let meta: Meta = parse("m(a = 1, a = 2)");
    let error = HashMap::<String, u8>::from_meta(&meta).unwrap_err();
    assert_eq!(error.to_string(), "Duplicate field `a`");
    assert_eq!(error.span().start().column, "m(a = 1, ".len());
}

#[test]
fn syn_nodes() {
    check_tokens::<syn::Path>(&[
        (r#"p = "a::b""#, Value("a :: b")),
        ("p = a::b", Value("a :: b")),
        (
            r#"p = "a b""#,
            Errors(&[("Unknown literal value `a b`", r#""a b""#)]),
        ),
        ("p = 1", Errors(&[("Unexpected type `int`", "1")])),
        ("p = f()", Errors(&[("Unexpected type `call`", "f")])),
        ("p", Errors(&[("Unexpected meta-item format `word`", "p")])),
    ]);
    check_tokens::<syn::Ident>(&[
        ("i = foo", Value("foo")),
        (r#"i = "foo""#, Value("foo")),
        (
            "i = a::b",
            Errors(&[("Expected an identifier, found the path `a::b`", "a")]),
        ),
        (
            r#"i = "a-b""#,
            Errors(&[("Unknown literal value `a-b`", r#""a-b""#)]),
        ),
    ]);
    check_tokens::<syn::Type>(&[
        (r#"t = "Vec<u8>""#, Value("Vec < u8 >")),
        ("t = u8", Value("u8")),
    ]);
    // A string literal's contents are the expression; any other value is
    // taken as written.
    check_tokens::<syn::Expr>(&[
        ("e = 1 + 2", Value("1 + 2")),
        (r#"e = "1 + 2""#, Value("1 + 2")),
        (r#"e = "MIN_LEN""#, Value("MIN_LEN")),
        (r#"e = "\"x\"""#, Value(r#""x""#)),
        ("e = -3", Value("- 3")),
        ("e = 'c'", Value("'c'")),
        ("e = f(x)", Value("f (x)")),
        (
            r#"e = "1 +""#,
            Errors(&[("Unknown literal value `1 +`", r#""1 +""#)]),
        ),
        (
            r#"e = """#,
            Errors(&[("Unknown literal value ``", r#""""#)]),
        ),
        ("e", Errors(&[("Unexpected meta-item format `word`", "e")])),
    ]);
    check_with::<Vec<syn::Expr>>(&[(r#"es("a + 1", 2)"#, Value("a + 1|2"))], |v| {
        v.iter()
            .map(|e| e.to_token_stream().to_string())
            .collect::<Vec<_>>()
            .join("|")
    });
    check_tokens::<syn::ExprPath>(&[
        ("e = a::f", Value("a :: f")),
        (r#"e = "a::f""#, Value("a :: f")),
    ]);
    check_tokens::<syn::ExprArray>(&[
        ("a = [1, 2]", Value("[1 , 2]")),
        ("a = 1", Errors(&[("Unexpected type `int`", "1")])),
    ]);
    check_tokens::<syn::Lit>(&[("l = -3", Value("- 3")), ("l = 'c'", Value("'c'"))]);
    check_tokens::<syn::LitInt>(&[
        ("l = 7", Value("7")),
        (
            r#"l = "7""#,
            Errors(&[("Unexpected type `string`", r#""7""#)]),
        ),
    ]);
    check_tokens::<syn::LitStr>(&[
        (r#"l = "s""#, Value(r#""s""#)),
        ("l = 1", Errors(&[("Unexpected type `int`", "1")])),
    ]);
    check_tokens::<syn::LitBool>(&[("l = true", Value("true"))]);
    check_tokens::<Meta>(&[("any(x = 1)", Value("any (x = 1)")), ("w", Value("w"))]);
    check_tokens::<syn::WhereClause>(&[(r#"w = "where T: Clone""#, Value("where T : Clone"))]);
    check_tokens::<syn::Visibility>(&[
        (r#"v = "pub(crate)""#, Value("pub (crate)")),
        (r#"v = """#, Value("")),
    ]);
    check_tokens::<Punctuated<syn::WherePredicate, Token![,]>>(&[
        (
            r#"bound = "T: Clone, U: Default""#,
            Value("T : Clone , U : Default"),
        ),
        (r#"bound = """#, Value("")),
        (
            r#"bound = "T::: x""#,
            Errors(&[("Unknown literal value `T::: x`", r#""T::: x""#)]),
        ),
        (
            r#"bound("T: Clone", "U: Copy")"#,
            Value("T : Clone , U : Copy"),
        ),
    ]);
    check_tokens::<Punctuated<syn::Path, Token![,]>>(&[
        (r#"ps = "a, b::c""#, Value("a , b :: c")),
        ("ps(a, b::c)", Value("a , b :: c")),
    ]);
    // Each element of a list is read by syn's parser of the node: a string's
    // contents, or the element's own tokens; every refused one is reported.
    check_tokens::<Punctuated<syn::Ident, Token![,]>>(&[
        ("is(a, b)", Value("a , b")),
        (r#"is = "a, b,""#, Value("a , b ,")),
        (
            r#"is(a, b::c, "d", "e f", 1, g(h), i = j)"#,
            Errors(&[
                ("Unknown literal value `b::c`", "b"),
                ("Unknown literal value `e f`", r#""e f""#),
                ("Unexpected type `int`", "1"),
                ("Unexpected meta-item format `list`", "g"),
                ("Unexpected meta-item format `name-value`", "i"),
            ]),
        ),
        ("is = 1", Errors(&[("Unexpected type `int`", "1")])),
        ("is = a", Errors(&[("Unexpected type `path`", "a")])),
    ]);
    check_tokens::<Punctuated<syn::TypeParamBound, Token![+]>>(&[
        (r#"b = "Clone + Send""#, Value("Clone + Send")),
        ("b(Clone, Send)", Value("Clone + Send")),
        (
            r#"b = "Clone, Send""#,
            Errors(&[("Unknown literal value `Clone, Send`", r#""Clone, Send""#)]),
        ),
    ]);
    // Any node that syn parses, with any separator.
    check_tokens::<Punctuated<syn::FnArg, Token![,]>>(&[
        (
            r#"ctx = "a: u8, b: &mut Vec<u16>""#,
            Value("a : u8 , b : & mut Vec < u16 >"),
        ),
        (r#"ctx("a: u8", "b: u16")"#, Value("a : u8 , b : u16")),
        (r#"ctx = """#, Value("")),
    ]);
    check_tokens::<Punctuated<syn::Expr, Token![;]>>(&[
        (r#"es = "1 + 2; f(x)""#, Value("1 + 2 ; f (x)")),
        (
            r#"es = "1 +; 2""#,
            Errors(&[("Unknown literal value `1 +; 2`", r#""1 +; 2""#)]),
        ),
    ]);
    check_with::<Vec<syn::Path>>(&[("paths(a, b::c)", Value("a|b::c"))], |v| {
        v.iter()
            .map(quarvel::util::path_to_string)
            .collect::<Vec<_>>()
            .join("|")
    });
}

/// A value produced by a declarative macro arrives in an invisible group and
/// converts like the same value written directly.
#[test]
fn invisible_groups_are_looked_through() {
    fn grouped(name: &str, value: &str) -> Meta {
        let mut tokens: TokenStream = format!("{} =", name).parse().unwrap();
        tokens.extend([TokenTree::Group(Group::new(
            Delimiter::None,
            value.parse().unwrap(),
        ))]);
        syn::parse2(tokens).unwrap()
    }
    assert_eq!(String::from_meta(&grouped("s", r#""x""#)).unwrap(), "x");
    assert_eq!(u8::from_meta(&grouped("n", "7")).unwrap(), 7);
    let path = syn::Path::from_meta(&grouped("p", "a::b")).unwrap();
    assert_eq!(quarvel::util::path_to_string(&path), "a::b");
    // `with = $f` of a `macro_rules!` given `$f:path` or `$f:expr`: the
    // callable is the group's content.
    for value in ["a::b", "|m| f(m)"] {
        let callable = quarvel::util::Callable::from_meta(&grouped("with", value)).unwrap();
        let expr: syn::Expr = callable.into();
        assert!(!matches!(expr, syn::Expr::Group(_)), "{value}");
        assert_eq!(
            expr.to_token_stream().to_string(),
            value.parse::<TokenStream>().unwrap().to_string()
        );
    }
    assert_eq!(
        quarvel::util::Callable::from_meta(&grouped("with", "1"))
            .unwrap_err()
            .to_string(),
        "Unexpected type `lit`"
    );
}

/// A bare literal in a list goes to `from_value`, a meta item to `from_meta`.
#[test]
fn nested_meta_routes_by_element() {
    let items = NestedMeta::parse_meta_list(r#""x", name = "y", word"#.parse().unwrap()).unwrap();
    assert_eq!(String::from_nested_meta(&items[0]).unwrap(), "x");
    assert_eq!(String::from_nested_meta(&items[1]).unwrap(), "y");
    assert_eq!(
        String::from_nested_meta(&items[2]).unwrap_err().to_string(),
        "Unexpected meta-item format `word`"
    );
}
