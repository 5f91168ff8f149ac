#include "codegen/quote.h"

#include <gtest/gtest.h>

#include <string>

#include "base/abandon.h"
#include "syntax/lexer.h"
#include "syntax/printer.h"
#include "test_support/abandoned.h"

namespace quarvel::codegen {
namespace {

// A text that does not lex marks the test as failed but does not stop it: the caller goes on with
// an empty buffer.
TokenBuffer lexed(std::string_view text) {
  auto r = lex(text);
  EXPECT_TRUE(r) << text;
  return r ? std::move(*r) : TokenBuffer();
}

// A generator record that writes itself, and a syntax node that keeps the
// range of its tokens.
struct Unit {
  void to_tokens(TokenBuffer& out) const { quote(out, "()"_q); }
};
struct Node {
  TokenRange range;
};

TEST(Quote, WritesTheTemplateWithItsValues) {
  const TokenBuffer path = lexed("::quarvel::FromMeta");
  const TokenBuffer generics = lexed("<T: Clone>");
  const std::vector<IdentText> names = {{"a"}, {"b"}};
  const std::vector<TokenBuffer> types = {lexed("u8"), lexed("Vec<String>")};
  const std::vector<TokenBuffer> none;
  const std::vector<QuoteArg> rows = {QuoteArg(names), QuoteArg(std::vector<IdentText>{})};
  const std::vector<std::vector<IdentText>> nested = {{{"x"}, {"y"}}, {{"z"}}};
  const TokenBuffer field = lexed("pub a: Vec<u8>");
  const Node field_type{TokenRange::of(field, 3, 7)};
  const std::vector<Node> field_types = {field_type, {TokenRange::of(field, 0, 1)}};
  struct Case {
    const char* templ;
    std::initializer_list<QuoteBinding> args;
    const char* text;
  };
  const Case cases[] = {
      {"#[automatically_derived] impl #generics #path for #ty {}",
       {{"generics", generics}, {"path", path}, {"ty", IdentText{"Opts"}}},
       "#[automatically_derived] impl<T: Clone> ::quarvel::FromMeta for Opts {}"},
      {"let s = #s; let n = #n; #!",
       {{"s", StrLit{"say \"hi\"\n"}}, {"n", LitText{"0usize"}}},
       "let s = \"say \\\"hi\\\"\\n\"; let n = 0usize; #!"},
      {"##name #name", {{"name", IdentText{"type", std::nullopt, true}}}, "#name r#type"},
      {"struct S { #(#names: #types),* }", {{"names", names}, {"types", types}}, "struct S { a: u8, b: Vec<String> }"},
      {"#(let #names = #init;)*", {{"names", names}, {"init", Unit{}}}, "let a = (); let b = ();"},
      {"f(#(#none),*)", {{"none", none}}, "f()"},
      {"#(#names(#(#nested)|*)),*", {{"names", names}, {"nested", nested}}, "a(x|y), b(z)"},
      {"#(#(#rows)*);*", {{"rows", rows}}, "a b;"},
      {"let x: #ty = #(#tys)|*;", {{"ty", field_type}, {"tys", field_types}}, "let x: Vec<u8> = Vec<u8> |pub;"},
      {"f(#none)", {{"none", Node{TokenRange{}}}}, "f()"},
  };
  for (const Case& c : cases) {
    TokenBuffer out;
    EXPECT_EQ(test_support::abandon_message([&] { quote(out, c.templ, c.args); }), "") << c.templ;
    EXPECT_EQ(syntax::print_tokens(out), c.text) << c.templ;
  }
  TokenBuffer list;
  join(list, types, " + "_q);
  EXPECT_EQ(syntax::print_tokens(list), "u8 + Vec<String>");
}

TEST(Quote, TemplateTokensTakeTheGivenSpanValuesKeepTheirs) {
  const TokenBuffer ty = lexed("Vec<u8>");  // spans 0..3
  const SpanId s(40);
  const SpanId own(9);
  TokenBuffer out;
  quote_spanned(out, s, "let #name: #ty = #made;"_q,
                {{"name", IdentText{"x", own}}, {"ty", ty}, {"made", IdentText{"y"}}});
  ASSERT_EQ(syntax::print_tokens(out), "let x: Vec<u8> = y;");
  // `x` brings its own span 9 and the four tokens of the type keep 0 to 3. `y` has no span, so it
  // takes 40 like the template's own tokens.
  const std::vector<uint32_t> want = {40, 9, 40, 0, 1, 2, 3, 40, 40, 40};
  ASSERT_EQ(out.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(out.at(i).span, want[i]) << "token " << i;

  // Without a given span the template's tokens stand at the call site, both ends of the group
  // included, while `Vec` at index 2 keeps span 0 from its source.
  TokenBuffer plain;
  quote(plain, "f(#ty)"_q, {{"ty", ty}});
  EXPECT_TRUE(plain.at(0).span_id().is_call_site());
  EXPECT_TRUE(plain.at(1).span_id().is_call_site());
  EXPECT_TRUE(plain.at(1).whole_span().is_call_site());
  EXPECT_EQ(plain.at(2).span, 0u);
  EXPECT_TRUE(plain.at(plain.size() - 1).span_id().is_call_site());

  // `::` before a value is not joint to it.
  TokenBuffer path;
  quote(path, "a::#name"_q, {{"name", IdentText{"b"}}});
  EXPECT_EQ(path.at(2).spacing(), Spacing::Alone);
}

TEST(Quote, ValuesAreNotJointToWhatFollowedThemInTheirSource) {
  // In `a: Vec<u8>,` the `>` is joint to the comma; written before `=` it
  // must not become `>=`. A lifetime's `'` keeps its joint.
  const TokenBuffer field = lexed("a: Vec<u8>, 'b");
  TokenBuffer out;
  // Range 2..6 is `Vec<u8>` and 7..8 is the `'` alone, since a lifetime is two tokens. In the
  // output the `>` lands at index 6 and the `'` at 8.
  quote(out, "let x: #ty= #lt;"_q, {{"ty", TokenRange::of(field, 2, 6)}, {"lt", TokenRange::of(field, 7, 8)}});
  EXPECT_EQ(syntax::print_tokens(out), "let x: Vec<u8> = ';");
  EXPECT_EQ(out.at(6).spacing(), Spacing::Alone) << "the `>` of the type";
  EXPECT_EQ(out.at(8).spacing(), Spacing::Joint) << "the `'` of a lifetime";
}

TEST(Quote, MisuseAbandonsWithTheReason) {
  const std::vector<IdentText> two = {{"a"}, {"b"}};
  const std::vector<IdentText> one = {{"a"}};
  const TokenBuffer half = lexed("f(x)");
  struct Case {
    const char* templ;
    std::initializer_list<QuoteBinding> args;
    const char* reason;
  };
  const Case cases[] = {
      {"let #x = 1;", {}, "no value for #x"},
      {"f(", {}, "does not lex: unclosed delimiter `(`"},
      {"#(#a #b),*", {{"a", two}, {"b", one}}, "the lists in #(...) differ in length"},
      {"#(x)*", {}, "#(...) names no list"},
      {"#(#a)", {{"a", two}}, "expected `*`"},
      {"#a", {{"a", two}}, "a list is written with #(...)* or join"},
      {"#half", {{"half", TokenRange::of(half, 0, 2)}}, "a token range that splits a group"},
      {"#half", {{"half", TokenRange::of(half, 2, 9)}}, "a token range past the end of its buffer"},
  };
  for (const Case& c : cases) {
    TokenBuffer out;
    const std::string message = test_support::abandon_message([&] { quote(out, c.templ, c.args); });
    EXPECT_NE(message, "") << c.templ << " did not abandon";
    EXPECT_NE(message.find(c.reason), std::string::npos) << c.templ << ": " << message;
  }
}

// The compiler lexes `_q` templates with a lexer of its own; every form a
// template may hold must come out as the run-time lexer makes it.
TEST(Quote, CompileTimeTemplatesLexAsTheLexerDoes) {
  const Template cases[] = {
      ""_q,
      "#[automatically_derived] impl<'a, T: 'a> ::quarvel::FromMeta for r#type<'a> {}"_q,
      "a >>= b; x->y; |e| e.at(#loc)?; #(#a),* ##x #!"_q,
      "f(\"say \\\"hi\\\"\", 'c', '\\n', '\\'', b\"x\", b'y', r\"raw\", r#\"r \"#\" x\"#)"_q,
      "(0, 1usize, 1_000u32, 0xFF, 1e5, x.0, x.1.f(), 1..2, 'static, \"s\"suffix)"_q,
      "[{()}] [] {} ()"_q,
      "\n\tlet  x\n  = y ;"_q,
  };
  for (const Template& t : cases) EXPECT_TRUE(lexes_the_same(t)) << t.source;
  EXPECT_EQ(""_q.size, 0u);
  // A group's open record names its close and the close its open.
  const Template g = "(a [b])"_q;
  // The tokens are `(` 0, `a` 1, `[` 2, `b` 3, `]` 4, `)` 5, so the outer pair is 0 and 5 and the
  // inner pair 2 and 4.
  ASSERT_EQ(g.size, 6u);
  EXPECT_EQ(g.at(0).partner().value(), 5u);
  EXPECT_EQ(g.at(2).partner().value(), 4u);
  EXPECT_EQ(g.at(4).partner().value(), 2u);
}

}  // namespace
}  // namespace quarvel::codegen
