// Literal tokens decoded to the values they denote.
#include "base/message_text.h"
#include "base/utf8.h"
#include "syntax/literal.h"
#include "syntax/parse_support.h"
#include "syntax/parser.h"

namespace quarvel::syntax {

namespace {

using detail::expected;

// Turns the text of one literal token into a Lit that holds its kind, value and suffix. decode_lit
// picks the form from the first three characters at most, then hands the LitDecoder to a helper,
// which moves the shared `pos` over the body and finishes in read_suffix. The helpers report
// failure by their result, and decode_lit builds the error from it. parse_lit sits above this: it
// reads tokens from a cursor, settles true, false and a leading minus itself, and sends the text
// of other literals to decode_lit.
struct LitDecoder {
  std::string_view text;
  size_t pos = 0;

  bool at_end() const { return pos >= text.size(); }
  // Past the end this gives '\0', so callers can look ahead without a length check.
  char peek(size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
};

// The value of a digit in bases up to 16, or -1.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A byte of 0x80 or above, which is how the parts of a multi-byte UTF-8 character look, counts as
// a letter. The cast is needed where char is signed, since such a byte would compare as negative
// there.
bool is_ident_start(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}
bool is_ident_continue(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }

// The rest of the text must be an identifier suffix (or nothing).
bool read_suffix(LitDecoder& d, Lit& lit) {
  std::string_view rest = d.text.substr(d.pos);
  if (rest.empty()) return true;
  if (!is_ident_start(rest[0])) return false;
  for (char c : rest)
    if (!is_ident_continue(c)) return false;
  lit.suffix = std::string(rest);
  // Moving to the end is what lets the at_end check in decode_lit pass; a refused suffix leaves
  // `pos` where it was.
  d.pos = d.text.size();
  return true;
}

// The body of a quoted literal from the opening quote at `d.pos` up to the
// unescaped closing `quote`; `d.pos` moves past the closing quote.
std::optional<std::string_view> quoted_body(LitDecoder& d, char quote) {
  // A backslash takes the next character with it, so in `"a\"b"` the middle quote does not end the
  // body. The step of two may carry `pos` past the end, which at_end also counts as the end.
  size_t open = d.pos++;
  while (!d.at_end() && d.peek() != quote) d.pos += d.peek() == '\\' ? 2 : 1;
  if (d.at_end()) return std::nullopt;
  std::string_view body = d.text.substr(open + 1, d.pos - open - 1);
  ++d.pos;
  return body;
}

// "...", b"...", c"..." from the opening quote.
bool decode_quoted(LitDecoder& d, QuoteKind kind, Lit& lit) {
  auto body = quoted_body(d, '"');
  if (!body) return false;
  // Source text keeps CRLF line ends; the value has LF.
  std::string normalized;
  // This runs before unescape, so an escape written as `\r` is still a backslash and a letter here
  // and is kept, as is a carriage return with no line feed after it.
  for (size_t i = 0; i < body->size(); ++i)
    if (!((*body)[i] == '\r' && i + 1 < body->size() && (*body)[i + 1] == '\n')) normalized.push_back((*body)[i]);
  // A result that tests true from unescape means failure.
  if (unescape(normalized, kind, &lit.value)) return false;
  return read_suffix(d, lit);
}

// r#"..."#, br"...", cr"..." from the `r`.
bool decode_raw(LitDecoder& d, QuoteKind mode, Lit& lit) {
  ++d.pos;  // r
  size_t hashes = 0;
  while (d.peek() == '#') {
    ++hashes;
    ++d.pos;
  }
  if (d.peek() != '"') return false;
  ++d.pos;
  // The closing mark is a quote and as many hashes as were opened: in `r##"a"#b"##` it is `"##`,
  // so the `"#` in the middle stays part of the value.
  std::string closing = "\"";
  closing.append(hashes, '#');
  size_t close = d.text.find(closing, d.pos);
  if (close == std::string_view::npos) return false;
  std::string_view body = d.text.substr(d.pos, close - d.pos);
  lit.value.clear();
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') continue;
    // Raw text has no escapes to go through unescape, so the limits of the kind are checked here:
    // ASCII for byte strings, no NUL for C strings.
    if (mode == QuoteKind::ByteStr && static_cast<unsigned char>(body[i]) >= 0x80) return false;
    if (mode == QuoteKind::CStr && body[i] == '\0') return false;
    lit.value.push_back(body[i]);
  }
  d.pos = close + closing.size();
  return read_suffix(d, lit);
}

// 'x' or b'x' from the opening quote.
bool decode_char(LitDecoder& d, bool byte, Lit& lit) {
  auto body = quoted_body(d, '\'');
  if (!body || body->empty()) return false;
  if (unescape(*body, byte ? QuoteKind::Byte : QuoteKind::Char, &lit.value)) return false;
  Utf8Char c = decode_utf8(lit.value, 0);
  // A byte such as b'\xff' is not valid UTF-8 by itself, so its value, 255, is taken straight from
  // the one byte.
  if (byte) c = Utf8Char{static_cast<unsigned char>(lit.value[0]), 1};
  // The first character must fill the whole value: 'ab' decodes one byte out of two and is
  // refused.
  if (c.len == 0 || c.len != lit.value.size()) return false;
  lit.char_value = c.cp;
  return read_suffix(d, lit);
}

bool is_float_suffix(std::string_view s) { return s == "f32" || s == "f64" || s == "f16" || s == "f128"; }

// The decimal text of an unsigned 128-bit value.
std::string to_decimal(unsigned __int128 v) {
  if (v == 0) return "0";
  std::string s;
  while (v > 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return s;
}

enum class NumberResult { Ok, Malformed, TooLarge };

NumberResult decode_number(LitDecoder& d, Lit& lit) {
  unsigned base = 10;
  if (d.peek() == '0' && (d.peek(1) == 'x' || d.peek(1) == 'o' || d.peek(1) == 'b')) {
    base = d.peek(1) == 'x' ? 16 : d.peek(1) == 'o' ? 8 : 2;
    d.pos += 2;
  }
  // The digits without underscores. In `0xff_u8` the loop takes `ff` and the underscore and stops
  // at `u`, which leaves `u8` as the suffix.
  std::string digits;
  auto is_digit = [&](char c) {
    int v = digit_value(c);
    return v >= 0 && static_cast<unsigned>(v) < (base == 16 ? 16u : 10u);
  };
  while (!d.at_end() && (d.peek() == '_' || is_digit(d.peek()))) {
    if (d.peek() != '_') digits.push_back(d.peek());
    ++d.pos;
  }
  bool is_float = false;
  if (base == 10) {
    // `1.5`, `1.` (a dot not followed by an identifier or another dot)
    if (d.peek() == '.' && d.peek(1) != '.' && !is_ident_start(d.peek(1))) {
      is_float = true;
      digits.push_back('.');
      ++d.pos;
      while (!d.at_end() && (d.peek() == '_' || (d.peek() >= '0' && d.peek() <= '9'))) {
        if (d.peek() != '_') digits.push_back(d.peek());
        ++d.pos;
      }
    }
    if (d.peek() == 'e' || d.peek() == 'E') {
      // Without a digit the `e` was no exponent: `1em` goes back to here and becomes the digits
      // `1` with the suffix `em`. With one, `2.5E-1_0` gives `2.5E-10`.
      size_t save = d.pos;
      std::string exp(1, d.peek());
      ++d.pos;
      if (d.peek() == '+' || d.peek() == '-') {
        exp.push_back(d.peek());
        ++d.pos;
      }
      bool any = false;
      while (!d.at_end() && (d.peek() == '_' || (d.peek() >= '0' && d.peek() <= '9'))) {
        if (d.peek() != '_') {
          exp.push_back(d.peek());
          any = true;
        }
        ++d.pos;
      }
      if (any) {
        is_float = true;
        digits += exp;
      } else {
        d.pos = save;
      }
    }
  }
  if (digits.empty() || !read_suffix(d, lit)) return NumberResult::Malformed;
  // `1f32` is a float with neither dot nor exponent. A float keeps its digits as text, so it can't
  // be too large.
  if (is_float || (base == 10 && is_float_suffix(lit.suffix))) {
    lit.kind = LitKind::Float;
    lit.digits = std::move(digits);
    return NumberResult::Ok;
  }
  unsigned __int128 value = 0;
  const unsigned __int128 max = ~static_cast<unsigned __int128>(0);
  for (char c : digits) {
    auto v = static_cast<unsigned>(digit_value(c));
    if (v >= base) return NumberResult::Malformed;
    // The same test as value * base + v > max, turned round so that it can't overflow itself. With
    // max = 255 and base 10, 25 followed by 5 passes as 25 <= 250 / 10, while 25 followed by 6
    // fails as 25 > 249 / 10 = 24.
    if (value > (max - v) / base) return NumberResult::TooLarge;
    value = value * base + v;
  }
  lit.kind = LitKind::Int;
  // The base is gone after this: `0x1F` and `31` both give `31`, and leading zeros are dropped.
  lit.digits = to_decimal(value);
  return NumberResult::Ok;
}

}  // namespace

ParseResult<Lit> decode_lit(std::string_view text, TokenRange range) {
  Lit lit;
  lit.range = range;
  LitDecoder d{text};
  // A negative number can be one token when a macro made it (`-1i32`).
  if (d.peek() == '-' && d.peek(1) >= '0' && d.peek(1) <= '9') {
    auto rest = decode_lit(text.substr(1), range);
    if (rest) rest->negative = true;
    return rest;
  }
  bool ok = false;
  char c0 = d.peek(), c1 = d.peek(1), c2 = d.peek(2);
  if (c0 == '"') {
    lit.kind = LitKind::Str;
    ok = decode_quoted(d, QuoteKind::Str, lit);
  } else if (c0 == 'r' && (c1 == '"' || c1 == '#')) {
    lit.kind = LitKind::Str;
    ok = decode_raw(d, QuoteKind::Str, lit);
  } else if (c0 == 'b' && c1 == '"') {
    lit.kind = LitKind::ByteStr;
    ++d.pos;
    ok = decode_quoted(d, QuoteKind::ByteStr, lit);
  } else if (c0 == 'b' && c1 == 'r' && (c2 == '"' || c2 == '#')) {
    lit.kind = LitKind::ByteStr;
    ++d.pos;
    ok = decode_raw(d, QuoteKind::ByteStr, lit);
  } else if (c0 == 'c' && c1 == '"') {
    lit.kind = LitKind::CStr;
    ++d.pos;
    ok = decode_quoted(d, QuoteKind::CStr, lit);
  } else if (c0 == 'c' && c1 == 'r' && (c2 == '"' || c2 == '#')) {
    lit.kind = LitKind::CStr;
    ++d.pos;
    ok = decode_raw(d, QuoteKind::CStr, lit);
  } else if (c0 == 'b' && c1 == '\'') {
    lit.kind = LitKind::Byte;
    ++d.pos;
    ok = decode_char(d, true, lit);
  } else if (c0 == '\'') {
    lit.kind = LitKind::Char;
    ok = decode_char(d, false, lit);
  } else if (c0 >= '0' && c0 <= '9') {
    NumberResult r = decode_number(d, lit);
    if (r == NumberResult::TooLarge) return unexpected(ParseError("integer literal is too large", range.span()));
    ok = r == NumberResult::Ok;
  } else {
    // A literal token this grammar does not know: kept as it is.
    lit.kind = LitKind::Verbatim;
    return lit;
  }
  if (!ok || !d.at_end()) return unexpected(ParseError("invalid literal `" + quoted_text(text) + "`", range.span()));
  return lit;
}

ParseResult<Lit> parse_lit(Cursor& input) {
  Cursor start = input;
  // true, false
  if (auto id = input.ident(); id && !id->raw && (id->name == "true" || id->name == "false")) {
    Lit lit;
    lit.kind = LitKind::Bool;
    lit.bool_value = id->name == "true";
    lit.range = detail::range_between(start, id->after);
    input = id->after;
    return lit;
  }
  // -1, -1.5
  bool negative = false;
  // The minus and the number are read on a copy, so `input` stays at the start when an error is
  // returned.
  Cursor cur = input;
  if (auto p = cur.punct(); p && p->ch == U'-') {
    auto l = p->after.literal();
    // A minus goes with a number and nothing else, so `-"a"` is refused, with the error placed at
    // the minus.
    if (!l || !(l->text[0] >= '0' && l->text[0] <= '9')) return unexpected(expected(input, "literal"));
    negative = true;
    cur = p->after;
  }
  auto l = cur.literal();
  if (!l) return unexpected(expected(input, "literal"));
  // The range starts at the minus if there is one, though the decoded text is the literal token
  // alone.
  auto lit = decode_lit(l->text, detail::range_between(start, l->after));
  if (!lit) return lit;
  lit->negative = negative;
  input = l->after;
  return lit;
}

}  // namespace quarvel::syntax
