//! Option values nested deeper than the parsers may recurse are refused with
//! a located error, on a 2 MB thread in an unoptimised build; nesting up to
//! the limit, and long flat chains, are read.

use quarvel::ast::NestedMeta;
use quarvel::{FromMeta, Result};

/// The deepest nesting the runtime accepts; a generic argument list and a
/// prefix operator (a reference) count two levels.
const LIMIT: usize = 32;

/// Runs `f` on a thread with a 2 MB stack, the default of spawned threads.
fn on_small_stack<T: Send + 'static>(f: impl FnOnce() -> T + Send + 'static) -> T {
    on_stack(2 << 20, f)
}

/// Runs `f` on a thread with the stack rustc runs a procedural macro on:
/// its main thread's 8 MB.
fn on_compiler_stack<T: Send + 'static>(f: impl FnOnce() -> T + Send + 'static) -> T {
    on_stack(8 << 20, f)
}

fn on_stack<T: Send + 'static>(bytes: usize, f: impl FnOnce() -> T + Send + 'static) -> T {
    std::thread::Builder::new()
        .stack_size(bytes)
        .spawn(f)
        .expect("thread starts")
        .join()
        .expect("no stack overflow")
}

fn meta(source: &str) -> syn::Meta {
    syn::parse_str(source).unwrap_or_else(|e| panic!("`{}`: {}", source, e))
}

/// The message and the column of the error's start.
fn refusal<T: std::fmt::Debug>(result: Result<T>) -> (String, Option<usize>) {
    let error = result.expect_err("refused");
    (
        error.to_string(),
        error.explicit_span().map(|s| s.start().column),
    )
}

#[derive(Debug, FromMeta)]
struct Node {
    #[quarvel(default)]
    child: Option<Box<Node>>,
    #[quarvel(default)]
    ty: Option<syn::Type>,
    #[quarvel(default)]
    value: Option<syn::Expr>,
}

impl Node {
    fn depth(&self) -> usize {
        self.child.as_ref().map_or(0, |c| 1 + c.depth())
    }
}

/// `node(child(child(..)))` with `n` children.
fn children(n: usize) -> String {
    format!("node({}{})", "child(".repeat(n), ")".repeat(n))
}

#[test]
fn nested_options_read_to_the_limit_and_are_refused_past_it() {
    on_small_stack(|| {
        // The list inside `node(..)` holds `n` groups.
        let node = Node::from_meta(&meta(&children(LIMIT))).expect("at the limit");
        assert_eq!(node.depth(), LIMIT);
        // Deeper input makes syn's and proc-macro2's own handling of the
        // test's tokens recurse, outside the compiler.
        for n in [LIMIT + 1, 1_000] {
            // Refused at the group that crosses the limit, before any of it
            // is read.
            let at = "node(".len() + LIMIT * "child(".len() + "child".len();
            assert_eq!(
                refusal(Node::from_meta(&meta(&children(n)))),
                ("nesting too deep".to_string(), Some(at)),
                "{n} children"
            );
        }
    });
}

#[test]
fn deep_values_in_strings_are_refused_at_the_string() {
    // (key, value in a string, accepted)
    let generics = |n: usize| format!("{}u8{}", "Vec<".repeat(n), ">".repeat(n));
    let parens = |n: usize| format!("{}1{}", "(".repeat(n), ")".repeat(n));
    let cases = [
        ("ty", generics(LIMIT / 2), true),
        ("ty", generics(LIMIT / 2 + 1), false),
        ("ty", generics(200), false),
        ("ty", format!("{}u8", "&".repeat(LIMIT / 2)), true),
        ("ty", format!("{}u8", "&".repeat(LIMIT / 2 + 1)), false),
        (
            "ty",
            format!("{}u8{}", "(".repeat(LIMIT), ",)".repeat(LIMIT)),
            true,
        ),
        (
            "ty",
            format!("{}u8{}", "(".repeat(LIMIT + 1), ",)".repeat(LIMIT + 1)),
            false,
        ),
        // Chains that syn reads without recursion are not nesting.
        ("ty", format!("[u8; 1{}]", " + 1".repeat(200)), true),
        (
            "ty",
            format!("Vec<{}u8>", "&'static ".repeat(LIMIT / 2 - 1)),
            true,
        ),
        ("value", parens(LIMIT), true),
        ("value", parens(LIMIT + 1), false),
        ("value", parens(5_000), false),
    ];
    on_small_stack(move || {
        for (key, text, accepted) in cases {
            let source = format!("node({key} = {text:?})");
            let result = Node::from_meta(&meta(&source));
            if accepted {
                let read = |node: &Node| match key {
                    "ty" => node.ty.is_some(),
                    _ => node.value.is_some(),
                };
                assert!(
                    result.as_ref().is_ok_and(read),
                    "`{text}`: {:?}",
                    result.err()
                );
            } else {
                // At the string, which starts after `node(KEY = `.
                let at = "node(".len() + key.len() + " = ".len();
                assert_eq!(
                    refusal(result),
                    (format!("nesting too deep at {key}"), Some(at)),
                    "`{text}`"
                );
            }
        }
    });
}

