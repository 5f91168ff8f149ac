//! The list reader builds exactly the nodes, and reports exactly the errors,
//! that syn's parser makes of the same tokens through `NestedMeta`'s `Parse`.

use proc_macro2::TokenStream;
use quarvel::ast::NestedMeta;
use syn::parse::Parser;
use syn::punctuated::Punctuated;
use syn::Token;

/// The elements, or the error's message and position.
fn shown(result: syn::Result<Vec<NestedMeta>>) -> Result<Vec<NestedMeta>, (String, String)> {
    result.map_err(|e| {
        let start = e.span().start();
        (e.to_string(), format!("{}:{}", start.line, start.column))
    })
}

/// The list reader gives what syn's own parse of a comma-separated list
/// gives: the same items, or the same error at the same place.
fn assert_reads_as_syn(tokens: TokenStream, input: &str) {
    let ours = shown(NestedMeta::parse_meta_list(tokens.clone()));
    let syns = shown(
        Punctuated::<NestedMeta, Token![,]>::parse_terminated
            .parse2(tokens)
            .map(|items| items.into_iter().collect()),
    );
    assert_eq!(ours, syns, "({input})");
}

#[test]
fn lists_read_as_syn_reads_them() {
    let inputs = [
        // Values that need no expression parser.
        r#"a = 1, b = "x", c = 'c', d = 1.5, e = true, f = false, g = b"x""#,
        "a = b, c = d::e::f, g = r#type, h = r#fn::x",
        // Values that do: keywords, paths syn treats apart, operators,
        // commas inside closures and generic arguments.
        "a = self, b = self::x, c = crate::y, d = super::z, e = Self, f = _",
        "a = ::x::y, b = x::<A, B>, c = <T as Tr>::f, d = f::<A>()",
        "a = |x, y| x + y, b = 2",
        "a = move |x| x, b = || {}, c = |(a, b): (u8, u8)| a",
        "a = -1, b = - 2.5, c = !x, d = &x, e = 1 + 2 * 3, f = x.y.z()",
        "a = [1, 2], b = (1, 2), c = { 1 }, d = f(1, 2), e = S { x: 1 }",
        "a = x as u8, b = x < y, c = x > y, d = a < b && c > d",
        "a = 1..2, b = .., c = x?, d = m!(1, 2), e = if x { 1 } else { 2 }",
        "a = 1, b = \"s\" , c = 'x' ,",
        "a = true = 1",
        "true = 1, false, true",
        // Malformed values and lists.
        "a = , b",
        "a =",
        "a = 1 2",
        "a = b c",
        "a = x::, b",
        "a = |x, b = 1",
        "a = f::<A, b = 1",
        "a = fn, b",
        "a = 1 + , b",
        "a = b::c d",
        "a == 1",
        "a = -, b",
    ];
    for input in inputs {
        assert_reads_as_syn(input.parse().expect("lexes"), input);
    }
}

/// Lists made of random fragments, from a fixed seed: the reader and syn's
/// parser agree on every one, well-formed or not.
#[test]
fn random_lists_read_as_syn_reads_them() {
    const FRAGMENTS: &[&str] = &[
        "a",
        "b::c",
        "::d",
        "r#type",
        "true",
        "false",
        "self",
        "fn",
        "_",
        "=",
        "==",
        ",",
        ",",
        ",",
        "1",
        "-",
        "2.5",
        "\"s\"",
        "'c'",
        "b\"x\"",
        "(x, y)",
        "[1]",
        "{ z }",
        "|",
        "<",
        ">",
        "::",
        ":",
        "&",
        "!",
        "+",
        ".",
        "..",
        "?",
        "#",
        "x(a = 1, b)",
        "f::<A, B>",
        "as",
        "u8",
        "move",
        "|p, q|",
        "a = 1",
        "b = \"v\"",
    ];
    // A small linear congruential generator: the same lists on every run.
    let mut state: u64 = 0x2545_F491_4F6C_DD1D;
    let mut next = |n: usize| {
        state = state
            .wrapping_mul(6_364_136_223_846_793_005)
            .wrapping_add(1_442_695_040_888_963_407);
        (state >> 33) as usize % n
    };
    for _ in 0..3000 {
        let len = next(9);
        let input: Vec<&str> = (0..len).map(|_| FRAGMENTS[next(FRAGMENTS.len())]).collect();
        let input = input.join(" ");
        let Ok(tokens) = input.parse::<TokenStream>() else {
            continue;
        };
        assert_reads_as_syn(tokens, &input);
    }
}

/// A list holding a declarative macro's invisible group is read by syn's
/// cursor; a malformed element there also gives its error in its place,
/// and reading goes on after the next comma.
#[test]
fn invisible_groups_recover_as_plain_lists() {
    use proc_macro2::{Delimiter, Group, TokenTree};
    let group = |tokens: TokenStream| TokenTree::Group(Group::new(Delimiter::None, tokens));
    let value = group(quote::quote!(1 +));
    let name = group(quote::quote!(n));
    let tokens = quote::quote!(a = #value, bogus = 2, #name = 999, c d, e);
    let shown: Vec<String> = NestedMeta::parse_meta_list_recovering(tokens)
        .iter()
        .map(|element| match element {
            Ok(item) => quote::ToTokens::to_token_stream(item).to_string(),
            Err(e) => format!("error: {e}"),
        })
        .collect();
    assert_eq!(
        shown,
        [
            "error: unexpected end of input, expected an expression",
            "bogus = 2",
            "n = 999",
            "error: expected `,`",
            "e",
        ]
    );
}
