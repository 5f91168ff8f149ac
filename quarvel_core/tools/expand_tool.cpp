/*
 * Runs one derive on a source file and writes the generated code, or what went wrong, to the given
 * streams. The arguments are settled first, then the file is read, lexed and handed to the runner,
 * and a stage that fails ends the run with an exit status. Generated code goes to an external
 * formatter when one is named; if that gives nothing, the token buffer is cut into lines by record
 * index and each line is printed, wrapped where too wide. Code and compile errors are escaped just
 * before they are written.
 */
#include "tools/expand_tool.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/message_text.h"
#include "syntax/lexer.h"
#include "syntax/printer.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// Without this macro run_rustfmt gives nullopt, so the built-in layout is used.
#define QUARVEL_EXPAND_SPAWN 1
#ifdef __APPLE__
// A shared library on macOS reaches the environment only through this call.
#include <crt_externs.h>
#define QUARVEL_ENVIRON (*_NSGetEnviron())
#else
#define QUARVEL_ENVIRON environ
#endif
#endif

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
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  const bool failed = std::ferror(f) != 0;
  // Saved first, since fclose may change errno.
  const int saved = errno;
  std::fclose(f);
  if (failed) problem = std::strerror(saved);
  return !failed;
}

// `FILE:LINE:COL: error: MESSAGE`, or `FILE: error: MESSAGE` without a
// position.
void report(std::FILE* err, const char* file, const SpanInfo* at, const std::string& raw_message) {
  // Messages quote what the input holds: printed escaped, whole.
  const std::string message = escaped_text(raw_message);
  if (at && at->start.line > 0)
    std::fprintf(err, "%s:%u:%u: error: %s\n", file, at->start.line, at->start.column, message.c_str());
  else
    std::fprintf(err, "%s: error: %s\n", file, message.c_str());
}

int usage(std::FILE* err, const std::string& line) {
  std::fprintf(err, "%s\n", line.c_str());
  return kExpandUsage;
}

// The limit counts the indent but not the newline.
constexpr size_t kWidth = 100;

// A Joint character does not match, so no break falls after the first half of a two-character
// operator. The kind is tested first because punct() abandons on any other kind.
bool is_punct(const Token& t, char c) {
  return t.kind == TokenKind::Punct && t.punct() == static_cast<char32_t>(c) && t.spacing() == Spacing::Alone;
}

bool is_invisible(const Token& t) {
  return (t.kind == TokenKind::Open || t.kind == TokenKind::Close) && t.delimiter() == Delimiter::None;
}

// The next record from `i` on that prints, or `end`.
size_t next_visible(const TokenBuffer& b, size_t i) {
  while (i < b.size() && is_invisible(b.at(i))) ++i;
  // This is b.size() when nothing visible is left, so compare before reading the record.
  return i;
}

// The records [begin, end) as text.
std::string printed(const TokenBuffer& b, size_t begin, size_t end) {
  return print_tokens(TokenRange::of(b, static_cast<uint32_t>(begin), static_cast<uint32_t>(end)));
}

// One line to be: the records [begin, end) at an indent of `depth` levels.
struct Line {
  size_t begin;
  size_t end;
  int depth;
};

