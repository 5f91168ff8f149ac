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

}  // namespace
}  // namespace quarvel::fuzz
