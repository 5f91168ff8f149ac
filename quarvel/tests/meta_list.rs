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
        let tokens: TokenStream = input.parse().expect("lexes");
        let ours = shown(NestedMeta::parse_meta_list(tokens.clone()));
        let syns = shown(
            Punctuated::<NestedMeta, Token![,]>::parse_terminated
                .parse2(tokens)
                .map(|items| items.into_iter().collect()),
        );
        assert_eq!(ours, syns, "({input})");
    }
}
