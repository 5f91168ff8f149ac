// The split form of a wide struct's parser: where it begins, that no
// function it writes grows with the field count, and the places the field
// code reads and writes in it.
#include "codegen/wide_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support/generated_code.h"

namespace quarvel::codegen {
namespace {

using derive::DeriveId;

// `head { #before f0: Option<u32>, ... #after }` with `count` fields in all.
std::string wide_struct(const std::string& head, size_t count, const std::string& before = "",
                        const std::string& after = "") {
  std::string out = head + " { " + before;
  const size_t special = std::count(before.begin(), before.end(), ':') + std::count(after.begin(), after.end(), ':');
  for (size_t i = 0; i + special < count; ++i) {
    out += 'f';
    out += std::to_string(i);
    out += ": Option<u32>, ";
  }
  return out + after + " }";
}

TokenBuffer expand(DeriveId derive, const std::string& source) {
  TokenBuffer out = test_support::expansion_tokens(derive, source);
  EXPECT_FALSE(out.empty()) << source.substr(0, 200);
  return out;
}

// The size of one generated function's body: its tokens, its statements
// and arms (`;` and `=>`), and its `let`s.
struct Body {
  std::string name;
  size_t tokens = 0;
  size_t statements = 0;
  size_t lets = 0;
};

// Every `fn` in the output with the size of its body (nested closures
// counted in their function).
std::vector<Body> functions(const TokenBuffer& out) {
  const std::vector<Token>& all = out.tokens();
  std::vector<Body> found;
  for (size_t i = 0; i + 1 < all.size(); ++i) {
    // `fn` of an item, not of a function type `fn(&Meta) -> ...`.
    if (all[i].kind != TokenKind::Ident || out.text_of(all[i]) != "fn" || all[i + 1].kind != TokenKind::Ident) continue;
    Body body{std::string(out.text_of(all[i + 1]))};
    size_t open = i + 2;
    while (open < all.size() && !(all[open].kind == TokenKind::Open && all[open].delimiter() == Delimiter::Brace)) {
      // Skip the parameters whole.
      if (all[open].kind == TokenKind::Open) open = all[open].partner().value();
      ++open;
    }
    const size_t close = all[open].partner().value();
    for (size_t k = open + 1; k < close; ++k) {
      ++body.tokens;
      const Token& t = all[k];
      if (t.kind == TokenKind::Punct && t.punct() == ';') ++body.statements;
      if (t.kind == TokenKind::Punct && t.punct() == '>' && all[k - 1].kind == TokenKind::Punct &&
          all[k - 1].punct() == '=')
        ++body.statements;
      if (t.kind == TokenKind::Ident && out.text_of(t) == "let") ++body.lets;
    }
    found.push_back(body);
  }
  return found;
}

const Body* find(const std::vector<Body>& bodies, const std::string& name) {
  for (const Body& b : bodies)
    if (b.name == name) return &b;
  return nullptr;
}

size_t largest_helper(const std::vector<Body>& bodies) {
  size_t largest = 0;
  for (const Body& b : bodies)
    if (b.name.starts_with("__")) largest = std::max(largest, b.tokens);
  return largest;
}

// The output as its tokens' texts separated by spaces, joint punctuation
// kept together (`::`, `=>`).
std::string token_texts(const TokenBuffer& out) {
  static constexpr const char* kOpen[] = {"(", "{", "[", ""};
  static constexpr const char* kClose[] = {")", "}", "]", ""};
  std::string text;
  bool joint = false;
  for (const Token& t : out.tokens()) {
    std::string piece;
    switch (t.kind) {
      case TokenKind::Ident: piece = out.text_of(t); break;
      case TokenKind::Literal: piece = out.text_of(t); break;
      case TokenKind::Punct: piece = std::string(1, static_cast<char>(t.punct())); break;
      case TokenKind::Open: piece = kOpen[static_cast<int>(t.delimiter())]; break;
      case TokenKind::Close: piece = kClose[static_cast<int>(t.delimiter())]; break;
    }
    if (piece.empty()) continue;
    if (!text.empty() && !joint) text += ' ';
    text += piece;
    joint = t.kind == TokenKind::Punct && t.spacing() == Spacing::Joint;
  }
  return text;
}

size_t chunks(size_t fields) { return (fields + kChunkFields - 1) / kChunkFields; }

TEST(WideFields, AtMostTheThresholdKeepsOneFunction) {
  // At the threshold every field has its local in the one method.
  const std::vector<Body> at = functions(expand(DeriveId::FromMeta, wide_struct("struct S", kWideFields)));
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0].name, "from_list");
  EXPECT_GT(at[0].lets, kWideFields);