// The lines of the whole buffer, by the rules of `lay_out_rust`.
std::vector<Line> break_lines(const TokenBuffer& b) {
  struct Group {
    size_t open;
    Delimiter delim;
    bool broken;  // a brace group whose contents have lines of their own
  };
  std::vector<Line> lines;
  std::vector<Group> groups;
  size_t begin = 0;
  int depth = 0;
  int angles = 0;  // open `<` of generic arguments, a guess good enough to keep `A<B, C>` whole
  // Ends the current line before record `at`. A cut at the line's own start adds nothing, so the
  // `}` after `a;` leaves no blank line. The line takes the depth of this moment, so the order of
  // cutting and changing `depth` matters.
  auto cut = [&](size_t at) {
    if (at > begin) lines.push_back({begin, at, depth});
    begin = at;
  };
  // Only the innermost visible group counts, and the top level counts as braces: the comma in
  // `f(a, b)` does not break even inside a block.
  auto in_braces = [&] { return groups.empty() || groups.back().delim == Delimiter::Brace; };
  for (size_t i = 0; i < b.size(); ++i) {
    const Token& t = b.at(i);
    if (is_invisible(t)) continue;
    if (t.kind == TokenKind::Open) {
      const bool brace = t.delimiter() == Delimiter::Brace;
      const bool empty = next_visible(b, i + 1) == t.partner().value();
      groups.push_back({i, t.delimiter(), brace && !empty});
      // The `<` in `if a < b {` is never closed; left counted, it would hold back the comma breaks
      // inside the block.
      if (brace) angles = 0;
      if (groups.back().broken) {
        cut(i + 1);
        ++depth;
      }
      continue;
    }
    if (t.kind == TokenKind::Close) {
      const Group g = groups.empty() ? Group{i, t.delimiter(), false} : groups.back();
      if (!groups.empty()) groups.pop_back();
      if (g.broken) {
        // The contents end at the inner depth; lowering it afterwards puts the `}` level with the
        // line that opened it.
        cut(i);
        --depth;
        angles = 0;
        // `} else {`, `},`, `});` and `}.method()` stay together.
        const size_t n = next_visible(b, i + 1);
        // A following `}` counts as joined too, but if its own group is broken it cuts before
        // itself when the loop reaches it.
        const bool joined = n < b.size() && (b.at(n).kind == TokenKind::Close || is_punct(b.at(n), ',') ||
                                             is_punct(b.at(n), ';') || is_punct(b.at(n), '.') ||
                                             (b.at(n).kind == TokenKind::Ident && b.text_of(b.at(n)) == "else"));
        if (!joined) cut(i + 1);
      } else if (g.delim == Delimiter::Bracket && g.open > 0 && is_punct(b.at(g.open - 1), '#') && in_braces()) {
        // The bracket group is already popped, so in_braces looks at what surrounds the attribute:
        // one on a parameter inside parentheses causes no break.
        cut(i + 1);  // after `#[attribute]`
      }
      continue;
    }
    if (t.kind != TokenKind::Punct) continue;
    // Keeps the `>` of `->` from closing an angle: in `Map<K, fn() -> V>` the count goes to 1,
    // stays there at the arrow and returns to 0 at the last `>`.
    const bool joint_before = i > 0 && b.at(i - 1).kind == TokenKind::Punct && b.at(i - 1).spacing() == Spacing::Joint;
    if (t.punct() == '<' && !joint_before && t.spacing() == Spacing::Alone) {
      ++angles;
    } else if (t.punct() == '>' && !joint_before && angles > 0) {
      --angles;
    } else if (is_punct(t, ';') && in_braces()) {
      // A comparison such as `a < b;` must not stay counted past its statement.
      angles = 0;
      cut(i + 1);
    } else if (is_punct(t, ',') && in_braces() && angles == 0) {
      cut(i + 1);
    }
  }
  // Flushes what follows the last break, such as the `})` that ends `Ok(Self { a: b })`.
  cut(b.size());
  return lines;
}

// Appends one line, broken where it is wider than kWidth: after its commas
// and before the `.` of a method call that follows a `)`, as rustfmt
// breaks chains; the continuation is indented one level more.
void append_line(std::string& out, const TokenBuffer& b, const Line& line) {
  // A negative depth is taken as 0, since its cast to size_t would ask for an enormous string.
  const std::string indent(static_cast<size_t>(line.depth < 0 ? 0 : line.depth) * 4, ' ');
  const std::string whole = printed(b, line.begin, line.end);
  if (whole.empty()) return;
  // Widths are in bytes: at depth 2 the indent takes 8 and leaves 92 for the text.
  if (indent.size() + whole.size() <= kWidth) {
    out += indent + whole + '\n';
    return;
  }
  struct Piece {
    std::string text;
    bool glued;  // joins the piece before it without a space
  };
  std::vector<Piece> pieces;
  size_t from = line.begin;
  bool glued = false;
  // Closes the piece [from, to). `next_glued` describes the piece after it, so it is stored only
  // once this one is pushed.
  auto take = [&](size_t to, bool next_glued) {
    if (to > from) pieces.push_back({printed(b, from, to), glued});
    from = to;
    glued = next_glued;
  };
  for (size_t i = line.begin; i < line.end; ++i) {
    const Token& t = b.at(i);
    // Commas at any nesting count here, unlike in break_lines.
    if (is_punct(t, ',')) {
      take(i + 1, false);
    } else if (is_punct(t, '.') && i > line.begin && b.at(i - 1).kind == TokenKind::Close &&
               b.at(i - 1).delimiter() == Delimiter::Parenthesis) {
      // The `.` begins the next piece, glued so that `)` and `.` stay together when both fit on
      // one line.
      take(i, true);
    }
  }
  take(line.end, false);
  std::string current = indent;
  bool first = true;
  for (const Piece& piece : pieces) {
    if (piece.text.empty()) continue;
    const size_t gap = piece.glued ? 0 : 1;
    // Pieces are packed greedily: 96 columns, a space and a piece of 4 make 101, so the piece
    // moves down. A piece too wide by itself is still written whole.
    if (!first && current.size() + gap + piece.text.size() > kWidth) {
      out += current + '\n';
      current = indent + "    " + piece.text;
    } else {
      if (!first && gap) current += ' ';
      current += piece.text;
    }
    first = false;
  }
  out += current + '\n';
}

}  // namespace
}  // namespace expand_tool_detail

std::string lay_out_rust(const TokenBuffer& code) {
  using namespace expand_tool_detail;
  std::string out;
  for (const Line& line : break_lines(code)) append_line(out, code, line);
  return out;
}

