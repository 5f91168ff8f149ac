#include "syntax/printer.h"

#include <gtest/gtest.h>

#include "syntax/lexer.h"

namespace quarvel {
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
  const Case cases[] = {
      {"#[automatically_derived]\nimpl < T : Clone > ::quarvel::FromMeta for Opts<T> where T: 'static {}",
       "#[automatically_derived] impl<T: Clone> ::quarvel::FromMeta for Opts<T> where T: 'static {}"},
      {"fn f(a: &'a mut [u8; 2], b: r#type) -> Result<(), E> { let x = 1 .. 2; x.0.1 }",
       "fn f(a: &'a mut [u8; 2], b: r#type) -> Result<(), E> { let x = 1..2; x.0.1 }"},
      {"1 . foo 1 .. 2 1. .. 2 1u8 . x (1) . 0 1 . 0", "1 .foo 1..2 1. ..2 1u8.x(1).0 1 .0"},
      {"a / / b a /= b a <<= b x = = y a == b a != b", "a/ /b a/=b a<<=b x = = y a == b a != b"},
      {"match x { A => 1, B => { 2 } }", "match x { A => 1, B => { 2 } }"},
      {"r \"x\" b 'c' x 'a r # x b \"\"", "r \"x\" b 'c' x 'a r #x b \"\""},
      {"/// doc\nstruct S;", "#[doc = \" doc\"] struct S;"},
      {"\"s\"suf 'c' 'd' f(1)(2)", "\"s\"suf 'c' 'd' f(1)(2)"},
      {"a::<B>::c!(x) #!", "a::<B>::c!(x)#!"},
  };
  for (const Case& c : cases) {
    auto first = lex(c.source);
    ASSERT_TRUE(first) << c.source;
    const std::string text = print_tokens(*first);
    EXPECT_EQ(text, c.printed) << c.source;
    auto again = lex(text);
    ASSERT_TRUE(again) << text << ": " << again.error().message;
    EXPECT_TRUE(same_tokens(*first, *again)) << c.source << " -> " << text;
  }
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
  EXPECT_EQ(print_tokens(b), "x/ /y+z");
  EXPECT_EQ(print_tokens(b, 4, b.size()), "y+z");
}

}  // namespace
}  // namespace quarvel
