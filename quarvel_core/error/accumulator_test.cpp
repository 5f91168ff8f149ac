#include "error/accumulator.h"

#include <gtest/gtest.h>

#include "test_support/abandoned.h"

namespace quarvel::error {
namespace {

// Runs `body` with a fresh accumulator and returns the message of the
// expansion it abandoned, or "" when it was silent.
template <typename F>
std::string drop_message(F body) {
  return test_support::abandon_message([&] {
    Accumulator acc = Error::accumulator();
    body(acc);
  });
}

TEST(Accumulator, Finishing) {
  {
    Accumulator acc;
    Result<int> r = std::move(acc).finish_with(7);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, 7);
  }
  {
    Accumulator acc;
    acc.push(Error::duplicate_field("a").with_span(SpanId(3)));
    Result<std::monostate> r = std::move(acc).finish();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind().tag(), ErrorKind::Tag::DuplicateField) << "one error comes back as itself";
    EXPECT_EQ(r.error().explicit_span(), SpanId(3));
  }
  {
    Accumulator acc;
    // A success hands back its value and pushes nothing, so the size stays 0.
    EXPECT_EQ(acc.handle(Result<int>(5)), std::optional<int>(5));
    EXPECT_EQ(acc.size(), 0u);
    acc.push(Error::custom("a"));
    EXPECT_EQ(acc.handle(Result<int>(fail(Error::custom("b")))), std::nullopt);
    // The nested error is one entry, so three entries are pushed, while `len` counts leaves: a, b,
    // c and d make 4. The text keeps the nesting.
    acc.push(Error::multiple({Error::custom("c"), Error::custom("d")}));
    Result<std::monostate> r = std::move(acc).finish();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().len(), 4u);
    EXPECT_EQ(r.error().to_string(), "Multiple errors: (a, b, Multiple errors: (c, d))");
  }
  {
    Accumulator acc;
    acc.push(Error::custom("a"));
    EXPECT_EQ(std::move(acc).into_inner().size(), 1u);
  }
}

TEST(Accumulator, FinishedOrDefusedDropsSilently) {
  struct Case {
    const char* name;
    void (*body)(Accumulator&);
    std::string message;
  };
  const Case cases[] = {
      {"finished", [](Accumulator& a) { (void)std::move(a).finish(); }, ""},
      {"into_inner", [](Accumulator& a) { (void)std::move(a).into_inner(); }, ""},
      {"moved out", [](Accumulator& a) { (void)std::move(Accumulator(std::move(a))).finish(); }, ""},
      {"push after defuse",
       [](Accumulator& a) {
         (void)std::move(a).finish();
         // `finish` has already emptied the optional list, so this push throws Abandon, and
         // `drop_message` returns its text.
         a.push(Error::custom("x"));
       },
       "quarvel internal error: Accumulator accessed after defuse"},
  };
  for (const Case& c : cases) EXPECT_EQ(drop_message(c.body), c.message) << c.name;
}

// An unfinished accumulator is an engine bug; debug builds abandon the
// expansion on its drop with the count of lost entries (not of leaf
// errors), and abort when no expansion runs.
TEST(Accumulator, DroppedUnfinishedAbandonsInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "the drop check is compiled into debug builds only";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH({ Accumulator acc; }, "^quarvel::error::Accumulator dropped without being finished\n$");
  EXPECT_DEATH(
      {
        Accumulator acc;
        acc.push(Error::custom("x"));
        acc.push(Error::multiple({Error::custom("y"), Error::custom("z")}));
      },
      "quarvel::error::Accumulator dropped without being finished. 2 errors were lost.");
  EXPECT_EQ(drop_message([](Accumulator& acc) { acc.push(Error::custom("x")); }),
            "quarvel::error::Accumulator dropped without being finished. 1 errors were lost.");
#endif
}

// An abandoned expansion leaves the accumulators it was filling unfinished;
// the first message is the one reported.
TEST(Accumulator, SilentInAnAbandonedExpansion) {
  EXPECT_EQ(drop_message([](Accumulator& acc) {
              acc.push(Error::custom("x"));
              abandon("given up");
            }),
            "given up");
}

}  // namespace
}  // namespace quarvel::error
