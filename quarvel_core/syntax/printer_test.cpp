/*
 * Checks that printed token text lexes back to the tokens it came from. Fixed cases pin the exact
 * text, spaces for readability included, while a sweep over the prefixes of one long text checks
 * only the round trip. The last test builds buffers by hand for token orders that lexing does not
 * yield, and compares just the printed text.
 */
#include "syntax/printer.h"

#include <gtest/gtest.h>

#include "syntax/lexer.h"

namespace quarvel::syntax {
namespace {

// Tokens alike but for their spans.
bool same_tokens(const TokenBuffer& a, const TokenBuffer& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const Token& x = a.at(i);
    const Token& y = b.at(i);
    if (x.kind != y.kind || x.flags != y.flags) return false;
    switch (x.kind) {
      case TokenKind::Ident:
      case TokenKind::Literal:
        // Each text is read through the buffer that holds its token, since the two sides come from
        // separate lexer runs.
        if (a.text_of(x) != b.text_of(y)) return false;
        break;
      case TokenKind::Punct:
      case TokenKind::Open:
      case TokenKind::Close:
        if (x.a != y.a) return false;
        break;
    }
  }
  return true;
}

TEST(Printer, PrintsTextThatLexesBack) {
  struct Case {
    const char* source;
    const char* printed;
  };
  // The number row shows the dot rules: `1 . 0` keeps a space because an alone dot follows a plain
  // integer, `1 .. 2` closes up because its first dot is joint, `1. ..` stays apart because the
  // literal ends in a dot, and `1u8 . x` closes up because of the suffix.
  const Case cases[] = {
      {"#[automatically_derived]\nimpl < T : Clone > ::quarvel::FromMeta for Opts<T> where T: 'static+Send {}",
       "#[automatically_derived] impl<T: Clone> ::quarvel::FromMeta for Opts<T> where T: 'static + Send {}"},
      {"fn f(a: &'a mut [u8; 2], b: r#type) -> Result<(), E> { let x = 1 .. 2; x.0.1 }",
       "fn f(a: &'a mut [u8; 2], b: r#type) -> Result<(), E> { let x = 1..2; x.0.1 }"},
      {"1 . foo 1 .. 2 1. .. 2 1u8 . x (1) . 0 1 . 0", "1 .foo 1..2 1. ..2 1u8.x(1).0 1 .0"},
      {"a / / b a /= b a <<= b x = = y a == b a != b", "a/ /b a/=b a<<=b x = = y a == b a != b"},
      {"match x { A => 1, B => { 2 } }", "match x { A => 1, B => { 2 } }"},
      {"r \"x\" b 'c' x 'a r # x b \"\"", "r \"x\" b 'c' x 'a r #x b \"\""},
      {"/// doc\nstruct S;", "#[doc = \" doc\"] struct S;"},
      {"\"s\"suf 'c' 'd' f(1)(2) x .. 'e' & 'f ..= 'g'", "\"s\"suf 'c' 'd' f(1)(2) x.. 'e'& 'f..= 'g'"},
      {"a::<B>::c!(x) #!", "a::<B>::c!(x) #!"},
      {"#[a] #[b] impl ::x::Y for<'a> Z { fn f() { if !a { match *b { _ => return; } } <T as ::U>::v() } }",
       "#[a] #[b] impl ::x::Y for<'a> Z { fn f() { if !a { match *b { _ => return; } } <T as ::U>::v() } }"},
      {"match <T as U>::x {}", "match <T as U>::x {}"},
      {"$crate :: a < $crate::b > $ crate $ crates", "$crate::a<$crate::b> $ crate$crates"},
  };
  for (const Case& c : cases) {
    auto first = lex(c.source);
    ASSERT_TRUE(first) << c.source;
    const std::string text = print_tokens(*first);
    // Exact text also catches a lost or extra optional space, which the token comparison below
    // would let through.
    EXPECT_EQ(text, c.printed) << c.source;
    auto again = lex(text);
    ASSERT_TRUE(again) << text << ": " << again.error().message;
    EXPECT_TRUE(same_tokens(*first, *again)) << c.source << " -> " << text;
  }
}

// Every prefix of a text that lexes prints back to the same tokens.
TEST(Printer, RoundTripsEveryLexablePrefix) {
  // Mostly outside groups, so that most prefixes lex.
  const std::string text =
      "#[quarvel(a = \"x\")] impl<'a, T: 'a + ?Sized> X for Y<T> where T: Fn(&'a u8) -> u8, "
      "let y = 1 .0 + 2. .max(3) - -1 / *p; x.0.1 <<= !a >>= b && c || d != e; z::<T>(|p| p) => f #! r#in "
      "b'x' b\"s\" 1u8 .. 2.5e3 ..= 'c' ... @ $ ~ ^ % 'label: r\"raw\"suffix +";
  size_t lexed = 0;
  for (size_t n = 0; n <= text.size(); ++n) {
    auto first = lex(std::string_view(text.data(), n));
    // A prefix that does not lex, such as one cut inside a group, has no tokens to compare.
    if (!first) continue;
    ++lexed;
    const std::string printed = print_tokens(*first);
    auto again = lex(printed);
    ASSERT_TRUE(again) << printed;
    EXPECT_TRUE(same_tokens(*first, *again)) << text.substr(0, n) << " -> " << printed;
  }
  // Without this floor the test would pass even if every prefix were skipped.
  EXPECT_GT(lexed, text.size() / 4) << "the prefixes exercise the printer";
}

TEST(Printer, TokensNoSourceCouldGiveStillPrintSafely) {
  // A joint `/` before `/` would start a comment; an invisible group prints
  // its contents; a range may start inside the buffer.
  TokenBuffer b;
  b.push_ident("x", SpanId());
  b.push_punct('/', Spacing::Joint, SpanId());
  b.push_punct('/', Spacing::Alone, SpanId());
  TokenIndex g = b.open_group(Delimiter::None, SpanId(), SpanId());
  b.push_ident("y", SpanId());
  b.push_punct('+', Spacing::Joint, SpanId());
  b.close_group(g, SpanId());
  b.push_ident("z", SpanId());
  // The joint `+` ends its run at the invisible close, so it gets no room as an operator and
  // prints as `y+z`, not `y + z`.
  EXPECT_EQ(print_tokens(b), "x/ /y+z");
  // A joint `$` before `crate` would print the one identifier `$crate`.
  TokenBuffer d;
  d.push_punct('$', Spacing::Joint, SpanId());
  d.push_ident("crate", SpanId());
  // The `$` check comes before the rule that glues joint puncts, so the space wins.
  EXPECT_EQ(print_tokens(d), "$ crate");
  // Record 4 is `y`, just past the invisible open at 3; the unmatched close at 6 prints nothing.
  EXPECT_EQ(print_tokens(TokenRange::of(b, 4, static_cast<uint32_t>(b.size()))), "y+z");
}

}  // namespace
}  // namespace quarvel::syntax