  // One more field splits it: five chunks, the last of one field.
  const std::vector<Body> above = functions(expand(DeriveId::FromMeta, wide_struct("struct S", kWideFields + 1)));
  EXPECT_NE(find(above, "__from_list_values_4"), nullptr);
  EXPECT_EQ(find(above, "__from_list_values_5"), nullptr);
}

TEST(WideFields, NoFunctionGrowsWithTheFieldCount) {
  struct Case {
    const char* name;
    DeriveId derive;
    std::string head, before, after;
    const char* method;
    const char* helpers;
  };
  const Case cases[] = {
      {"options of every kind", DeriveId::FromMeta, "#[quarvel(default)] struct S<T> where T: Clone",
       "#[quarvel(multiple)] p: Vec<T>, #[quarvel(skip)] s: u8, #[quarvel(default = make)] d: u8, req: String,",
       "#[quarvel(flatten)] rest: Inner, last: u8,", "from_list", "__from_list_"},
      {"an outer derive", DeriveId::FromDeriveInput, "#[quarvel(attributes(my))] struct S", "ident: syn::Ident,", "",
       "from_derive_input", "__from_derive_input_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Body> small = functions(expand(c.derive, wide_struct(c.head, 300, c.before, c.after)));
    const std::vector<Body> large = functions(expand(c.derive, wide_struct(c.head, 2000, c.before, c.after)));
    // Every chunk's functions are as large with 2,000 fields as with 300.
    EXPECT_GT(largest_helper(small), 0u);
    EXPECT_EQ(largest_helper(large), largest_helper(small));
    EXPECT_NE(find(large, std::string(c.helpers) + "match_" + std::to_string(chunks(2000) - 1)), nullptr);
    // The trait's method has a few statements per chunk and no local per
    // field (the struct literal names each field once).
    const Body* method = find(large, c.method);
    ASSERT_NE(method, nullptr);
    EXPECT_LE(method->lets, 2 * chunks(2000) + 12);
    EXPECT_LE(method->statements, 4 * chunks(2000) + 32);
  }

  // A wide struct variant is split in the same way.
  const std::string variant = std::string("enum E { A, ") + wide_struct("B", 2000) + " }";
  const std::vector<Body> bodies = functions(expand(DeriveId::FromMeta, variant));
  const Body* list = find(bodies, "from_list");
  ASSERT_NE(list, nullptr);
  EXPECT_LE(list->lets, 2 * chunks(2000) + 12);
  EXPECT_NE(find(bodies, std::string("__from_list_v1_match_") + std::to_string(chunks(2000) - 1)), nullptr);
}

TEST(WideFields, FieldCodeUsesTheSlots) {
  const std::string text = token_texts(expand(
      DeriveId::FromMeta, wide_struct("#[quarvel(default)] struct S<T> where T: Clone", 300,
                                      "a: u8, #[quarvel(multiple)] p: Vec<T>, #[quarvel(default = make)] d: u8,")));
  const char* const expected[] = {
      // The functions are in an inherent impl with the trait impl's generics.
      "impl < T : :: quarvel :: FromMeta > S < T > where T : Clone {",
      "fn __from_list_slots_0 ( ) -> ( ( bool , :: quarvel :: export :: Option < u8 > ) , Vec < T > , usize ,",
      // A plain field's slot, a `multiple` field's slot and its counter.
      "\"a\" => { if ! __slots_0 . 0 . 0 { __slots_0 . 0 = ( true ,",
      "\"p\" => { let __len = __slots_0 . 2 ; __slots_0 . 2 += 1 ;",
      // The method calls each chunk; an inherited default is moved out of
      // the container's default, an explicit one is called in the chunk.
      "if ! __found { __found = Self :: __from_list_match_0 ( & mut __slots_0 , & mut __errors , __inner , & __name ) "
      "; "
      "}",
      "let __values_0 = Self :: __from_list_values_0 ( __slots_0 , ( __default . a , __default . p , __default . f0 ,",
      "if let Some ( __val ) = __slots_0 . 0 . 1 { __val } else { __default_0 . 0 }",
      "if let Some ( __val ) = __slots_0 . 3 . 1 { __val } else { make ( ) }",
      ":: quarvel :: export :: Ok ( Self { a : __values_0 . 0 , p : __values_0 . 1 , d : __values_0 . 2 ,",
  };
  for (const char* piece : expected) EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

}  // namespace
}  // namespace quarvel::codegen
