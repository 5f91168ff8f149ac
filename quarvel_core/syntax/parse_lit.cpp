// Literal tokens decoded to the values they denote.
#include "syntax/parse_support.h"
#include "syntax/parser.h"

namespace quarvel::syntax {

namespace {

using detail::expected;

struct LitDecoder {
  std::string_view text;
  size_t pos = 0;

  bool at_end() const { return pos >= text.size(); }
  char peek(size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
};

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Reads one UTF-8 encoded character; false on a malformed sequence.
bool read_utf8(LitDecoder& d, char32_t& out) {
  auto b0 = static_cast<unsigned char>(d.peek());
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || d.pos + len > d.text.size()) return false;
  char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int i = 1; i < len; ++i) {
    auto b = static_cast<unsigned char>(d.text[d.pos + i]);
    if ((b >> 6) != 0x2) return false;
    c = (c << 6) | (b & 0x3F);
  }
  d.pos += len;
  out = c;
  return true;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

enum class Quoted { Str, Bytes, CStr };

// One escape after the backslash. `bytes` allows \x80..\xFF and forbids
// \u{..}; C strings allow both. Appends the UTF-8 (or the byte).
bool read_escape(LitDecoder& d, Quoted mode, std::string& out, char32_t& value) {
  char c = d.peek();
  ++d.pos;
  switch (c) {
    case 'n': value = '\n'; break;
    case 'r': value = '\r'; break;
    case 't': value = '\t'; break;
    case '\\': value = '\\'; break;
    case '0': value = 0; break;
    case '\'': value = '\''; break;
    case '"': value = '"'; break;
    case 'x': {
      int hi = hex_value(d.peek()), lo = hex_value(d.peek(1));
      if (hi < 0 || lo < 0) return false;
      d.pos += 2;
      value = static_cast<char32_t>(hi * 16 + lo);
      if (mode == Quoted::Str && value > 0x7F) return false;
      if (mode != Quoted::Str) {
        out.push_back(static_cast<char>(value));
        return true;
      }
      break;
    }
    case 'u': {
      if (mode == Quoted::Bytes || d.peek() != '{') return false;
      ++d.pos;
      char32_t v = 0;
      int digits = 0;
      while (!d.at_end() && d.peek() != '}') {
        char h = d.peek();
        ++d.pos;
        if (h == '_') continue;
        int hv = hex_value(h);
        if (hv < 0 || ++digits > 6) return false;
        v = v * 16 + static_cast<char32_t>(hv);
      }
      if (d.at_end() || digits == 0) return false;
      ++d.pos;  // }
      if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
      value = v;
      break;
    }
    default:
      return false;
  }
  append_utf8(out, value);
  return true;
}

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
  d.pos = d.text.size();
  return true;
}

// "...", b"...", c"..." from the opening quote.
bool decode_quoted(LitDecoder& d, Quoted mode, Lit& lit) {
  ++d.pos;  // "
  std::string out;
  while (true) {
    if (d.at_end()) return false;
    char c = d.peek();
    if (c == '"') break;
    if (c == '\\') {
      ++d.pos;
      if (d.peek() == '\n' || (d.peek() == '\r' && d.peek(1) == '\n')) {
        // A line continuation: the newline and the whitespace after it go.
        while (!d.at_end() && (d.peek() == ' ' || d.peek() == '\t' || d.peek() == '\n' || d.peek() == '\r'))
          ++d.pos;
        continue;
      }
      char32_t v = 0;
      if (!read_escape(d, mode, out, v)) return false;
      if (mode == Quoted::CStr && v == 0) return false;
      continue;
    }
    if (c == '\r' && d.peek(1) == '\n') {
      ++d.pos;
      continue;
    }
    if (mode == Quoted::Bytes && static_cast<unsigned char>(c) >= 0x80) return false;
    out.push_back(c);
    ++d.pos;
  }
  ++d.pos;  // "
  lit.value = std::move(out);
  return read_suffix(d, lit);
}

// r#"..."#, br"...", cr"..." from the `r`.
bool decode_raw(LitDecoder& d, Quoted mode, Lit& lit) {
  ++d.pos;  // r
  size_t hashes = 0;
  while (d.peek() == '#') {
    ++hashes;
    ++d.pos;
  }
  if (d.peek() != '"') return false;
  ++d.pos;
  std::string closing = "\"" + std::string(hashes, '#');
  size_t close = d.text.find(closing, d.pos);
  if (close == std::string_view::npos) return false;
  std::string_view body = d.text.substr(d.pos, close - d.pos);
  lit.value.clear();
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') continue;
    if (mode == Quoted::Bytes && static_cast<unsigned char>(body[i]) >= 0x80) return false;
    if (mode == Quoted::CStr && body[i] == '\0') return false;
    lit.value.push_back(body[i]);
  }
  d.pos = close + closing.size();
  return read_suffix(d, lit);
}

