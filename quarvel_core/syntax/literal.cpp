#include "syntax/literal.h"

#include "base/message_text.h"
#include "base/utf8.h"

namespace quarvel::syntax {

namespace literal_detail {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_byte_kind(QuoteKind kind) { return kind == QuoteKind::ByteStr || kind == QuoteKind::Byte; }

// The character at `pos` in backticks, for messages.
std::string char_at(std::string_view s, size_t pos) {
  const size_t len = decode_utf8(s, pos).step();
  // Appended piece by piece: GCC 12 mistakes `"`" + std::string(..)` at
  // -O3 for an overlapping copy (-Wrestrict).
  std::string out = "`";
  out += quoted_text(s.substr(pos, len));
  out += '`';
  return out;
}

// Decodes the escape that starts at body[pos] == '\\'. On success stores the
// value (a code point, or a byte for the byte forms) and the escape's length;
// a line continuation gives no value.
struct Escape {
  std::optional<uint32_t> value;
  size_t len;
};

std::optional<EscapeError> read_escape(std::string_view body, size_t pos, QuoteKind kind, Escape& esc) {
  auto fail = [&](size_t at, std::string message) { return EscapeError{at, std::move(message)}; };
  if (pos + 1 >= body.size()) return fail(pos, "unterminated escape at the end of the literal");
  const char c = body[pos + 1];
  auto simple = [&](uint32_t v) {
    esc = {v, 2};
    return std::optional<EscapeError>();
  };
  switch (c) {
    case 'n': return simple('\n');
    case 'r': return simple('\r');
    case 't': return simple('\t');
    case '\\': return simple('\\');
    case '\'': return simple('\'');
    case '"': return simple('"');
    case '0':
      if (kind == QuoteKind::CStr) return fail(pos, "null characters in C string literals are not supported");
      return simple(0);
    case 'x': {
      // \x7F: two hex digits, at most 0x7F outside the byte forms.
      for (size_t p = pos + 2; p < pos + 4; ++p) {
        if (p >= body.size()) return fail(pos, "numeric character escape is too short");
        if (hex_value(body[p]) < 0)
          return fail(p, "invalid character in numeric character escape: " + char_at(body, p));
      }
      uint32_t v = static_cast<uint32_t>(hex_value(body[pos + 2]) * 16 + hex_value(body[pos + 3]));
      if (v > 0x7F && !is_byte_kind(kind) && kind != QuoteKind::CStr) return fail(pos, "out of range hex escape");
      if (v == 0 && kind == QuoteKind::CStr) return fail(pos, "null characters in C string literals are not supported");
      esc = {v, 4};
      return std::nullopt;
    }
    case 'u': {
      // \u{1F600}: one to six hex digits, underscores allowed after the first.
      if (is_byte_kind(kind)) return fail(pos, "unicode escape in byte string");
      size_t p = pos + 2;
      if (p >= body.size() || body[p] != '{') return fail(pos, "incorrect unicode escape sequence");
      ++p;
      uint32_t v = 0;
      int digits = 0;
      for (;; ++p) {
        if (p >= body.size()) return fail(pos, "unterminated unicode escape");
        const char d = body[p];
        if (d == '}') break;
        if (d == '_') {
          if (digits == 0) return fail(p, "invalid start of unicode escape: `_`");
          continue;
        }
        int h = hex_value(d);
        if (h < 0) {
          return fail(p, "invalid character in unicode escape: " + char_at(body, p));
        }
        if (++digits > 6) return fail(pos, "overlong unicode escape");
        v = v * 16 + static_cast<uint32_t>(h);
      }
      if (digits == 0) return fail(pos, "empty unicode escape");
      if (v >= 0xD800 && v <= 0xDFFF) return fail(pos, "unicode escape must not be a surrogate");
      if (v > 0x10FFFF) return fail(pos, "unicode escape must be at most 10FFFF");
      if (v == 0 && kind == QuoteKind::CStr) return fail(pos, "null characters in C string literals are not supported");
      esc = {v, p + 1 - pos};
      return std::nullopt;
    }
    case '\n': {
      // A backslash at the end of a line continues the string: the newline
      // and the next line's leading whitespace are skipped.
      if (kind == QuoteKind::Char || kind == QuoteKind::Byte) break;
      size_t p = pos + 1;
      while (p < body.size() && (body[p] == ' ' || body[p] == '\t' || body[p] == '\n' || body[p] == '\r')) ++p;
      esc = {std::nullopt, p - pos};
      return std::nullopt;
    }
    default: break;
  }
  return fail(pos, "unknown character escape: " + char_at(body, pos + 1));
}

}  // namespace
}  // namespace literal_detail

