#include "tokens/cursor.h"

#include <gtest/gtest.h>

namespace quarvel::tokens {
namespace {

// a ( b ) <none: c > d
TokenBuffer sample() {
  TokenBuffer b;
  b.push_ident("a", SpanId(0));
  TokenIndex p = b.open_group(Delimiter::Parenthesis, SpanId(1), SpanId(2));
  b.push_ident("b", SpanId(3));
  b.close_group(p, SpanId(4));
  TokenIndex n = b.open_group(Delimiter::None, SpanId(5), SpanId(6));
  b.push_ident("c", SpanId(7));
  b.close_group(n, SpanId(8));
  b.push_ident("d", SpanId(9));
  return b;
}

// A node's one span is its first token tree's, as syn's `Spanned` gives it
// on a stable compiler: a group's whole span when it starts with a group,
// an invisible one too.
TEST(TokenRange, SpanIsTheFirstTokenTrees) {
  const TokenBuffer b = sample();
  struct Case {
    uint32_t begin, end;
    SpanId span, start, last;
  };
  const Case cases[] = {
      {0, 4, SpanId(0), SpanId(0), SpanId(4)},  // a ( b )
      {1, 4, SpanId(2), SpanId(1), SpanId(4)},  // ( b ): the whole group
      {4, 7, SpanId(6), SpanId(7), SpanId(7)},  // the invisible group around c
      {2, 3, SpanId(3), SpanId(3), SpanId(3)},  // b alone
  };
  for (const Case& c : cases) {
    const TokenRange r = TokenRange::of(b, c.begin, c.end);
    EXPECT_EQ(r.span(), c.span) << c.begin << ".." << c.end;
    EXPECT_EQ(r.span_start(), c.start) << c.begin << ".." << c.end;
    EXPECT_EQ(r.span_end(), c.last) << c.begin << ".." << c.end;
  }
  EXPECT_TRUE(TokenRange::empty_at(b, TokenIndex(2)).span().is_call_site());
}

TEST(Cursor, StepsOverGroupsAndLooksThroughInvisibleOnes) {
  TokenBuffer b = sample();
  Cursor c(b);
  auto a = c.ident();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "a");
  auto g = a->after.group(Delimiter::Parenthesis);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->inside.ident()->name, "b");
  EXPECT_TRUE(g->inside.ident()->after.eof());
  EXPECT_EQ(g->inside.ident()->after.span(), SpanId(4)) << "end of a group points at its close";
  EXPECT_EQ(g->whole_span, SpanId(2));
  // The invisible group is looked through, and its close passed over.
  auto cc = g->after.ident();
  ASSERT_TRUE(cc);
  EXPECT_EQ(cc->name, "c");
  EXPECT_EQ(cc->after.ident()->name, "d");
  EXPECT_TRUE(cc->after.ident()->after.eof());
  EXPECT_TRUE(cc->after.ident()->after.span().is_call_site());
  // Asked for explicitly, the invisible group is found.
  auto none = g->after.group(Delimiter::None);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->inside.ident()->name, "c");
  EXPECT_EQ(none->after.ident()->name, "d");
}

}  // namespace
}  // namespace quarvel::tokens
