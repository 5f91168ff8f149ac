// The C boundary: every input gives a status and an output to free; an
// abandoned expansion gives its message and no tokens.
#include "bridge/capi.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/lexer.h"
#include "tokens/token.h"

namespace {

using quarvel::tokens::Token;
using quarvel::tokens::TokenKind;

TEST(CApi, AbandonAndErrorsNeverThrow) {
  qv_output out;
  // The retired derive answers with one compile error whatever the input.
  EXPECT_EQ(qv_expand(2, nullptr, 0, nullptr, 0, &out), 0);
  EXPECT_GT(out.token_count, 0u);
  EXPECT_EQ(out.abandon, nullptr);
  qv_free_output(&out);
  EXPECT_EQ(qv_expand(99, nullptr, 0, nullptr, 0, &out), 2);
  qv_free_output(&out);
  Token bad{TokenKind::Close, 0, 0, 0, 0, 0};
  EXPECT_EQ(qv_expand(1, &bad, 1, nullptr, 0, &out), 2);
  qv_free_output(&out);
}

TEST(CApi, AbandonedExpansionGivesItsMessage) {
  // Which type parameters a precise capture uses is not known.
  auto input = quarvel::syntax::lex("struct S<T> { a: impl Sized + use<T> }");
  ASSERT_TRUE(input);
  qv_output out;
  EXPECT_EQ(qv_expand(1, input->tokens().data(), input->size(), input->text().data(), input->text().size(), &out), 1);
  EXPECT_EQ(std::string(out.abandon, out.abandon_len),
            "Unknown TypeParamBound: TypeParamBound::PreciseCapture(use<T>)");
  EXPECT_EQ(out.token_count, 0u);
  qv_free_output(&out);
}

}  // namespace
