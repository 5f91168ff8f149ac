// Which declared type parameters a field type mentions.
#include "usage/type_params.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "base/abandon.h"
#include "syntax/parser.h"
#include "test_support/abandoned.h"
#include "test_support/cases.h"
#include "test_support/source.h"

namespace quarvel::usage {
namespace {

// The members of {T, U} that `type` uses, sorted and joined with ",".
std::string used(const std::string& type, Purpose purpose = Purpose::ForBounds,
                 const IdentSet& declared = IdentSet{"T", "U"}) {
  test_support::Source source(type);
  Cursor cursor(source.tokens);
  ParseResult<syntax::Type> ty = syntax::parse_type(cursor);
  // A failed parse comes back as plain words, which can never equal a braced list, so the calling
  // test fails and shows the parser's message.
  if (!ty) return "parse error: " + ty.error().message;
  // The Purpose converts implicitly to UsageOptions here. `found` holds views into `declared`, so
  // that set has to stay alive until the names are copied below.
  IdentRefSet found = uses_type_params(*ty, purpose, declared);
  for (std::string_view name : found) EXPECT_TRUE(declared.count(name)) << "not from the declared set";
  // An unordered set has no fixed iteration order, so the names are copied out and sorted before
  // they are compared as text.
  std::vector<std::string> names(found.begin(), found.end());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
  return "{" + out + "}";
}

TEST(TypeParamsTest, UsageTable) {
  struct Case {
    const char* type;
    const char* bounds;
    const char* declarations;
  };
  // The two columns differ only for `<T as Iterator>::Item`, where T stands in the qualified-self
  // part alone and so counts just for declarations. In `<u8 as T>::Item` the T is the trait path,
  // which counts for both purposes.
  const Case cases[] = {
      {"Option<T>", "{T}", "{T}"},
      {"(T, u8)", "{T}", "{T}"},
      {"[U; 4]", "{U}", "{U}"},
      {"[u8; T]", "{}", "{}"},
      {"&'a T", "{T}", "{T}"},
      {"*const U", "{U}", "{U}"},
      {"[T]", "{T}", "{T}"},
      {"(T)", "{T}", "{T}"},
      {"fn(T) -> U", "{T,U}", "{T,U}"},
      {"fn(x: T)", "{T}", "{T}"},
      {"u8", "{}", "{}"},
      {"T::Item", "{T}", "{T}"},
      {"<T as Iterator>::Item", "{}", "{T}"},
      {"<u8 as T>::Item", "{T}", "{T}"},
      {"::T", "{}", "{}"},
      {"other::T", "{}", "{}"},
      {"a::B<T>::C<U>", "{T,U}", "{T,U}"},
      {"Vec<Vec<Option<U>>>", "{U}", "{U}"},
      {"Box<dyn Fn(T) -> U>", "{T,U}", "{T,U}"},
      {"Box<dyn Trait<T> + 'a>", "{T}", "{T}"},
      {"impl Iterator<Item = U>", "{U}", "{U}"},
      {"dyn Iterator<Item: Into<T>>", "{T}", "{T}"},
      {"Foo<'a, Item = T>", "{T}", "{T}"},
      {"_", "{}", "{}"},
      {"!", "{}", "{}"},
      {"m!(T)", "{}", "{}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(used(c.type, Purpose::ForBounds), c.bounds) << c.type;
    EXPECT_EQ(used(c.type, Purpose::ForDeclarations), c.declarations) << c.type;
  }
}

// The shared cases: the runtime's analysis must give the same. Lifetimes
// are the runtime's alone; the engine bounds type parameters only.
TEST(TypeParamsTest, SharedCases) {
  constexpr std::string_view kAbandon = "abandon:";
  for (const auto& row : test_support::read_cases("usage.tsv")) {
    if (row["analysis"] != "type_params") continue;
    IdentSet declared;
    // Names are separated by `|`, so `T|U` declares two. Empty pieces are dropped, which keeps an
    // empty name out of the set.
    for (const std::string& name : test_support::split(row["declared"], '|'))
      if (!name.empty()) declared.insert(name);
    for (auto [column, purpose] :
         {std::pair{"bounds", Purpose::ForBounds}, std::pair{"declarations", Purpose::ForDeclarations}}) {
      const std::string& expected = row[column];
      std::string got;
      const Purpose for_what = purpose;
      // If the analysis abandons, `got` is never assigned inside the lambda and the next line
      // fills it from the message instead. An empty message counts as a normal finish.
      const std::string abandoned = test_support::abandon_message([&] { got = used(row["type"], for_what, declared); });
      if (!abandoned.empty()) got = std::string(kAbandon) + abandoned;
      // A stop's message starts with the text given.
      if (expected.starts_with(kAbandon))
        EXPECT_TRUE(got.starts_with(expected)) << "line " << row.line << ": " << row["type"] << " -> " << got;
      else
        EXPECT_EQ(got, expected) << "line " << row.line << ": " << row["type"] << " (" << column << ")";
    }
  }
}

// Expressions inside generic arguments never count.
TEST(TypeParamsTest, ConstArgumentsNeverCount) {
  // T is a declared name in `{ T }` and `T::N`, yet it stands inside an expression there.
  // ForDeclarations is the purpose that examines more, so it is the stricter check.
  for (const char* type : {"Foo<3, { T }>", "Foo<N = 3>", "Foo<-1>", "[u8; T::N]"}) {
    const std::string found = used(type, Purpose::ForDeclarations);
    EXPECT_EQ(found, "{}") << type;
  }
}

// A result holds members of the declared set only, so with nothing declared even a plain `T` gives
// `{}`.
TEST(TypeParamsTest, EmptyDeclaredSetFindsNothing) {
  for (const char* type : {"T", "Option<T>", "<T as X>::Y", "fn(T) -> T"})
    EXPECT_EQ(used(type, Purpose::ForDeclarations, IdentSet{}), "{}") << type;
}

TEST(TypeParamsTest, BoundThatIsNeitherTraitNorLifetimeAbandons) {
  const std::string message = test_support::abandon_message([] { used("impl Sized + use<T>"); });
  // Searching backwards from position 0 can match only at the very start, so this tests the prefix
  // and leaves the rest of the message open.
  EXPECT_EQ(message.rfind("Unknown TypeParamBound: ", 0), 0u) << message;
}

TEST(TypeParamsTest, CollectsOverSequences) {
  test_support::Source source("(Option<T>, u8, Vec<U>)");
  Cursor cursor(source.tokens);
  ParseResult<syntax::Type> ty = syntax::parse_type(cursor);
  ASSERT_TRUE(ty);
  const IdentSet declared{"T", "U", "V"};
  IdentSet owned = collect_type_params_cloned(ty->elems, Purpose::ForBounds, declared);
  EXPECT_EQ(owned, (IdentSet{"T", "U"}));
  // These views point at string literals, which live for the whole program, so no declared set has
  // to back them.
  IdentRefSet left{"T"};
  EXPECT_EQ(union_in_place(std::move(left), IdentRefSet{"U"}), (IdentRefSet{"T", "U"}));
}

}  // namespace
}  // namespace quarvel::usage
