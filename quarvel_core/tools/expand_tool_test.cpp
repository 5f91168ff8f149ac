#include "tools/expand_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/abandon.h"
#include "syntax/lexer.h"
#include "syntax/printer.h"

namespace quarvel::tools {
namespace {

// Stand-ins for a derive: echo the input, report errors, abandon.
Expansion echo(DeriveId, const TokenBuffer& input) {
  Expansion e;
  e.tokens = input;
  return e;
}

Expansion two_errors(DeriveId, const TokenBuffer& input) {
  Expansion e;
  e.errors.emplace_back("unknown field: `nme`", input.at(1).span_id());
  e.errors.emplace_back("missing field `name`", SpanId::call_site());
  return e;
}

// A message quoting input that holds a NUL and a bidirectional override.
Expansion odd_message(DeriveId, const TokenBuffer&) {
  Expansion e;
  e.errors.emplace_back(std::string("bad `a\0b\xE2\x80\xAE"
                                    "c`",
                                    13),
                        SpanId::call_site());
  return e;
}

Expansion gives_up(DeriveId, const TokenBuffer&) {
  Expansion e;
  e.abandoned = "Multi-field tuples are not supported";
  return e;
}

std::string contents(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

TEST(ExpandTool, PrintsCodeOrErrorsWithTheirPositions) {
  const std::string file = ::testing::TempDir() + "quarvel_expand_input.rs";
  struct Case {
    std::vector<std::string> args;  // FILE stands for the input file
    const char* input;
    DeriveRunner runner;
    int status;
    std::string out;
    std::string err;
  };
  const std::string usage =
      "usage: quarvel-expand --derive NAME FILE (NAME: FromMeta, FromDeriveInput, FromField, FromVariant, "
      "FromTypeParam, FromAttributes or FromMetaItem)\n";
  const Case cases[] = {
      {{"--derive", "FromMeta", "FILE"}, "struct  S { a : u8 }", &echo, 0, "struct S {\n    a: u8\n}\n", ""},
      {{"FILE", "--derive", "FromField"},
       "struct\n  S {}",
       &two_errors,
       1,
       "",
       file + ":2:3: error: unknown field: `nme`\n" + file + ": error: missing field `name`\n"},
      {{"--derive", "FromMeta", "FILE"},
       "struct S {\n  a: \"x,\n}",
       &echo,
       1,
       "",
       file + ":2:6: error: unterminated double quote string\n"},
      // Control characters and bidirectional controls are printed escaped,
      // in code and in messages alike, and a NUL does not end a message.
      {{"--derive", "FromMeta", "FILE"},
       "struct S { a: \"x\xE2\x80\xAEy\x01\" }",
       &echo,
       0,
       "struct S {\n    a: \"x\\u{202e}y\\u{1}\"\n}\n",
       ""},
      {{"--derive", "FromMeta", "FILE"}, "struct S;", &odd_message, 1, "", file + ": error: bad `a\\0b\\u{202e}c`\n"},
      {{"--derive", "FromMeta", "FILE"},
       "struct S;",
       &gives_up,
       2,
       "",
       file + ": error: proc-macro derive panicked: Multi-field tuples are not supported\n"},
      {{"--derive", "FromMetaItem", "FILE"},
       "struct S;",
       &run,
       1,
       "",
       file + ": error: quarvel::FromMetaItem has been replaced by quarvel::FromMeta\n"},
      {{}, "", &echo, 64, "", usage},
      {{"--derive", "FromMeta"}, "", &echo, 64, "", usage},
      {{"--derive", "FromMeta", "FILE", "FILE"}, "", &echo, 64, "", usage},
      {{"--derive", "FromFoo", "FILE"}, "", &echo, 64, "", "quarvel-expand: unknown derive `FromFoo`; " + usage},
      {{"--derive", "FromMeta", "/nonexistent/x.rs"},
       "",
       &echo,
       64,
       "",
       "quarvel-expand: cannot read /nonexistent/x.rs: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    std::FILE* in = std::fopen(file.c_str(), "wb");
    ASSERT_NE(in, nullptr);
    std::fputs(c.input, in);
    std::fclose(in);
    std::vector<std::string> args = {"quarvel-expand"};
    for (const std::string& a : c.args) args.push_back(a == "FILE" ? file : a);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    const int status = expand_tool(static_cast<int>(argv.size()), argv.data(), out, err, c.runner, nullptr);
    const std::string what = c.args.empty() ? "(no arguments)" : c.args[0] + " " + c.input;
    EXPECT_EQ(status, c.status) << what;
    EXPECT_EQ(contents(out), c.out) << what;
    EXPECT_EQ(contents(err), c.err) << what;
  }
  std::remove(file.c_str());
}

std::string laid_out(const char* source) {
  auto tokens = lex(source);
  EXPECT_TRUE(tokens.has_value()) << source;
  return tokens ? lay_out_rust(*tokens) : std::string();
}

TEST(ExpandTool, LaysOutCodeAtBracesSemicolonsAndCommas) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      // Attributes on lines of their own, a block per brace, `} else {`
      // together, empty braces and parentheses kept inline.
      {"#[automatically_derived] #[allow(x)] impl T for S { fn f() -> u8 { if a { 1 } else { 2 } } fn g() {} }",
       "#[automatically_derived]\n#[allow(x)]\nimpl T for S {\n    fn f() -> u8 {\n        if a {\n            1\n"
       "        } else {\n            2\n        }\n    }\n    fn g() {}\n}\n"},
      // Match arms, statements, `})` and `};` stay with their brace; commas
      // in parentheses, brackets and generic arguments do not break.
      {"fn f() { let a: HashMap<K, V> = g(x, [1, 2]); match a { 1 => { b(); } _ => c, } h(|| { d; }); }",
       "fn f() {\n    let a: HashMap<K, V> = g(x, [1, 2]);\n    match a {\n        1 => {\n            b();\n"
       "        }\n        _ => c,\n    }\n    h(|| {\n        d;\n    });\n}\n"},
      // Struct literal fields one per line.
      {"Ok(Self { a: a.1, b: b })", "Ok(Self {\n    a: a.1,\n    b: b\n})\n"},
      // Joint punctuation is never split: `=>`, `::`, `->`.
      {"match x { a::b => c -> d, }", "match x {\n    a::b => c -> d,\n}\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(laid_out(c.input), c.expected) << c.input;
}

TEST(ExpandTool, LongLinesBreakAfterCommasAndLexBackToTheSameTokens) {
  std::string names;
  for (int i = 0; i < 1000; ++i) names += (i ? ", \"field_" : "\"field_") + std::to_string(i) + "\"";
  const std::string source = "fn f() { __errors.push(unknown_field_with_alts(__other, &[" + names + "])); }";
  const std::string text = laid_out(source.c_str());
  size_t longest = 0;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    longest = std::max(longest, nl - start);
  EXPECT_LE(longest, 100u);
  auto again = lex(text);
  auto original = lex(source);
  ASSERT_TRUE(again && original);
  EXPECT_EQ(print_tokens(*again), print_tokens(*original));

  // A long call chain breaks before its methods.
  const std::string chain =
      "x = (true, __errors.handle(convert(__inner).map_err(|e| e.with_span(&__inner).at(\"a_rather_long_name\"))));";
  EXPECT_EQ(laid_out(chain.c_str()),
            "x = (true, __errors.handle(convert(__inner).map_err(|e|e.with_span(&__inner)\n"
            "    .at(\"a_rather_long_name\"))));\n");
}

TEST(ExpandTool, FallsBackToItsOwnLayoutWithoutRustfmt) {
  EXPECT_EQ(run_rustfmt("quarvel-no-such-formatter", "fn f() {}"), std::nullopt);
  // A program that runs but fails is no formatter either.
  EXPECT_EQ(run_rustfmt("false", "fn f() {}"), std::nullopt);
}

TEST(ExpandTool, FormatsWithRustfmtWhenItRuns) {
  const auto formatted = run_rustfmt("rustfmt", "fn f(){let a=1;}");
  if (!formatted) GTEST_SKIP() << "rustfmt is not on PATH";
  EXPECT_EQ(*formatted, "fn f() {\n    let a = 1;\n}\n");
  // Code rustfmt cannot parse is left to the tool's own layout.
  EXPECT_EQ(run_rustfmt("rustfmt", "fn f( {"), std::nullopt);
}

// The tool's output on every sample input, with the derive it is written
// for, is the one checked in under testdata/expanded/ (in the tool's own
// layout, which no rustfmt version changes): code for the sample inputs,
// the errors with their positions for typos.rs. A change of generated code
// shows there in review. QUARVEL_BLESS=1 writes the files instead, and
// fails in CI (where CI is set).
TEST(ExpandTool, SampleInputsExpandAsCheckedIn) {
  struct Sample {
    std::string derive;
    std::string input;
    int status;
  };
  const std::vector<Sample> samples = {
      {"FromMeta", "options", kExpandOk},
      {"FromMeta", "mode", kExpandOk},
      {"FromDeriveInput", "derive_options", kExpandOk},
      {"FromField", "field_options", kExpandOk},
      {"FromVariant", "variant_options", kExpandOk},
      {"FromTypeParam", "type_param_options", kExpandOk},
      {"FromAttributes", "attr_options", kExpandOk},
      {"FromMeta", "typos", kExpandErrors},
  };
  const std::string repo = std::string(QUARVEL_REPO_DIR) + "/";
  const bool bless = std::getenv("QUARVEL_BLESS") != nullptr;
  // CI compares the files and never writes them: a blessing run passes
  // whatever the engine writes.
  if (bless && std::getenv("CI") != nullptr) {
    FAIL() << "QUARVEL_BLESS is set in CI: the checked-in expansions would be rewritten, not compared";
  }
  for (const Sample& s : samples) {
    const std::string path = repo + "samples/inputs/" + s.input + ".rs";
    const char* argv[] = {"quarvel-expand", "--derive", s.derive.c_str(), path.c_str()};
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    EXPECT_EQ(expand_tool(4, argv, out, err, &run, nullptr), s.status) << s.derive << " " << s.input;
    const bool ok = s.status == kExpandOk;
    std::string got = contents(ok ? out : err);
    EXPECT_EQ(contents(ok ? err : out), "") << s.derive << " " << s.input;
    // Errors name the file as given; the checked-in text names it from the
    // repository's root.
    for (size_t at; (at = got.find(repo)) != std::string::npos;) got.erase(at, repo.size());
    const std::string golden = repo + "testdata/expanded/" + s.input + "." + s.derive + (ok ? ".expanded" : ".errors");
    if (bless) {
      std::ofstream(golden, std::ios::binary) << got;
      continue;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden << " is missing; QUARVEL_BLESS=1 writes it";
    const std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, want) << golden << " differs; QUARVEL_BLESS=1 rewrites it";
  }
}

}  // namespace
}  // namespace quarvel::tools
