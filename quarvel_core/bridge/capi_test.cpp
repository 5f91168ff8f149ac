// The C boundary: every input gives a status and an output to free, and no
// exception crosses it.
#include "bridge/capi.h"

#include <gtest/gtest.h>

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

}  // namespace
