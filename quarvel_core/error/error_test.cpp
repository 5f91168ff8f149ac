/*
 * Checks the display texts, suggestions, spans and flattening of errors. Two tests are driven by
 * shared case tables: one parses each error from a constructor expression and compares its text,
 * the other compares the suggestion and its score. The rest build errors directly and follow them
 * through `to_parse_errors`, up to the rendered compile-error tokens. The last test covers the two
 * ways an empty collection abandons.
 */
#include "error/error.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "base/abandon.h"
#include "error/did_you_mean.h"
#include "syntax/compile_error.h"
#include "test_support/abandoned.h"
#include "test_support/cases.h"

namespace quarvel::error {
namespace {

// Reads the small constructor language of error_display.tsv, `name(args)`
// with args "text" or nested calls, for the kinds the engine has (the rows
// marked `both`).
class ErrorReader {
 public:
  // Keeps a view, not a copy: the text must outlive the reader.
  explicit ErrorReader(std::string_view text) : s_(text) {}

  Error read() { return call(); }

  // Trailing spaces are accepted; other text left after the call means the row was not read in
  // full.
  bool done() {
    skip();
    return pos_ == s_.size();
  }

 private:
  // Reads the name and both parentheses, leaving what stands between them to `build`. The two
  // recurse into each other for nested calls such as `multiple(custom("A"), custom("B"))`.
  Error call() {
    skip();
    size_t start = pos_;
    while (pos_ < s_.size() && (isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
    std::string name(s_.substr(start, pos_ - start));
    expect('(');
    Error e = build(name);
    expect(')');
    return e;
  }

  Error build(const std::string& name) {
    if (name == "multiple") {
      std::vector<Error> list;
      // At least one nested call is required: for `multiple()` the inner call reads an empty name,
      // finds `)` where it expects `(`, and throws.
      do list.push_back(read());
      while (eat(","));
      return Error::multiple(std::move(list));
    }
    // The constructors below all start with one text. Those that take nothing more return before a
    // comma is demanded.
    std::string a = string();
    if (name == "custom") return Error::custom(a);
    if (name == "duplicate_field") return Error::duplicate_field(a);
    if (name == "unknown_field") return Error::unknown_field(a);
    if (name == "unsupported_format") return Error::unsupported_format(a);
    if (name == "unexpected_type") return Error::unexpected_type(a);
    if (name == "unknown_value") return Error::unknown_value(a);
    expect(',');
    std::string b = string();
    // Owns the split names that `alt_views` points into, so it has to live until the constructor
    // call returns. An empty second text means no candidates, and `a|b` means two.
    std::vector<std::string> alts;
    if (!b.empty()) alts = test_support::split(b, '|');
    const std::vector<std::string_view> alt_views(alts.begin(), alts.end());
    if (name == "unknown_field_with_alts") return Error::unknown_field_with_alts(a, alt_views);
    if (name == "unknown_value_with_alts") return Error::unknown_value_with_alts(a, alt_views);
    throw std::runtime_error("unknown constructor " + name);
  }

  // Takes the characters between two quotes as they are. There are no escapes, so a text can't
  // contain a quote; spaces inside it are kept.
  std::string string() {
    expect('"');
    std::string out;
    while (pos_ < s_.size() && s_[pos_] != '"') out += s_[pos_++];
    expect('"');
    return out;
  }

  void skip() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }
  // Skips spaces even when the match then fails. At the end of the text `substr` gives an empty
  // view, which matches no token, so the result is false.
  bool eat(std::string_view t) {
    skip();
    if (s_.substr(pos_, t.size()) != t) return false;
    pos_ += t.size();
    return true;
  }
  void expect(char c) {
    if (!eat(std::string_view(&c, 1)))
      throw std::runtime_error(std::string("expected ") + c + " in " + std::string(s_));
  }

  std::string_view s_;
  size_t pos_ = 0;
};

TEST(Error, DisplaySharedCases) {
  for (const auto& row : test_support::read_cases("error_display.tsv")) {
    if (row["sides"] != "both") continue;
    ErrorReader reader(row["error"]);
    Error e = reader.read();
    ASSERT_TRUE(reader.done()) << "line " << row.line;
    EXPECT_EQ(e.to_string(), row["display"]) << "line " << row.line;
  }
}

// Three decimals, the form in which the table's score column is compared: 0.9611111 becomes
// `0.961`.
std::string score_text(double score) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", score);
  return buf;
}

TEST(Error, DidYouMeanSharedCases) {
  for (const auto& row : test_support::read_cases("did_you_mean.tsv")) {
    std::vector<std::string> alts;
    // Declared outside the condition because the views passed to `did_you_mean` point into these
    // strings.
    if (!row["candidates"].empty()) alts = test_support::split(row["candidates"], '|');
    auto best = did_you_mean(row["name"], std::vector<std::string_view>(alts.begin(), alts.end()));
    // No suggestion is compared as an empty text, in the name and the score alike.
    EXPECT_EQ(best ? best->second : "", row["suggestion"]) << "line " << row.line;
    EXPECT_EQ(best ? score_text(best->first) : "", row["score"]) << "line " << row.line;
  }
}

TEST(Error, JaroWinklerScores) {
  struct Case {
    const char* a;
    const char* b;
    double score;
  };
  // For `nmae` and `name` the window is 4 / 2 - 1 = 1, and all four characters match with two out
  // of order, which is one transposition. Jaro is (1 + 1 + 3/4) / 3 = 0.916667; the shared prefix
  // `n` adds 0.1 * 0.083333, giving 0.925.
  const Case cases[] = {
      {"", "", 1.0},
      {"", "a", 0.0},
      {"a", "a", 1.0},
      {"nmae", "name", 0.925},
      {"martha", "marhta", 0.9611111},
      {"dixon", "dicksonx", 0.8133333},
      {"ab", "ba", 0.0},          // window 0: no match outside the same position
      {"äbc", "äbd", 0.8222222},  // scalar values, not bytes
  };
  // The tolerance allows for expected scores that are rounded to seven decimals.
  for (const Case& c : cases) EXPECT_NEAR(jaro_winkler(c.a, c.b), c.score, 1e-6) << c.a << " / " << c.b;
}

struct Rendered {
  std::string message;
  SpanId span;
};

// Takes the error by value because `to_parse_errors` consumes it.
std::vector<Rendered> render(Error e) {
  std::vector<Rendered> out;
  for (const ParseError& p : std::move(e).to_parse_errors()) out.push_back({p.message, p.span});
  return out;
}

TEST(Error, LeavesPlacedAtTheirSpans) {
  const SpanId cs = SpanId::call_site();
  const SpanId node(4);
  struct Case {
    const char* name;
    Error error;
    std::vector<Rendered> leaves;
  };
  // Not const, since the loop below moves each error out of its case.
  Case cases[] = {
      {"no span: call site", Error::duplicate_field("x"), {{"Duplicate field `x`", cs}}},
      {"explicit span", Error::duplicate_field("x").with_span(node), {{"Duplicate field `x`", SpanId(4)}}},
      {"multiple: in order",
       Error::multiple({Error::custom("A"), Error::custom("B"), Error::custom("C").with_span(SpanId(2))}),
       {{"A", cs}, {"B", cs}, {"C", SpanId(2)}}},
      {"nested multiples flattened depth first",
       Error::multiple({Error::multiple({Error::custom("1"), Error::custom("2")}), Error::custom("3")}),
       {{"1", cs}, {"2", cs}, {"3", cs}}},
      {"multiple placed at a node: its span is dropped, each leaf keeps its own",
       Error::multiple({Error::duplicate_field("a"), Error::custom("B").with_span(SpanId(2))}).with_span(node),
       {{"Duplicate field `a`", cs}, {"B", SpanId(2)}}},
      {"parse error keeps its span",
       Error::from_parse_error(ParseError("expected `,`", SpanId(5))),
       {{"expected `,`", SpanId(5)}}},
  };
  for (Case& c : cases) {
    auto got = render(std::move(c.error));
    // Stops the test on a size mismatch, as the loop indexes both lists by the same `i`.
    ASSERT_EQ(got.size(), c.leaves.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].message, c.leaves[i].message) << c.name;
      EXPECT_EQ(got[i].span, c.leaves[i].span) << c.name;
    }
  }
}

