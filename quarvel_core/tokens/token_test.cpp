/*
 * Builds small buffers by hand and checks both routes by which existing records enter one: copying
 * a range of another buffer, which must hold whole groups, and loading wire records, which must
 * pass every bounds and nesting check.
 */
#include "tokens/token.h"

#include <gtest/gtest.h>

#include "base/abandon.h"
#include "test_support/abandoned.h"

namespace quarvel::tokens {
namespace {

TEST(TokenBuffer, GroupsRecordTheirPartner) {
  TokenBuffer b;
  b.push_ident("a", SpanId(0));
  TokenIndex open = b.open_group(Delimiter::Parenthesis, SpanId(1), SpanId(2));
  b.push_punct(',', Spacing::Alone, SpanId(3));
  b.close_group(open, SpanId(4));
  ASSERT_EQ(b.size(), 4u);
  // Ident is 0, Open 1, comma 2 and Close 3, so Open stores 3 and Close stores 1.
  EXPECT_EQ(b[open].a, 3u);
  EXPECT_EQ(b.at(3).a, 1u);
  EXPECT_EQ(b.text_of(b.at(0)), "a");

  TokenBuffer c;
  c.push_literal("\"x\"", SpanId(9));
  c.append(TokenRange::of(b, 1, 4));
  EXPECT_EQ(c.at(1).a, 3u) << "partner index is re-based";
  EXPECT_EQ(c.at(3).a, 1u);

  // A range that splits a group is refused, not copied with dangling partners.
  for (auto [from, to] : {std::pair<uint32_t, uint32_t>{0, 2}, {2, 4}, {3, 9}}) {
    // {0, 2} holds the Open at 1 without its Close at 3, {2, 4} holds that Close without its Open,
    // and {3, 9} runs past the four records.
    TokenBuffer d;
    const TokenRange range = TokenRange::of(b, from, to);
    EXPECT_NE(test_support::abandon_message([&] { d.append(range); }), "") << from << ".." << to;
  }
}

TEST(TokenBuffer, RefusesMalformedWire) {
  struct Case {
    const char* name;
    std::vector<Token> records;
    std::string text;
    bool ok;
  };
  // Record fields run kind, flags, reserved, span, a, b. In the overflow case a + b would wrap to
  // 1 in 32 bits and look in range.
  const Case cases[] = {
      {"balanced",
       {{TokenKind::Open, 0, 0, 0, 2, 0}, {TokenKind::Ident, 0, 0, 1, 0, 1}, {TokenKind::Close, 0, 0, 2, 0, 0}},
       "a",
       true},
      {"text out of range", {{TokenKind::Ident, 0, 0, 0, 0, 5}}, "a", false},
      {"offset overflow", {{TokenKind::Ident, 0, 0, 0, 0xFFFFFFFFu, 2}}, "a", false},
      {"unclosed", {{TokenKind::Open, 0, 0, 0, 1, 0}}, "", false},
      {"close without open", {{TokenKind::Close, 0, 0, 0, 0, 0}}, "", false},
      {"wrong partner", {{TokenKind::Open, 0, 0, 0, 5, 0}, {TokenKind::Close, 0, 0, 0, 0, 0}}, "", false},
      {"delimiter mismatch", {{TokenKind::Open, 0, 0, 0, 1, 0}, {TokenKind::Close, 1, 0, 0, 0, 0}}, "", false},
      {"bad kind", {{static_cast<TokenKind>(9), 0, 0, 0, 0, 0}}, "", false},
  };
  for (const Case& c : cases) {
    TokenBuffer b;
    EXPECT_EQ(b.assign_wire(c.records.data(), c.records.size(), c.text.data(), c.text.size()), c.ok) << c.name;
  }
}

}  // namespace
}  // namespace quarvel::tokens
