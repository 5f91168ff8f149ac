#include "syntax/printer.h"

#include <string_view>

#include "base/utf8.h"

namespace quarvel::syntax {

namespace printer_detail {
namespace {

enum class Last : uint8_t { Start, Open, Close, Ident, Literal, Joint, Alone };

// How an operator is set apart for a reader: `a = b`, `a: b`, `a::b`.
enum class Room : uint8_t { None, After, Both };

struct State {
  Last last = Last::Start;
  char32_t punct = 0;      // when `last` is Joint or Alone
  Delimiter delim{};       // when `last` is Open or Close
  std::string_view word;   // when `last` is Ident or Literal
  Room room = Room::None;  // of the punct run `last` belongs to
};

// The characters of the punct run starting at `i`: joint puncts and the
// alone one that ends them (nothing when no alone punct ends the run).
std::string run_at(const TokenBuffer& b, size_t i, size_t end) {
  std::string run;
  for (; i < end; ++i) {
    const Token& t = b.at(i);
    if (t.kind != TokenKind::Punct || t.punct() >= 0x80) break;
    run.push_back(static_cast<char>(t.punct()));
    if (t.spacing() != Spacing::Joint) return run;
  }
  return {};
}

Room room_of(std::string_view op) {
  static constexpr std::string_view kBoth[] = {"=", "==", "!=", "=>", "->", "+=", "-=", "|=", "+"};
  for (std::string_view k : kBoth)
    if (op == k) return Room::Both;
  if (op == ":" || op == "," || op == ";") return Room::After;
  return Room::None;
}

// Keywords that read better apart from a group after them: `mut [u8]`,
// `in (a, b)`, `if (x)`.
bool is_spaced_keyword(std::string_view w) {
  static constexpr std::string_view kWords[] = {"mut",   "in",   "as",  "if",  "match", "while", "return", "let",
                                                "where", "impl", "for", "dyn", "move",  "else",  "unsafe"};
  for (std::string_view k : kWords)
    if (w == k) return true;
  return false;
}

// A decimal integer without suffix: a `.` right after it would make it a
// float.
bool is_plain_integer(std::string_view lit) {
  if (lit.empty()) return false;
  for (char c : lit)
    if (!(c >= '0' && c <= '9') && c != '_') return false;
  return true;
}

// Whether a space must stand between the last token and `t` (whose text is
// `text`, for a word) for the text to lex back to the same tokens.
bool space_needed(const State& s, const Token& t, std::string_view text) {
  const bool punct = t.kind == TokenKind::Punct;
  const char32_t ch = punct ? t.punct() : 0;
  const bool word = t.kind == TokenKind::Ident || t.kind == TokenKind::Literal;
  // `$ crate` stays two tokens: `$crate` lexes as one identifier.
  const bool after_dollar = (s.last == Last::Joint || s.last == Last::Alone) && s.punct == '$';
  if (after_dollar && t.kind == TokenKind::Ident && text == "crate") return true;
  switch (s.last) {
    case Last::Start:
    case Last::Open:
    case Last::Close: return false;
    case Last::Joint:
      // A joint `/` before `/` or `*` would open a comment.
      return s.punct == '/' && (ch == '/' || ch == '*');
    case Last::Alone:
      // Two puncts side by side would lex as joint, and so would a punct
      // before a character literal; `'` before a word would lex as a
      // lifetime or character.
      return punct || (t.kind == TokenKind::Literal && !text.empty() && text.front() == '\'') ||
             (s.punct == '\'' && word);
    case Last::Ident:
      // `r#x`, `b'x'`: a word before `#` or `'` would become a prefix.
      return word || ch == '#' || ch == '\'';
    case Last::Literal:
      if (word || ch == '#' || ch == '\'') return true;
      // `1 .x` and `1. ..` stay apart from the dot.
      return ch == '.' &&
             ((is_plain_integer(s.word) && t.spacing() == Spacing::Alone) || (!s.word.empty() && s.word.back() == '.'));
  }
  return false;
}

// Spaces that only help a reader; `room` is that of the punct run `t`
// starts, if it starts one.
bool space_wanted(const State& s, const Token& t, Room room) {
  if (s.last == Last::Start || s.last == Last::Joint) return false;
  const bool close = t.kind == TokenKind::Close;
  const bool word = t.kind == TokenKind::Ident || t.kind == TokenKind::Literal;
  const bool separator = t.kind == TokenKind::Punct && (t.punct() == ',' || t.punct() == ';');
  if (s.last == Last::Open) return s.delim == Delimiter::Brace && !close;
  if (close && t.delimiter() == Delimiter::Brace) return true;
  if (s.last == Last::Alone && s.room != Room::None) return !close && !separator;
  if (room == Room::Both) return true;
  if (t.kind == TokenKind::Open && t.delimiter() == Delimiter::Brace) return true;
  if (s.last == Last::Close) {
    const bool attribute = t.kind == TokenKind::Punct && t.punct() == '#';
    return (s.delim == Delimiter::Brace && !close && !separator) || word || attribute;
  }
  if (s.last == Last::Alone && s.punct == '>') return word;
  if (s.last == Last::Ident && t.kind == TokenKind::Open) return is_spaced_keyword(s.word);
  if (s.last == Last::Ident && t.kind == TokenKind::Punct && is_spaced_keyword(s.word)) {
    // `impl ::x`, `if !x`, `match *x`, `as <T as U>::V`; but `impl<T>`,
    // `for<'a>` and `return;`.
    const char32_t ch = t.punct();
    if (ch == '<') return s.word != "impl" && s.word != "for";
    return ch != ';' && ch != ',' && ch != '.' && ch != '?';
  }
  return false;
}

void append_char(std::string& out, char32_t c) {
  if (c < 0x80)
    out.push_back(static_cast<char>(c));
  else
    append_utf8(out, c);
}

}  // namespace
}  // namespace printer_detail

std::string print_tokens(const TokenRange& range) {
  using namespace printer_detail;
  std::string out;
  if (!range.buffer) return out;
  const TokenBuffer& buffer = *range.buffer;
  const size_t begin = range.begin.value();
  size_t end = range.end.value();
  State s;
  if (end > buffer.size()) end = buffer.size();
  for (size_t i = begin; i < end; ++i) {
    const Token& t = buffer.at(i);
    if ((t.kind == TokenKind::Open || t.kind == TokenKind::Close) && t.delimiter() == Delimiter::None) continue;
    const bool run_start = t.kind == TokenKind::Punct && s.last != Last::Joint;
    const Room room = run_start ? room_of(run_at(buffer, i, end)) : Room::None;
    const bool word = t.kind == TokenKind::Ident || t.kind == TokenKind::Literal;
    const std::string_view text = word ? buffer.text_of(t) : std::string_view();
    if (space_needed(s, t, text) || space_wanted(s, t, room)) out.push_back(' ');
    State next;
    switch (t.kind) {
      case TokenKind::Ident:
        if (t.is_raw()) out += "r#";
        out += text;
        next.last = Last::Ident;
        next.word = text;
        break;
      case TokenKind::Literal:
        out += text;
        next.last = Last::Literal;
        next.word = text;
        break;
      case TokenKind::Punct:
        append_char(out, t.punct());
        next.last = t.spacing() == Spacing::Joint ? Last::Joint : Last::Alone;
        next.punct = t.punct();
        next.room = run_start ? room : s.room;
        break;
      case TokenKind::Open:
        out += "({["[static_cast<int>(t.delimiter())];
        next.last = Last::Open;
        next.delim = t.delimiter();
        break;
      case TokenKind::Close:
        out += ")}]"[static_cast<int>(t.delimiter())];
        next.last = Last::Close;
        next.delim = t.delimiter();
        break;
    }
    s = next;
  }
  return out;
}

}  // namespace quarvel::syntax