// The compile errors a driver renders from an error's leaves.
TEST(Error, RendersCompileErrorTokens) {
  TokenBuffer out = render_compile_errors(
      Error::multiple({Error::custom("a \"q\"").with_span(SpanId(1)), Error::custom("b")}).to_parse_errors());
  // `:: core :: compile_error ! { "..." }` is 10 records per leaf, every one
  // of them, the group's whole span too, at the leaf's one span.
  ASSERT_EQ(out.size(), 20u);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(out.at(i).span_id(), SpanId(1)) << i;
  // Record 7 is the brace group, whose whole span is stored apart from the span checked in the
  // loop.
  EXPECT_EQ(out.at(7).whole_span(), SpanId(1));
  EXPECT_EQ(out.text_of(out.at(8)), "\"a \\\"q\\\"\"");
  // The second leaf starts at record 10, so its literal is at 10 + 8 = 18.
  EXPECT_EQ(out.text_of(out.at(18)), "\"b\"");
  for (size_t i = 10; i < 20; ++i) EXPECT_TRUE(out.at(i).span_id().is_call_site()) << i;
}

TEST(Error, Spans) {
  Error e = Error::custom("x").with_span(SpanId(1)).with_span(SpanId(2));
  EXPECT_EQ(e.explicit_span(), SpanId(1)) << "a set span is never replaced";
  EXPECT_TRUE(e.has_span());
  EXPECT_FALSE(Error::custom("x").has_span());
  Error later = Error::custom("x").with_span(SpanId::call_site()).with_span(SpanId(5));
  EXPECT_EQ(later.explicit_span(), SpanId(5)) << "the call site is no span of its own";
  EXPECT_EQ(Error::custom("x").span(), SpanId::call_site());

  Error one = Error::multiple({Error::custom("only").with_span(SpanId(3))});
  EXPECT_EQ(one.kind().tag(), ErrorKind::Tag::Custom) << "a multiple of one is that error";
  EXPECT_EQ(one.explicit_span(), SpanId(3));
}

TEST(Error, LenCountsLeaves) {
  Error e = Error::multiple({Error::multiple({Error::custom("a"), Error::custom("b")}), Error::custom("c")});
  // The inner multiple adds 2 and `c` adds 1; the multiples themselves are not counted.
  EXPECT_EQ(e.len(), 3u);
  EXPECT_EQ(Error::custom("x").len(), 1u);
}

TEST(Error, InternalFailuresAbandon) {
  using test_support::abandon_message;
  EXPECT_EQ(abandon_message([] { (void)Error::multiple({}); }), "Can't deal with 0 errors");
  // Builds the kind directly, because `Error::multiple` would abandon on the empty list before
  // `to_parse_errors` could run.
  EXPECT_EQ(abandon_message([] { (void)Error(ErrorKind::multiple({})).to_parse_errors(); }),
            "quarvel::Error can never be empty");
}

}  // namespace
}  // namespace quarvel::error
