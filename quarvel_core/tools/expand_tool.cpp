#include "tools/expand_tool.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "base/abandon.h"
#include "syntax/lexer.h"
#include "syntax/printer.h"

namespace quarvel::tools {

namespace expand_tool_detail {
namespace {

constexpr const char* kUsage =
    "usage: quarvel-expand --derive NAME FILE (NAME: FromMeta, FromDeriveInput, FromField, FromVariant, "
    "FromTypeParam, FromAttributes or FromMetaItem)";

// The whole file, or the reason it could not be read.
bool read_file(const char* path, std::string& text, std::string& problem) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) {
    problem = std::strerror(errno);
    return false;
  }
  char chunk[1 << 14];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
  const bool failed = std::ferror(f) != 0;
  const int saved = errno;
  std::fclose(f);
  if (failed) problem = std::strerror(saved);
  return !failed;
}

// `FILE:LINE:COL: error: MESSAGE`, or `FILE: error: MESSAGE` without a
// position.
void report(std::FILE* err, const char* file, const SpanInfo* at, const std::string& message) {
  if (at && at->start.line > 0)
    std::fprintf(err, "%s:%u:%u: error: %s\n", file, at->start.line, at->start.column, message.c_str());
  else
    std::fprintf(err, "%s: error: %s\n", file, message.c_str());
}

int usage(std::FILE* err, const std::string& line) {
  std::fprintf(err, "%s\n", line.c_str());
  return kExpandUsage;
}

}  // namespace
}  // namespace expand_tool_detail

int expand_tool(int argc, const char* const* argv, std::FILE* out, std::FILE* err, DeriveRunner runner) {
  using namespace expand_tool_detail;
  const char* derive_arg = nullptr;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fprintf(out, "%s\n", kUsage);
      return kExpandOk;
    }
    if (a == "--derive" && i + 1 < argc && !derive_arg) {
      derive_arg = argv[++i];
    } else if (!a.empty() && a[0] != '-' && !file) {
      file = argv[i];
    } else {
      return usage(err, kUsage);
    }
  }
  if (!derive_arg || !file) return usage(err, kUsage);
  const std::optional<DeriveId> derive = derive::derive_named(derive_arg);
  if (!derive) return usage(err, std::string("quarvel-expand: unknown derive `") + derive_arg + "`; " + kUsage);

  std::string source;
  std::string problem;
  if (!read_file(file, source, problem)) {
    return usage(err, std::string("quarvel-expand: cannot read ") + file + ": " + problem);
  }

  SpanInfo lex_at;
  auto input = lex(source, &lex_at);
  if (!input) {
    report(err, file, &lex_at, input.error().message);
    return kExpandErrors;
  }
  try {
    const Expansion expansion = runner(*derive, *input);
    if (!expansion.errors.empty()) {
      for (const ParseError& e : expansion.errors) report(err, file, input->position(e.start), e.message);
      return kExpandErrors;
    }
    const std::string text = print_tokens(expansion.tokens);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    return kExpandOk;
  } catch (const Abandon& a) {
    report(err, file, nullptr, a.message());
    return kExpandAbandoned;
  }
}

}  // namespace quarvel::tools

extern "C" int qv_expand_tool_main(int argc, char** argv) {
  try {
    return quarvel::tools::expand_tool(argc, argv, stdout, stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quarvel-expand: internal error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "quarvel-expand: internal error\n");
  }
  return quarvel::tools::kExpandAbandoned;
}