std::optional<std::string> run_rustfmt(const char* program, const std::string& text) {
#ifdef QUARVEL_EXPAND_SPAWN
  // The text goes in through a temporary file and the result comes back
  // through a pipe, so neither side can block on a full pipe.
  std::FILE* input = std::tmpfile();
  if (!input) return std::nullopt;
  // The child reads the descriptor, not this FILE's buffer, so the bytes must be flushed before
  // the spawn.
  if (std::fwrite(text.data(), 1, text.size(), input) != text.size() || std::fflush(input) != 0) {
    std::fclose(input);
    return std::nullopt;
  }
  // The child shares this file offset; left at the end, it would read nothing.
  std::rewind(input);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    std::fclose(input);
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(input), 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  // The argument array needs writable char pointers, so the strings are held in locals that
  // outlive the spawn.
  std::string name = program;
  std::string edition_flag = "--edition";
  std::string edition = "2021";
  std::string emit_flag = "--emit";
  std::string emit = "stdout";
  char* args[] = {name.data(), edition_flag.data(), edition.data(), emit_flag.data(), emit.data(), nullptr};
  pid_t pid = 0;
  // Returns an error number rather than setting errno. A missing program may show up here or as
  // exit status 127 of the child; both end in nullopt.
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, args, QUARVEL_ENVIRON);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, read never reports end of file and the loop below would
  // hang.
  close(pipe_fds[1]);
  std::fclose(input);
  std::string formatted;
  if (spawned == 0) {
    char chunk[1 << 14];
    ssize_t n;
    // The pipe is drained before waitpid, because a child blocked on a full pipe would never exit.
    // A read interrupted by a signal is retried.
    while ((n = read(pipe_fds[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) formatted.append(chunk, static_cast<size_t>(n));
  }
  close(pipe_fds[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal, a non-zero exit and empty output all count as a refusal.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || formatted.empty()) return std::nullopt;
  return formatted;
#else
  (void)program;
  (void)text;
  return std::nullopt;
#endif
}

int expand_tool(int argc, const char* const* argv, std::FILE* out, std::FILE* err, DeriveRunner runner,
                const char* rustfmt) {
  using namespace expand_tool_detail;
  const char* derive_arg = nullptr;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fprintf(out, "%s\n", kUsage);
      return kExpandOk;
    }
    // A repeated `--derive`, or one with no name after it, falls through to the usage error.
    if (a == "--derive" && i + 1 < argc && !derive_arg) {
      derive_arg = argv[++i];
    } else if (!a.empty() && a[0] != '-' && !file) {
      file = argv[i];
    } else {
      return usage(err, kUsage);
    }
  }
  if (!derive_arg || !file) return usage(err, kUsage);
  // The name is resolved before the file is touched, so an unknown derive is reported even if the
  // file is missing.
  const std::optional<DeriveId> derive = derive::derive_named(derive_arg);
  if (!derive) return usage(err, std::string("quarvel-expand: unknown derive `") + derive_arg + "`; " + kUsage);

  std::string source;
  std::string problem;
  if (!read_file(file, source, problem)) {
    return usage(err, std::string("quarvel-expand: cannot read ") + file + ": " + problem);
  }

  SpanInfo lex_at;
  // A failed lex leaves no buffer to look a span up in, so the position comes back through
  // `lex_at`.
  auto input = lex(source, &lex_at);
  if (!input) {
    report(err, file, &lex_at, input.error().message);
    return kExpandErrors;
  }
  const Expansion expansion = runner(*derive, *input);
  // Tested before the errors, so any collected before the expansion was abandoned are not printed.
  if (expansion.abandoned) {
    report(err, file, nullptr, "proc-macro derive panicked: " + *expansion.abandoned);
    return kExpandAbandoned;
  }
  if (!expansion.errors.empty()) {
    // position() gives null for a span outside the lexer's table, and that error prints without
    // line and column.
    for (const ParseError& e : expansion.errors) report(err, file, input->position(e.span), e.message);
    return kExpandErrors;
  }
  std::optional<std::string> text;
  if (rustfmt) text = run_rustfmt(rustfmt, print_tokens(expansion.tokens));
  // The fallback starts again from the tokens, so a failed formatter run loses nothing.
  if (!text) text = lay_out_rust(expansion.tokens);
  // Literals may hold control characters or bidirectional controls that
  // a terminal would act on: printed escaped.
  const std::string shown = escaped_text(*text);
  std::fwrite(shown.data(), 1, shown.size(), out);
  return kExpandOk;
}

}  // namespace quarvel::tools

// The defaults of expand_tool supply the real engine and `rustfmt`; C linkage keeps the symbol
// name unmangled for callers in another language.
extern "C" int qv_expand_tool_main(int argc, char** argv) {
  return quarvel::tools::expand_tool(argc, argv, stdout, stderr);
}