#[test]
fn strings_nested_too_deep_are_refused_before_their_text_is_lexed() {
    // Inside the compiler, rustc lexes a string's text and builds its
    // groups by recursion: 15,000 of them overflow its stack. So the text
    // is refused when it opens more groups than the limit, whether or not
    // they close (rustc would find out only after lexing them).
    let deep =
        |open: &str, close: &str| format!("{}u8{}", open.repeat(15_000), close.repeat(15_000));
    let refused = [
        deep("(", ",)"),
        deep("(", ""),
        deep("[", ""),
        deep("{", "}"),
        format!("{}u8", "[(".repeat(LIMIT / 2 + 1)),
    ];
    // Delimiters inside literals and comments open no group, nor does a
    // lifetime start a character literal.
    let opens = "([{".repeat(40);
    let accepted = [
        format!("[u8; {{ let _ = {opens:?}; 1 }}]"),
        format!("[u8; r#\"\"{opens}\"#.len() + br\"{opens}\".len()]"),
        format!(
            "[u8; [{}'\\'', b'(', '\\u{{28}}'].len()]",
            "'(', ".repeat(100)
        ),
        format!("[u8; 1 /* {opens} /* {opens} */ {opens} */ + 1]"),
        format!("[u8; 1 // {opens}\n + 1]"),
        "(&'a (u8,), &'b [&'c (u8,); 1])".to_string(),
    ];
    on_compiler_stack(move || {
        for text in refused {
            let source = format!("node(ty = {text:?})");
            match Node::from_meta(&meta(&source)) {
                Err(error) => assert_eq!(error.to_string(), "nesting too deep at ty"),
                Ok(_) => panic!("accepted `{}..`", &text[..40]),
            }
        }
        for text in accepted {
            let source = format!("node(ty = {text:?})");
            let node = Node::from_meta(&meta(&source));
            assert!(
                node.as_ref().is_ok_and(|n| n.ty.is_some()),
                "`{text}`: {:?}",
                node.err()
            );
        }
    });
}