// 'x' or b'x' from the opening quote.
bool decode_char(LitDecoder& d, bool byte, Lit& lit) {
  ++d.pos;  // '
  std::string out;
  char32_t v = 0;
  if (d.peek() == '\\') {
    ++d.pos;
    if (!read_escape(d, byte ? Quoted::Bytes : Quoted::Str, out, v)) return false;
  } else if (d.peek() == '\'' || d.peek() == '\n' || d.peek() == '\t' || d.at_end()) {
    return false;
  } else if (byte) {
    v = static_cast<unsigned char>(d.peek());
    if (v >= 0x80) return false;
    out.push_back(d.peek());
    ++d.pos;
  } else {
    if (!read_utf8(d, v)) return false;
    append_utf8(out, v);
  }
  if (d.peek() != '\'') return false;
  ++d.pos;
  lit.value = std::move(out);
  lit.char_value = v;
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
  std::string digits;
  auto is_digit = [&](char c) {
    int v = hex_value(c);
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
  if (is_float || (base == 10 && is_float_suffix(lit.suffix))) {
    lit.kind = LitKind::Float;
    lit.digits = std::move(digits);
    return NumberResult::Ok;
  }
  unsigned __int128 value = 0;
  const unsigned __int128 max = ~static_cast<unsigned __int128>(0);
  for (char c : digits) {
    auto v = static_cast<unsigned>(hex_value(c));
    if (v >= base) return NumberResult::Malformed;
    if (value > (max - v) / base) return NumberResult::TooLarge;
    value = value * base + v;
  }
  lit.kind = LitKind::Int;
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
    ok = decode_quoted(d, Quoted::Str, lit);
  } else if (c0 == 'r' && (c1 == '"' || c1 == '#')) {
    lit.kind = LitKind::Str;
    ok = decode_raw(d, Quoted::Str, lit);
  } else if (c0 == 'b' && c1 == '"') {
    lit.kind = LitKind::ByteStr;
    ++d.pos;
    ok = decode_quoted(d, Quoted::Bytes, lit);
  } else if (c0 == 'b' && c1 == 'r' && (c2 == '"' || c2 == '#')) {
    lit.kind = LitKind::ByteStr;
    ++d.pos;
    ok = decode_raw(d, Quoted::Bytes, lit);
  } else if (c0 == 'c' && c1 == '"') {
    lit.kind = LitKind::CStr;
    ++d.pos;
    ok = decode_quoted(d, Quoted::CStr, lit);
  } else if (c0 == 'c' && c1 == 'r' && (c2 == '"' || c2 == '#')) {
    lit.kind = LitKind::CStr;
    ++d.pos;
    ok = decode_raw(d, Quoted::CStr, lit);
  } else if (c0 == 'b' && c1 == '\'') {
    lit.kind = LitKind::Byte;
    ++d.pos;
    ok = decode_char(d, true, lit);
  } else if (c0 == '\'') {
    lit.kind = LitKind::Char;
    ok = decode_char(d, false, lit);
  } else if (c0 >= '0' && c0 <= '9') {
    NumberResult r = decode_number(d, lit);
    if (r == NumberResult::TooLarge)
      return unexpected(ParseError("integer literal is too large", range.span_start(), range.span_end()));
    ok = r == NumberResult::Ok;
  } else {
    // A literal token this grammar does not know: kept as it is.
    lit.kind = LitKind::Verbatim;
    return lit;
  }
  if (!ok || !d.at_end())
    return unexpected(ParseError("invalid literal `" + std::string(text) + "`", range.span_start(),
                                 range.span_end()));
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
  Cursor cur = input;
  if (auto p = cur.punct(); p && p->ch == U'-') {
    auto l = p->after.literal();
    if (!l || !(l->text[0] >= '0' && l->text[0] <= '9')) return unexpected(expected(input, "literal"));
    negative = true;
    cur = p->after;
  }
  auto l = cur.literal();
  if (!l) return unexpected(expected(input, "literal"));
  auto lit = decode_lit(l->text, detail::range_between(start, l->after));
  if (!lit) return lit;
  lit->negative = negative;
  input = l->after;
  return lit;
}

}  // namespace quarvel::syntax