std::optional<EscapeError> unescape(std::string_view body, QuoteKind kind, std::string* out) {
  using literal_detail::Escape;
  const bool bytes = literal_detail::is_byte_kind(kind);
  size_t pos = 0;
  while (pos < body.size()) {
    const char c = body[pos];
    if (c == '\\') {
      Escape esc{};
      if (auto err = literal_detail::read_escape(body, pos, kind, esc)) return err;
      if (out && esc.value) {
        // A C string's \x escape is one byte; its \u escapes are UTF-8.
        if (bytes || (kind == QuoteKind::CStr && body[pos + 1] == 'x'))
          out->push_back(static_cast<char>(*esc.value));
        else
          append_utf8(*out, *esc.value);
      }
      pos += esc.len;
      continue;
    }
    if (c == '\r') return EscapeError{pos, "bare CR not allowed in string, use `\\r` instead"};
    const Utf8Char u = decode_utf8(body, pos);
    if (u.len == 0) return EscapeError{pos, "invalid UTF-8 in literal"};
    if (bytes && u.cp >= 0x80) {
      return EscapeError{pos, kind == QuoteKind::Byte ? "non-ASCII character in byte literal"
                                                      : "non-ASCII character in byte string literal"};
    }
    if (kind == QuoteKind::CStr && u.cp == 0)
      return EscapeError{pos, "null characters in C string literals are not supported"};
    if (kind == QuoteKind::Char || kind == QuoteKind::Byte) {
      // A character literal spells these out as escapes.
      if (c == '\n' || c == '\t') {
        return EscapeError{pos,
                           std::string("character constant must be escaped: `") + (c == '\n' ? "\\n" : "\\t") + "`"};
      }
      if (c == '\'') return EscapeError{pos, "character constant must be escaped: `\\'`"};
    }
    if (out) out->append(body.substr(pos, u.len));
    pos += u.len;
  }
  return std::nullopt;
}

std::optional<std::string> decode_string_literal(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    std::string value;
    const std::string_view body = text.substr(1, text.size() - 2);
    // The closing quote must be the only unescaped one.
    for (size_t i = 0; i < body.size(); ++i) {
      if (body[i] == '\\')
        ++i;
      else if (body[i] == '"')
        return std::nullopt;
    }
    if (!body.empty() && body.back() == '\\') {
      size_t run = 0;
      for (size_t i = body.size(); i > 0 && body[i - 1] == '\\'; --i) ++run;
      if (run % 2 == 1) return std::nullopt;
    }
    if (unescape(body, QuoteKind::Str, &value)) return std::nullopt;
    return value;
  }
  // r"..." or r#"..."#: no escapes, as many hashes after as before.
  if (text.size() < 3 || text[0] != 'r') return std::nullopt;
  size_t hashes = 0;
  while (1 + hashes < text.size() && text[1 + hashes] == '#') ++hashes;
  const size_t open = 1 + hashes;
  if (open >= text.size() || text[open] != '"') return std::nullopt;
  if (text.size() < open + 1 + 1 + hashes) return std::nullopt;
  const size_t close = text.size() - 1 - hashes;
  if (text[close] != '"' || close < open + 1) return std::nullopt;
  for (size_t i = close + 1; i < text.size(); ++i)
    if (text[i] != '#') return std::nullopt;
  const std::string_view body = text.substr(open + 1, close - open - 1);
  // The body may not hold the terminator itself.
  const std::string terminator = "\"" + std::string(hashes, '#');
  if (body.find(terminator) != std::string_view::npos) return std::nullopt;
  if (body.find('\r') != std::string_view::npos) return std::nullopt;
  return std::string(body);
}

}  // namespace quarvel::syntax