#[test]
fn long_chains_are_refused_as_too_long_with_their_limit() {
    // A chain builds a node one level deeper per link, which printing and
    // dropping walk by recursion: a long one is refused, and the message
    // says what is too long. The list's `=` takes a level's share, so a
    // bare value takes 8 links fewer than the same text in a string.
    let chain = |first: &str, link: &str, n: usize| format!("{first}{}", link.repeat(n));
    let too_long = |n: usize| format!("expression too long: more than {n} operators in a chain");
    // (first operand, link, the links a bare value may have, where in its
    // first link too many a bare value is refused)
    let forms = [
        ("1", " + 1", 248, 1),
        ("a", " as u8", 248, 1),
        ("x", "?", 248, 0),
        // A call's or an index's group weighs a level with its link.
        ("x", ".f()", 241, 2),
        ("x", "[0]", 241, 0),
        ("f", "(0)", 241, 0),
    ];
    on_small_stack(move || {
        for (first, link, limit, cross) in forms {
            // At the limit the value is read, and the node built of it is
            // printed, cloned and dropped within the thread's stack.
            let source = format!("node(value = {})", chain(first, link, limit));
            let node = Node::from_meta(&meta(&source));
            let value = node.expect(link).value.expect("read");
            let printed = quote::ToTokens::to_token_stream(&value).to_string();
            assert!(printed.len() > limit, "`{link}`");
            assert_eq!(value.clone(), value);
            // One more is refused at the link that crosses the limit, and
            // so is a chain of any length.
            for n in [limit + 1, 20_000] {
                let source = format!("node(value = {})", chain(first, link, n));
                let at = "node(value = ".len() + first.len() + limit * link.len() + cross;
                let want = (too_long(limit), Some(at));
                assert_eq!(
                    refusal(Node::from_meta(&meta(&source))),
                    want,
                    "`{link}` x{n}"
                );
            }
            // In a string there is no `=`: the string is refused as a whole.
            let in_string = |n: usize| format!("node(value = {:?})", chain(first, link, n));
            let node = Node::from_meta(&meta(&in_string(limit + 8)));
            let value = node.expect(link).value.expect("read");
            drop(quote::ToTokens::to_token_stream(&value).to_string());
            for n in [limit + 9, 20_000] {
                let want = (
                    format!("{} at value", too_long(limit + 8)),
                    Some("node(value = ".len()),
                );
                let got = refusal(Node::from_meta(&meta(&in_string(n))));
                assert_eq!(got, want, "`{link}` x{n} in a string");
            }
        }
        // Links of every kind count in one chain.
        for (n, read) in [(80, true), (81, false), (20_000, false)] {
            let source = format!("node(value = {})", chain("x", "?.f[0]", n));
            match Node::from_meta(&meta(&source)) {
                Ok(node) => assert!(read && node.value.is_some(), "x{n}"),
                Err(error) => {
                    assert!(!read, "x{n}: {error}");
                    assert!(error.to_string().starts_with("expression too long"));
                }
            }
        }
        // A chain inside nesting at the limit is nesting.
        let nested = format!("{}1 + 1{}", "(".repeat(LIMIT - 1), ")".repeat(LIMIT - 1));
        let source = format!("node(value = {nested})");
        assert_eq!(
            refusal(Node::from_meta(&meta(&source))).0,
            "nesting too deep"
        );
        // In a string inside a type, at the string.
        let ty = format!("[u8; {}]", chain("1", " + 1", 300));
        let source = format!("node(ty = {ty:?})");
        assert_eq!(
            refusal(Node::from_meta(&meta(&source))).0,
            format!("{} at ty", too_long(248))
        );
    });
}

#[test]
fn deep_expression_values_are_refused_even_under_unknown_keys() {
    // The list's own level holds the `=`, so `LIMIT - 1` groups fit.
    let parens = |n: usize| format!("{}1{}", "(".repeat(n), ")".repeat(n));
    on_small_stack(move || {
        let node = Node::from_meta(&meta(&format!("node(value = {})", parens(LIMIT - 1))));
        assert!(node.expect("at the limit").value.is_some());
        let chain = format!("node(value = 1{})", " + 1".repeat(200));
        assert!(Node::from_meta(&meta(&chain)).is_ok());
        for key in ["value", "unknown"] {
            let source = format!("node({key} = {})", parens(700));
            let at = "node(".len() + key.len() + " = ".len() + LIMIT - 1;
            assert_eq!(
                refusal(Node::from_meta(&meta(&source))),
                ("nesting too deep".to_string(), Some(at)),
                "{key}"
            );
        }
    });
    // Prefix operators nest; the element list refuses them before syn.
    let negations = format!("x = {}1", "- ".repeat(1000));
    let tokens = negations.parse().expect("lexes");
    let error = NestedMeta::parse_meta_list(tokens).expect_err("refused");
    assert_eq!(error.to_string(), "nesting too deep");
}

#[test]
fn closures_count_a_level_each_however_their_parameters_are_written() {
    // A closure's body nests to the right until the end of its element;
    // commas between its parameters end nothing. The list's `=` takes a
    // level's share, so `LIMIT - 1` fit.
    let forms = ["|a| ", "|a, b| ", "||", "|| ", "move |a| "];
    on_small_stack(move || {
        for form in forms {
            for (n, accepted) in [(LIMIT - 1, true), (LIMIT, false), (5_000, false)] {
                let source = format!("node(value = {}1)", form.repeat(n));
                let result = Node::from_meta(&meta(&source));
                if accepted {
                    assert!(result.is_ok(), "`{form}` x{n}: {:?}", result.err());
                } else {
                    assert_eq!(refusal(result).0, "nesting too deep", "`{form}` x{n}");
                }
            }
        }
        // Closures side by side are no nesting.
        let list = format!("node(value = [{}])", "|a, b| a, ".repeat(1_000));
        assert!(Node::from_meta(&meta(&list)).is_ok());
    });
}
