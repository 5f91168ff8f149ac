#include "tools/expand_tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/abandon.h"
#include "syntax/lexer.h"

namespace quarvel {
namespace {

// Stand-ins for a derive: echo the input, report errors, abandon.
Expansion echo(DeriveId, const TokenBuffer& input) {
  Expansion e;
  e.tokens = input;
  return e;
}

Expansion two_errors(DeriveId, const TokenBuffer& input) {
  Expansion e;
  e.errors.emplace_back("unknown field: `nme`", input.at(1).span_id(), input.at(2).span_id());
  e.errors.emplace_back("missing field `name`", SpanId::call_site());
  return e;
}

Expansion gives_up(DeriveId, const TokenBuffer&) { abandon("Multi-field tuples are not supported"); }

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
      {{"--derive", "FromMeta", "FILE"}, "struct  S { a : u8 }", &echo, 0, "struct S { a: u8 }\n", ""},
      {{"FILE", "--derive", "FromField"}, "struct\n  S {}", &two_errors, 1, "",
       file + ":2:3: error: unknown field: `nme`\n" + file + ": error: missing field `name`\n"},
      {{"--derive", "FromMeta", "FILE"}, "struct S {\n  a: \"x,\n}", &echo, 1, "",
       file + ":2:6: error: unterminated double quote string\n"},
      {{"--derive", "FromMeta", "FILE"}, "struct S;", &gives_up, 2, "",
       file + ": error: Multi-field tuples are not supported\n"},
      {{"--derive", "FromMetaItem", "FILE"}, "struct S;", &run, 1, "",
       file + ": error: quarvel::FromMetaItem has been replaced by quarvel::FromMeta\n"},
      {{}, "", &echo, 64, "", usage},
      {{"--derive", "FromMeta"}, "", &echo, 64, "", usage},
      {{"--derive", "FromMeta", "FILE", "FILE"}, "", &echo, 64, "", usage},
      {{"--derive", "FromFoo", "FILE"}, "", &echo, 64, "", "quarvel-expand: unknown derive `FromFoo`; " + usage},
      {{"--derive", "FromMeta", "/nonexistent/x.rs"}, "", &echo, 64, "",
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
    const int status = expand_tool(static_cast<int>(argv.size()), argv.data(), out, err, c.runner);
    const std::string what = c.args.empty() ? "(no arguments)" : c.args[0] + " " + c.input;
    EXPECT_EQ(status, c.status) << what;
    EXPECT_EQ(contents(out), c.out) << what;
    EXPECT_EQ(contents(err), c.err) << what;
  }
  std::remove(file.c_str());
}

// Every sample input expands with each derive it is written for, to code
// and no errors.
TEST(ExpandTool, SampleInputsExpand) {
  const std::vector<std::pair<std::string, std::string>> samples = {
      {"FromMeta", "options.rs"},           {"FromMeta", "mode.rs"},
      {"FromDeriveInput", "derive_options.rs"}, {"FromField", "field_options.rs"},
      {"FromVariant", "variant_options.rs"},   {"FromTypeParam", "type_param_options.rs"},
      {"FromAttributes", "attr_options.rs"},
  };
  for (const auto& [derive, name] : samples) {
    const std::string path = std::string(QUARVEL_REPO_DIR) + "/samples/inputs/" + name;
    const char* argv[] = {"quarvel-expand", "--derive", derive.c_str(), path.c_str()};
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    EXPECT_EQ(expand_tool(4, argv, out, err), kExpandOk) << derive << " " << name;
    EXPECT_NE(contents(out).find("::quarvel::" + derive + " for"), std::string::npos) << derive << " " << name;
    EXPECT_EQ(contents(err), "") << derive << " " << name;
  }
}

}  // namespace
}  // namespace quarvel
