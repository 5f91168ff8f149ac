#include "fuzz/harness.h"

#include <gtest/gtest.h>

namespace quarvel::fuzz {
namespace {

// A fixed, small run of the harness over the built-in corpus: the same
// inputs every time, small enough to be quick. Deeper and longer runs are
// quarvel_fuzz's.
TEST(Fuzz, MutatedInputsExpandOrFailCleanly) {
  const std::vector<std::string> corpus(std::begin(kBuiltinSeeds), std::end(kBuiltinSeeds));
  for (uint64_t i = 0; i < 300; ++i) {
    const Input in = make_input(corpus, 1, i, 8000);
    const std::string fault = run_input(in);
    EXPECT_EQ(fault, "") << "input " << i << ":\n" << describe(in).substr(0, 2000);
  }
}

// The token vocabulary holds only what rustc hands a macro: every literal
// lexes as one literal token, so an input built of them is one rustc can
// produce, and the engine's output of it lexes back.
TEST(Fuzz, LiteralsAreTokensRustcProduces) {
  for (std::string_view text : mutator_detail::kLiterals) {
    ParseResult<TokenBuffer> tokens = lex(text);
    ASSERT_TRUE(tokens) << text << ": " << tokens.error().message;
    ASSERT_EQ(tokens->size(), 1u) << text;
    EXPECT_EQ(tokens->at(0).kind, TokenKind::Literal) << text;
  }
}

// Every punctuation of the vocabulary is one rustc hands a macro alone, and
// however edits move, drop and respace tokens, a built input holds a `'`
// only as rustc's lexer makes one: joint, before a lifetime's identifier.
TEST(Fuzz, PunctuationIsWhatRustcProduces) {
  for (char32_t ch : mutator_detail::kPunct) {
    std::string text;
    append_utf8(text, ch);
    ParseResult<TokenBuffer> tokens = lex(text);
    ASSERT_TRUE(tokens) << text << ": " << tokens.error().message;
    ASSERT_EQ(tokens->size(), 1u) << text;
    EXPECT_EQ(tokens->at(0).kind, TokenKind::Punct) << text;
  }
  size_t lifetimes = 0;
  Rng rng(7);
  for (std::string_view seed : kBuiltinSeeds) {
    std::vector<Piece> pieces = mutator_detail::lexed_pieces(std::string(seed));
    for (int i = 0; i < 200; ++i) mutate_tokens(pieces, rng, 1 << 16);
    const TokenBuffer built = build(pieces);
    for (size_t i = 0; i < built.size(); ++i) {
      const Token& t = built.at(i);
      if (t.kind != TokenKind::Punct || t.punct() != U'\'') continue;
      ++lifetimes;
      EXPECT_EQ(t.spacing(), Spacing::Joint) << "record " << i;
      ASSERT_LT(i + 1, built.size());
      EXPECT_EQ(built.at(i + 1).kind, TokenKind::Ident) << "record " << i;
    }
  }
  EXPECT_GT(lifetimes, 0u) << "the edits make lifetimes";
}

}  // namespace
}  // namespace quarvel::fuzz
