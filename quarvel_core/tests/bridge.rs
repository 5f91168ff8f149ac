//! The token bridge: every kind of token goes to the engine and back with
//! its text, spacing, delimiter and span unchanged.

use proc_macro2::{Span, TokenStream, TokenTree};
use std::str::FromStr;

/// Every token of a stream in order, groups opened, with its text and the
/// start and end of its span.
fn describe(stream: TokenStream, out: &mut Vec<String>) {
    fn pos(s: Span) -> String {
        format!(
            "{}:{}-{}:{}",
            s.start().line,
            s.start().column,
            s.end().line,
            s.end().column
        )
    }
    for tree in stream {
        match tree {
            TokenTree::Group(g) => {
                out.push(format!(
                    "open {:?} {} {} {}",
                    g.delimiter(),
                    pos(g.span()),
                    pos(g.span_open()),
                    pos(g.span_close())
                ));
                describe(g.stream(), out);
                out.push("close".into());
            }
            TokenTree::Ident(i) => out.push(format!("ident {} {}", i, pos(i.span()))),
            TokenTree::Punct(p) => out.push(format!(
                "punct {} {:?} {}",
                p.as_char(),
                p.spacing(),
                pos(p.span())
            )),
            TokenTree::Literal(l) => out.push(format!("lit {} {}", l, pos(l.span()))),
        }
    }
}

fn round_trip(source: &str) -> (Vec<String>, Vec<String>) {
    let input = TokenStream::from_str(source).expect("test input lexes");
    let mut before = Vec::new();
    describe(input.clone(), &mut before);
    let output = quarvel_core::echo(input).expect("echo succeeds");
    let mut after = Vec::new();
    describe(output, &mut after);
    (before, after)
}

#[test]
fn every_token_kind_round_trips_with_its_span() {
    let cases = [
        "struct S { a: u8, r#type: Vec<u8> }",
        "a += b; x => y; 'a: loop {} ..= .. :: -> <<= #!",
        "f(1u8, 2.5e3f64, 0x1F_u32, -1, 'c', b'b', \"s\\n\\\"\", b\"bytes\", c\"cstr\")",
        "r#\"raw\"# r##\"with \"# hashes\"## br#\"raw bytes\"#",
        "[1; 3] (a, b) {} [] () ",
        "#[doc = \" comment\"] pub(crate) enum E<'a, T: ?Sized> where T: 'a {}",
        "r#match r#async self Self crate super",
        "\"plain text\" \"\" \"it's\" 0 7 42 18446744073709551615 99999999999999999999 007 0_1",
        "\"unicode: \u{e9}\u{4e2d}\" '\u{4e2d}'",
    ];
    for source in cases {
        let (before, after) = round_trip(source);
        assert_eq!(before, after, "round trip of {source}");
    }
}

#[test]
fn invisible_groups_and_empty_streams_round_trip() {
    use proc_macro2::{Delimiter, Group};
    let inner = TokenStream::from_str("a + b").unwrap();
    let stream: TokenStream = [TokenTree::Group(Group::new(Delimiter::None, inner))]
        .into_iter()
        .collect();
    let mut before = Vec::new();
    describe(stream.clone(), &mut before);
    let mut after = Vec::new();
    describe(quarvel_core::echo(stream).unwrap(), &mut after);
    assert_eq!(before, after);
    assert!(quarvel_core::echo(TokenStream::new()).unwrap().is_empty());
}

#[test]
fn flatten_records_layout() {
    let wire = quarvel_core::flatten(TokenStream::from_str("r#a (b)").unwrap());
    let kinds: Vec<(u8, u8)> = wire.tokens.iter().map(|t| (t.kind, t.flags)).collect();
    // raw ident, open paren, ident, close paren
    assert_eq!(kinds, [(0, 1), (3, 0), (0, 0), (4, 0)]);
    assert_eq!(wire.tokens[1].a, 3, "open names its close");
    assert_eq!(&wire.text, b"ab");
    // One span per leaf token, three per group.
    assert_eq!(wire.spans.len(), 5);
}

extern "C" {
    fn qv_token_size() -> usize;
}

/// The record's size is the engine's `sizeof(Token)`, one fact for both
/// sides; its fields are in the order and at the offsets tokens/token.h
/// documents, which the engine asserts of its own record.
#[test]
fn wire_records_are_the_engines_token_records() {
    use quarvel_core::WireToken;
    use std::mem::{offset_of, size_of};
    // SAFETY: a pure function of the engine.
    assert_eq!(size_of::<WireToken>(), unsafe { qv_token_size() });
    let offsets = [
        offset_of!(WireToken, kind),
        offset_of!(WireToken, flags),
        offset_of!(WireToken, reserved),
        offset_of!(WireToken, span),
        offset_of!(WireToken, a),
        offset_of!(WireToken, b),
    ];
    assert_eq!(offsets, [0, 1, 2, 4, 8, 12]);
}

#[test]
fn from_meta_item_reports_its_replacement() {
    let out = quarvel_core::expand(
        quarvel_core::Derive::FromMetaItem,
        TokenStream::from_str("not an item").unwrap(),
    )
    .unwrap();
    assert_eq!(
        out.to_string(),
        ":: core :: compile_error ! { \"quarvel::FromMetaItem has been replaced by quarvel::FromMeta\" }"
    );
}

