/*
 * Parses short attribute items such as `x = true`, converts them to a requested type through
 * from_meta and compares the outcome as text. The table behind conversions() maps a type name to a
 * Show, which either returns the printed value or fills in an error together with the source text
 * its span covers. A converter that succeeds leaves the error string empty, and that, not the
 * returned text, marks success. A type with no conversions of its own is used to check the default
 * errors.
 */
#include "from_meta/from_meta.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "base/message_text.h"
#include "syntax/parser.h"
#include "test_support/cases.h"
#include "test_support/source.h"
#include "util/callable.h"
#include "util/default_option.h"
#include "util/flag.h"
#include "util/path_list.h"
#include "util/spanned_value.h"

namespace quarvel::util {
namespace {

// A node's tokens as text with no spaces at all, so that both test suites
// print the same.
std::string compact(const syntax::TokenRange& range) {
  std::string out;
  for (uint32_t i = range.begin.value(); i < range.end.value(); ++i) {
    const Token& t = range.buffer->at(i);
    switch (t.kind) {
      case TokenKind::Ident: out += (t.is_raw() ? "r#" : "") + std::string(range.buffer->text_of(t)); break;
      case TokenKind::Literal: out += range.buffer->text_of(t); break;
      case TokenKind::Punct: out += static_cast<char>(t.punct()); break;
      case TokenKind::Open:
        // The delimiter's numeric value indexes the string, so the enum must count paren, brace
        // and bracket from 0, and the closing string below must keep the same order. Invisible
        // delimiters print nothing.
        if (t.delimiter() != Delimiter::None) out += "({["[static_cast<int>(t.delimiter())];
        break;
      case TokenKind::Close:
        if (t.delimiter() != Delimiter::None) out += ")}]"[static_cast<int>(t.delimiter())];
        break;
    }
  }
  return out;
}

using Show = std::function<std::string(const test_support::Source&, const syntax::Meta&, std::string&)>;

// Converts `item` to T; on success `shown` prints the value.
template <typename T>
Show shows(std::function<std::string(const test_support::Source&, const T&)> shown) {
  // `shown` is captured by copy because the returned Show outlives this call.
  return [shown](const test_support::Source& src, const syntax::Meta& item, std::string& error) -> std::string {
    Result<T> r = from_meta::from_meta<T>(item);
    if (r) return shown(src, *r);
    // A failure reads as message, `@`, covered source, as in "Unexpected type `bool`@false". The
    // empty return proves nothing, since an empty String prints the same way, so callers pass
    // `error` in empty and test it afterwards.
    error = r.error().to_string() + "@" + src.covered(r.error().span());
    return "";
  };
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

const std::map<std::string, Show>& conversions() {
  using S = test_support::Source;
  // Built on the first call and kept from then on, so references and iterators into it stay valid
  // between tests. The keys are the names the case tables use: `DefaultExpression`, for instance,
  // selects the C++ type DefaultOption.
  static const std::map<std::string, Show> table = {
      {"()", shows<std::monostate>([](const S&, const std::monostate&) { return "()"; })},
      {"bool", shows<bool>([](const S&, const bool& b) { return b ? "true" : "false"; })},
      {"String", shows<std::string>([](const S&, const std::string& s) { return s; })},
      {"Option<bool>", shows<std::optional<bool>>([](const S&, const std::optional<bool>& b) {
         return b ? std::string(*b ? "Some(true)" : "Some(false)") : "None";
       })},
      {"Path", shows<OwnedPath>([](const S&, const OwnedPath& p) { return compact(p.node.range); })},
      {"WhereClause", shows<OwnedWhereClause>([](const S&, const OwnedWhereClause& w) {
         std::vector<std::string> parts;
         for (const auto& p : w.node.predicates) parts.push_back(compact(p.range));
         return join(parts);
       })},
      {"Vec<WherePredicate>", shows<OwnedWherePredicates>([](const S&, const OwnedWherePredicates& w) {
         std::vector<std::string> parts;
         for (const auto& p : w.node) parts.push_back(compact(p.range));
         // `-` stands for an empty list, which would otherwise print as nothing.
         return parts.empty() ? std::string("-") : join(parts);
       })},
      {"RenameRule", shows<RenameRule>([](const S&, const RenameRule& r) {
         // A rule is shown by its effect on one field name and one variant name, written in the
         // casing usual for each.
         return apply_to_field(r, "ab_cd") + "/" + apply_to_variant(r, "AbCd");
       })},
      {"Flag", shows<Flag>([](const S& src, const Flag& f) { return "present@" + src.covered(f.span()); })},
      {"SpannedValue<bool>", shows<SpannedValue<bool>>([](const S& src, const SpannedValue<bool>& v) {
         return std::string(*v ? "true" : "false") + "@" + src.covered(v.span());
       })},
      {"SpannedValue<PathList>", shows<SpannedValue<PathList>>([](const S& src, const SpannedValue<PathList>& v) {
         return (v->empty() ? std::string("-") : join(v->to_strings())) + "@" + src.covered(v.span());
       })},
      {"PathList", shows<PathList>([](const S&, const PathList& l) {
         return l.empty() ? std::string("-") : join(l.to_strings());
       })},
      {"Callable", shows<Callable>([](const S&, const Callable& c) { return compact(c.expr().range); })},
      {"DefaultExpression", shows<DefaultOption>([](const S& src, const DefaultOption& d) {
         if (d.is_trait()) return "Trait@" + src.covered(d.trait_span());
         if (d.is_explicit()) return "Explicit:" + compact(d.path().node.range);
         return std::string("Inherit");
       })},
  };
  return table;
}

TEST(FromMeta, ConversionSharedCases) {
  for (const auto& row : test_support::read_cases("conversions.tsv")) {
    auto conv = conversions().find(row["type"]);
    // An unknown type name ends the whole test, because `conv` is dereferenced below; the rows
    // after it do not run.
    ASSERT_NE(conv, conversions().end()) << "line " << row.line << ": no type " << row["type"];
    test_support::Source src(row["input"]);
    auto meta = syntax::parse_all(Cursor(src.tokens), syntax::parse_meta);
    ASSERT_TRUE(meta) << "line " << row.line << ": " << meta.error().message;
    std::string error;
    std::string value = conv->second(src, *meta, error);
    // Success is read from `error`, so an empty String value gives `ok:` and is not taken for a
    // failure.
    EXPECT_EQ(error.empty() ? "ok:" + value : "error:" + error, row["result"])
        << "line " << row.line << ": " << row["type"] << " from " << row["input"];
  }
}

// Every form a type does not accept reaches a default with its own error,
// also for a type that overrides nothing.
struct Nothing {};

}  // namespace
}  // namespace quarvel::util

// An explicit specialization has to stand in a namespace that encloses the template, so
// quarvel::util is closed before this and reopened after it. It must also come before the first
// use of FromMeta<Nothing>, which would otherwise instantiate the primary template.
template <>
struct quarvel::from_meta::FromMeta<quarvel::util::Nothing> : FromMetaDefaults<quarvel::util::Nothing> {};

namespace quarvel::util {
namespace {

TEST(FromMeta, DefaultsForEveryForm) {
  struct Case {
    const char* input;
    const char* error;
  };
  // The text after `@` is what the error's span covers in the input: only `f` for the call `f(1)`
  // and only `-` for `-1`, but the whole `(1)` for a parenthesized value.
  const Case cases[] = {
      {"x", "Unexpected meta-item format `word`@x"},
      {"x(a)", "Unexpected meta-item format `list`@x"},
      // A malformed element is reported, and so is the list itself.
      {"x(a b)", "expected `,`@b ; Unexpected meta-item format `list`@x"},
      {"x = 'c'", "Unexpected type `char`@'c'"},
      {"x = \"s\"", "Unexpected type `string`@\"s\""},
      {"x = true", "Unexpected type `bool`@true"},
      {"x = 1", "Unexpected type `int`@1"},
      {"x = -1", "Unexpected type `int`@-"},
      {"x = b'a'", "Unexpected type `byte`@b'a'"},
      {"x = f(1)", "Unexpected type `call`@f"},
      {"x = (1)", "Unexpected type `paren`@(1)"},
      {"x = a", "Unexpected type `path`@a"},
  };
  for (const Case& c : cases) {
    test_support::Source src(c.input);
    auto meta = syntax::parse_all(Cursor(src.tokens), syntax::parse_meta);
    ASSERT_TRUE(meta) << c.input;
    Result<Nothing> r = from_meta::from_meta<Nothing>(*meta);
    ASSERT_FALSE(r) << c.input;
    std::string got;
    // One conversion can report several errors. Flattening a copy gives them one by one, joined
    // with ` ; `, so `x(a b)` shows both the malformed element and the rejected list.
    for (const Error& leaf : Error(r.error()).into_vec()) {
      got += (got.empty() ? "" : " ; ") + leaf.to_string() + "@" + src.covered(leaf.span());
    }
    EXPECT_EQ(got, c.error) << c.input;
  }
  EXPECT_FALSE(FromMeta<Nothing>::from_none());
  EXPECT_FALSE(FromMeta<bool>::from_none()) << "an absent key of an ordinary type is missing";
  // A Flag or SpannedValue made without an item has no place in the source, so its span is the
  // call site; the bool inside starts as false.
  EXPECT_FALSE(Flag().is_present());
  EXPECT_EQ(Flag().span(), SpanId::call_site());
  EXPECT_EQ(SpannedValue<bool>().span(), SpanId::call_site());
  EXPECT_FALSE(*SpannedValue<bool>());
  EXPECT_TRUE(FromMeta<std::optional<Nothing>>::from_none()) << "an optional value may be left out";
}

// A value inside invisible delimiters, as a declarative macro passes it,
// converts like the same value written directly.
TEST(FromMeta, InvisibleGroupsLookedThrough) {
  struct Case {
    const char* type;
    const char* value;
    std::string result;
  };
  const Case cases[] = {
      {"bool", "false", "ok:false"},
      {"String", "false", "error:Unexpected type `bool`@false"},
      {"Path", "false", "error:Unexpected type `bool`@false"},
      {"Path", "a::b", "ok:a::b"},
      {"DefaultExpression", "a::b", "ok:Explicit:a::b"},
      {"Callable", "false", "error:Unexpected type `lit`@false"},
      // `with = $f` of a `macro_rules!` given `$f:path` or `$f:expr`.
      {"Callable", "a::b", "ok:a::b"},
      {"Callable", "|m| f(m)", "ok:|m|f(m)"},
  };
  for (const Case& c : cases) {
    test_support::Source src(std::string("x = ") + c.value);
    // x = <none-delimited group around the value, twice>; as rustc makes
    // them, the groups span the value they hold.
    TokenBuffer wrapped;
    // In `x = value`, tokens 0 and 1 are `x` and `=`, and the value starts at index 2. The end
    // index is exclusive.
    wrapped.append(TokenRange::of(src.tokens, 0, 2));
    // Both groups take the span of the value's first token, which for `a::b` is just `a`.
    const SpanId held = src.tokens.at(2).span_id();
    // With two nested groups, a conversion that looks through a single layer still meets a group
    // and fails the case.
    TokenIndex outer = wrapped.open_group(Delimiter::None, SpanId::call_site(), held);
    TokenIndex inner = wrapped.open_group(Delimiter::None, SpanId::call_site(), held);
    wrapped.append(TokenRange::of(src.tokens, 2, src.tokens.size()));
    wrapped.close_group(inner, SpanId::call_site());
    wrapped.close_group(outer, SpanId::call_site());
    // The appended tokens come from `src`, so the new buffer takes over its span information
    // before spans are turned back into text.
    wrapped.span_info() = src.tokens.span_info();
    // Parsing and span lookup below both use this copy, which differs from `src` only in its
    // tokens.
    test_support::Source view = src;
    view.tokens = std::move(wrapped);
    auto meta = syntax::parse_all(Cursor(view.tokens), syntax::parse_meta);
    ASSERT_TRUE(meta) << meta.error().message;
    std::string error;
    std::string value = conversions().at(c.type)(view, *meta, error);
    EXPECT_EQ(error.empty() ? "ok:" + value : "error:" + error, c.result) << c.type << " = " << c.value;
  }
}

// A string whose contents nest deeper than the parser may go is refused
// like any other text that is no path or where clause, before the parser
// recurses into it.
TEST(FromMeta, StringContentsNestedTooDeepAreRefused) {
  // Inside the quotes this is a single literal token, so the outer item parses normally; the
  // nesting matters only once a conversion reads the contents.
  const std::string angles(100000, '<');
  struct Case {
    const char* type;
    std::string contents;
  };
  const Case cases[] = {
      {"Path", angles},
      {"Path", "m" + angles},
      {"WhereClause", "where T: " + angles},
      {"Vec<WherePredicate>", "T: " + angles},
  };
  for (const Case& c : cases) {
    test_support::Source src("x = \"" + c.contents + "\"");
    auto meta = syntax::parse_all(Cursor(src.tokens), syntax::parse_meta);
    ASSERT_TRUE(meta) << meta.error().message;
    std::string error;
    conversions().at(c.type)(src, *meta, error);
    // The message quotes the start of the value only.
    const std::string quoted = c.contents.substr(0, kMaxQuoted) + "\xE2\x80\xA6";
    // The message holds the shortened value, while the covered source after `@` is the whole
    // literal with its quotes.
    EXPECT_EQ(error, "Unknown literal value `" + quoted + "`@\"" + c.contents + "\"") << c.type;
  }
}

}  // namespace
}  // namespace quarvel::util