#[test]
fn abandoned_expansions_come_back_as_their_message() {
    // The engine returns the message over the C ABI, with no output; the
    // macro's entry panics with it. The same input twice: an abandoned
    // expansion leaves nothing behind for the next one on the thread.
    for _ in 0..2 {
        let input = TokenStream::from_str("struct S<T> { a: impl Sized + use<T> }").unwrap();
        assert_eq!(
            quarvel_core::expand(quarvel_core::Derive::FromMeta, input).unwrap_err(),
            "Unknown TypeParamBound: TypeParamBound::PreciseCapture(use<T>)"
        );
        let input = TokenStream::from_str("struct S { a: u8 }").unwrap();
        assert!(quarvel_core::expand(quarvel_core::Derive::FromMeta, input).is_ok());
    }
}

/// `open` `depth` times, `inner`, then `close` as many times.
fn nested(depth: usize, open: &str, inner: &str, close: &str) -> String {
    format!("{}{inner}{}", open.repeat(depth), close.repeat(depth))
}

/// What the FromMeta derive makes of `source`: an impl, or "nesting too
/// deep" (or another error), called from a thread with `stack` bytes, the
/// engine's own thread given `engine_stack`.
fn expand_on_stack(source: String, stack: usize, engine_stack: usize) -> String {
    std::thread::Builder::new()
        .stack_size(stack)
        .spawn(move || {
            let input = TokenStream::from_str(&source).unwrap();
            let out = quarvel_core::expand_with_stack(
                quarvel_core::Derive::FromMeta,
                input,
                engine_stack,
            )
            .unwrap();
            out.to_string()
        })
        .unwrap()
        .join()
        .unwrap()
}

#[test]
fn deep_input_fits_the_stack_with_margin() {
    // The engine runs on a thread of its own, so a caller with little
    // stack left does not matter (a quarter of a megabyte here, where
    // flattening and rebuilding the tokens run). Input nested up to the
    // parser's limit fits in half of that thread's stack, and deeper input
    // is refused with an error rather than overflow. The deepest forms at
    // the limit take about 2.7 MB with the engine unoptimised (Clang at
    // -O0): a change that makes the frames half as large again fails here.
    const STACK: usize = 256 * 1024;
    const ENGINE: usize = quarvel_core::ENGINE_STACK / 2;
    let field = |ty: String| format!("struct S {{ a: {ty} }}");
    let at_limit = [
        field(nested(126, "Vec<", "u8", ">")),
        field(nested(125, "Vec<&'a &mut ", "u8", ">")),
        field(nested(125, "&'a Vec<&'a mut ", "u8", ">")),
        field(nested(126, "(", "u8", ",)")),
        format!(
            "struct S<T> where T: {} {{ a: T }}",
            nested(126, "Tr<", "X", ">")
        ),
        field(format!("[u8; {}]", nested(124, "(", "1", " as u8)"))),
        field(nested(41, "Box<dyn Fn() -> ", "u8", ">")),
    ];
    for source in at_limit {
        let out = expand_on_stack(source.clone(), STACK, ENGINE);
        assert!(
            out.contains("impl"),
            "an impl at the limit: {}",
            &source[..60]
        );
    }
    // Chains are read in a loop, however long: none is nesting.
    let chains = [
        field(format!("[u8; 1{}]", " + 1".repeat(10_000))),
        field(format!("[u8; 1{}]", " * 2 - 1 == x || y".repeat(2_000))),
        field(format!("{}u8", "&'static ".repeat(10_000))),
        field(format!("{}u8", "&'a mut *const ".repeat(5_000))),
        field(format!("[u8; x{}]", ".f(1).g?.0[2]".repeat(5_000))),
        field(format!("[u8; {}x]", "-!*&".repeat(5_000))),
    ];
    for source in chains {
        let out = expand_on_stack(source.clone(), STACK, ENGINE);
        assert!(
            out.contains("impl"),
            "an impl for a chain: {}",
            &source[..60]
        );
    }
    let too_deep = [
        field(nested(2000, "Vec<", "u8", ">")),
        field(nested(100_000, "(", "u8", ")")),
        field(nested(2000, "fn() -> ", "u8", "")),
        field(format!("[u8; {}]", nested(2000, "x = ", "1", ""))),
    ];
    for source in too_deep {
        let out = expand_on_stack(source.clone(), STACK, ENGINE);
        assert!(
            out.contains("nesting too deep"),
            "refused: {}",
            &source[..60]
        );
    }
}

/// A local of the generated code written inside a magic field's expression
/// is shown at the user's field (so a type error lands there) while the
/// rest of the code's locals stay at the call site.
#[test]
fn span_located_at_the_users_field() {
    let input = TokenStream::from_str("struct S {\n    ident: u8,\n}").unwrap();
    let out = quarvel_core::expand(quarvel_core::Derive::FromDeriveInput, input).unwrap();
    let mut shown = Vec::new();
    describe(out, &mut shown);
    let at: Vec<&String> = shown
        .iter()
        .filter(|t| t.starts_with("ident __di "))
        .collect();
    // The parameter, at the call site (1:0 outside the compiler), then the
    // receiver of `__di.ident.clone()`, at the field.
    assert_eq!(at, ["ident __di 1:0-1:0", "ident __di 2:4-2:9"]);
}
