/*
 * Turns Rust source text into a TokenBuffer. Lexer::run first checks the UTF-8, then alternates
 * skip_trivia and token until the text ends; each scanner starts at pos_ and moves it past what it
 * took. A scanner that fails records a Failure and returns false, which is passed straight up, so
 * the first error ends the lexing. Open delimiters wait on stack_ for their partner. lex records
 * line and column positions for its spans, while lex_at puts every token on one given span; both
 * normalise the text first, so offsets refer to the normalised text.
 */
#include "syntax/lexer.h"

#include <optional>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "syntax/compile_error.h"
#include "syntax/literal.h"
#include "syntax/xid_table.h"

namespace quarvel::syntax {

namespace lexer_detail {
namespace {

// The set Rust itself treats as whitespace (Pattern_White_Space). It is narrower than general
// Unicode white space: the no-break space U+00A0, for one, does not separate tokens.
bool is_whitespace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x85 || c == 0x200E ||
         c == 0x200F || c == 0x2028 || c == 0x2029;
}

// Identifier characters by Rust's rules: `_` or XID_Start, then
// XID_Continue (the table is generated from the crate the bridge uses).
bool is_ident_start(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  return in_ranges(xid::kStart, c);
}

bool is_ident_continue(char32_t c) {
  if (c < 0x80) return is_ident_start(c) || (c >= '0' && c <= '9');
  return in_ranges(xid::kContinue, c);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Line and column of byte offsets. Offsets are asked for in increasing order
// while lexing, so the walk is linear; a smaller offset restarts it.
class PositionTracker {
 public:
  explicit PositionTracker(std::string_view src) : src_(src) {}

  // Lines and columns start at 1, and an offset past the end gives the position of the end. In
  // `é=` the `=` has byte offset 2 and column 2, because the two bytes of `é` count once.
  SourcePos at(size_t offset) {
    // Going back happens for errors: an unclosed delimiter is reported at its opening, after the
    // walk has passed it.
    if (offset < offset_) {
      offset_ = 0;
      pos_ = {1, 1};
    }
    for (; offset_ < offset && offset_ < src_.size(); ++offset_) {
      const auto c = static_cast<unsigned char>(src_[offset_]);
      if (c == '\n') {
        ++pos_.line;
        pos_.column = 1;
      } else if ((c & 0xC0) != 0x80) {
        // Columns count characters: UTF-8 continuation bytes add nothing.
        ++pos_.column;
      }
    }
    return pos_;
  }

 private:
  std::string_view src_;
  size_t offset_ = 0;
  SourcePos pos_{1, 1};
};

// The byte range [begin, end) refers to the normalised text, and lex turns it into positions with
// the same tracker.
struct Failure {
  std::string message;
  size_t begin = 0;
  size_t end = 0;
};

class Lexer {
 public:
  // A value in `fixed` becomes the span of every token; then no span entries are recorded and
  // `$crate` is not joined.
  Lexer(std::string_view src, std::optional<SpanId> fixed) : src_(src), fixed_(fixed), tracker_(src) {}

  bool run();

  TokenBuffer out;
  Failure failure;
  PositionTracker& tracker() { return tracker_; }

 private:
  // What close needs later: `index` to finish the group, `ch` to check the partner, `whole` to
  // complete the group's span. `offset` serves the error for a group that is never closed.
  struct OpenGroup {
    TokenIndex index;
    char ch;
    size_t offset;
    SpanId whole;
  };

  bool fail(std::string message, size_t begin, size_t end) {
    failure = {std::move(message), begin, end};
    return false;
  }
  bool fail_at_char(std::string message, size_t at) { return fail(std::move(message), at, at + char_len(at)); }

  // Reading past the end gives a NUL, so scanners can look ahead without bounds checks. A real NUL
  // in the text looks the same, so code that must tell them apart compares with src_.size().
  char at(size_t i) const { return i < src_.size() ? src_[i] : '\0'; }
  size_t char_len(size_t i) const {
    const size_t n = decode_utf8(src_, i).len;
    return n ? n : (i < src_.size() ? 1 : 0);
  }
  bool ident_start_at(size_t i) const {
    const Utf8Char u = decode_utf8(src_, i);
    return u.len && is_ident_start(u.cp);
  }
  // `$crate` at `i`: the one identifier that a `macro_rules!` expansion
  // hands a derive for `$crate`, so a derive input written out holds it as
  // one token. Text lexed from inside a literal (`lex_at`) keeps `$` and
  // `crate` apart, as rustc's own lexer does.
  bool dollar_crate_at(size_t i) const {
    // The last test keeps longer names out: in `$crates` the scan moves past the `s`, so it is no
    // match. `i` may equal the size of the text, where substr is empty, but must not exceed it, or
    // substr throws.
    return !fixed_ && src_.substr(i, 6) == "$crate" && scan_ident_continue(i + 6) == i + 6;
  }
  size_t scan_ident_continue(size_t i) const {
    for (;;) {
      const Utf8Char u = decode_utf8(src_, i);
      if (!u.len || !is_ident_continue(u.cp)) return i;
      i += u.len;
    }
  }

  // The id is the index of the entry about to be pushed, so it is read before push_back. `begin`
  // is looked up before `end` to keep the tracker walking forward.
  SpanId span(size_t begin, size_t end) {
    if (fixed_) return *fixed_;
    auto id = static_cast<uint32_t>(out.span_info().size());
    const SourcePos start = tracker_.at(begin);
    out.span_info().push_back({start, tracker_.at(end)});
    return SpanId(id);
  }

  bool skip_trivia();
  bool doc_comment(size_t begin, size_t end, std::string_view body, bool inner);
  bool token();
  bool open(char c);
  bool close(char c);
  bool ident_or_prefixed();
  bool raw_string(size_t begin, size_t r, QuoteKind kind);
  bool quoted_string(size_t begin, size_t quote, QuoteKind kind);
  bool char_or_lifetime();
  bool byte_char(size_t begin);
  bool finish_char(size_t begin, size_t quote, size_t close, QuoteKind kind);
  bool number();
  bool punct();
  // Pushes the literal [begin, end) plus any suffix that follows directly.
  void literal(size_t begin, size_t end);

  std::string_view src_;
  std::optional<SpanId> fixed_;
  PositionTracker tracker_;
  size_t pos_ = 0;
  std::vector<OpenGroup> stack_;
};

bool Lexer::run() {
  // Rust text is UTF-8 throughout, comments included.
  for (size_t i = pos_; i < src_.size();) {
    // Checking everything up front lets the later steps advance by the decoded length without
    // stopping on a zero one.
    const size_t len = decode_utf8(src_, i).len;
    if (len == 0) return fail("invalid UTF-8 in source", i, i + 1);
    i += len;
  }
  for (;;) {
    if (!skip_trivia()) return false;
    if (pos_ >= src_.size()) break;
    if (!token()) return false;
  }
  // The innermost open group is reported: for `( [` that is the `[`.
  if (!stack_.empty()) {
    const OpenGroup& g = stack_.back();
    return fail(std::string("unclosed delimiter `") + g.ch + "`", g.offset, g.offset + 1);
  }
  return true;
}

bool Lexer::skip_trivia() {
  while (pos_ < src_.size()) {
    const Utf8Char u = decode_utf8(src_, pos_);
    if (is_whitespace(u.cp)) {
      pos_ += u.len;
      continue;
    }
    if (src_[pos_] != '/') return true;
    const size_t begin = pos_;
    if (at(begin + 1) == '/') {
      size_t end = src_.find('\n', begin);
      if (end == std::string_view::npos) end = src_.size();
      // The newline is left for the whitespace branch and is not part of a doc comment's text.
      pos_ = end;
      // `/// x` is an outer doc comment and `//! x` an inner one; `////` is
      // a plain comment.
      const bool outer = at(begin + 2) == '/' && at(begin + 3) != '/';
      const bool inner = at(begin + 2) == '!';
      // The body starts after the three marker characters and keeps its leading space, so `/// x`
      // yields ` x`.
      if ((outer || inner) && !doc_comment(begin, end, src_.substr(begin + 3, end - begin - 3), inner)) return false;
      continue;
    }
    if (at(begin + 1) == '*') {
      // Block comments nest.
      size_t i = begin + 2;
      int depth = 1;
      while (depth > 0) {
        // A marker takes two characters, so with fewer than two left the comment can no longer
        // close.
        if (i + 1 >= src_.size()) return fail("unterminated block comment", begin, begin + 2);
        if (src_[i] == '/' && src_[i + 1] == '*') {
          ++depth;
          i += 2;
        } else if (src_[i] == '*' && src_[i + 1] == '/') {
          --depth;
          i += 2;
        } else {
          ++i;
        }
      }
      pos_ = i;
      // `/** x */` is an outer doc comment, `/*! x */` an inner one; `/**/`
      // and `/*** x */` are plain comments.
      const bool outer = at(begin + 2) == '*' && i - begin > 4 && at(begin + 3) != '*';
      const bool inner = at(begin + 2) == '!';
      if ((outer || inner) && !doc_comment(begin, i, src_.substr(begin + 3, i - begin - 5), inner)) return false;
      continue;
    }
    return true;
  }
  return true;
}

// A doc comment becomes the attribute it stands for: `# [doc = "..."]`, or
// `# ! [doc = "..."]` for an inner one, every token at the comment's span.
bool Lexer::doc_comment(size_t begin, size_t end, std::string_view body, bool inner) {
  // Line ends written as CR LF are already plain newlines here, so a CR found now stands alone.
  if (const size_t cr = body.find('\r'); cr != std::string_view::npos) {
    // `body` is a view into src_, so the pointer difference gives its offset in the text.
    const size_t at = static_cast<size_t>(body.data() - src_.data()) + cr;
    return fail("bare CR not allowed in doc-comment", at, at + 1);
  }
  const SpanId s = span(begin, end);
  out.push_punct('#', Spacing::Alone, s);
  if (inner) out.push_punct('!', Spacing::Alone, s);
  const TokenIndex open = out.open_group(Delimiter::Bracket, s, s);
  out.push_ident("doc", s);
  out.push_punct('=', Spacing::Alone, s);
  // The comment text is raw, so it has to be escaped: ` say "hi"` becomes `" say \"hi\""`.
  out.push_literal(string_literal(body), s);
  out.close_group(open, s);
  return true;
}

bool Lexer::token() {
  const char c = src_[pos_];
  switch (c) {
    case '(':
    case '[':
    case '{': return open(c);
    case ')':
    case ']':
    case '}': return close(c);
    case '"': return quoted_string(pos_, pos_, QuoteKind::Str);
    case '\'': return char_or_lifetime();
    default: break;
  }
  if (is_digit(c)) return number();
  // Prefixed literals such as `b"x"` begin like identifiers, so they are told apart in there.
  if (ident_start_at(pos_)) return ident_or_prefixed();
  // Comes before the punctuation test, which would otherwise take the `$` alone.
  if (dollar_crate_at(pos_)) {
    out.push_ident("$crate", span(pos_, pos_ + 6));
    pos_ += 6;
    return true;
  }
  if (is_punct_char(c)) return punct();
  return fail_at_char("unknown start of token: " + std::string(src_.substr(pos_, char_len(pos_))), pos_);
}

bool Lexer::open(char c) {
  const Delimiter d = c == '(' ? Delimiter::Parenthesis : c == '[' ? Delimiter::Bracket : Delimiter::Brace;
  const SpanId open_span = span(pos_, pos_ + 1);
  // The whole group's span is reserved now and completed at the close.
  SpanId whole = open_span;
  // The entry starts as a copy of the opening span, and close overwrites only its end. For `(a)`
  // at column 1 it holds columns 1 to 2 at first and 1 to 4 once closed.
  if (!fixed_) {
    whole = SpanId(static_cast<uint32_t>(out.span_info().size()));
    out.span_info().push_back(out.span_info()[open_span.value()]);
  }
  stack_.push_back({out.open_group(d, open_span, whole), c, pos_, whole});
  ++pos_;
  return true;
}

bool Lexer::close(char c) {
  if (stack_.empty()) return fail(std::string("unexpected closing delimiter: `") + c + "`", pos_, pos_ + 1);
  // A copy rather than a reference, since pop_back destroys the entry while its fields are still
  // needed.
  const OpenGroup g = stack_.back();
  const char want = g.ch == '(' ? ')' : g.ch == '[' ? ']' : '}';
  if (c != want) return fail(std::string("mismatched closing delimiter: `") + c + "`", pos_, pos_ + 1);
  stack_.pop_back();
  const SpanId close_span = span(pos_, pos_ + 1);
  if (!fixed_) out.span_info()[g.whole.value()].end = out.span_info()[close_span.value()].end;
  out.close_group(g.index, close_span);
  ++pos_;
  return true;
}

bool Lexer::ident_or_prefixed() {
  const size_t begin = pos_;
  const char c = src_[begin];
  // Literal prefixes: b'x', b"..", br"..", c"..", cr"..", r"..", r#"..."#.
  if (c == 'b' && at(begin + 1) == '\'') return byte_char(begin);
  if (c == 'b' && at(begin + 1) == '"') return quoted_string(begin, begin + 1, QuoteKind::ByteStr);
  if (c == 'c' && at(begin + 1) == '"') return quoted_string(begin, begin + 1, QuoteKind::CStr);
  // No raw identifier begins with `br#` or `cr#`, so a hash is enough to choose a raw string;
  // `br#x` then fails in raw_string.
  if ((c == 'b' || c == 'c') && at(begin + 1) == 'r' && (at(begin + 2) == '"' || at(begin + 2) == '#'))
    return raw_string(begin, begin + 1, c == 'b' ? QuoteKind::ByteStr : QuoteKind::CStr);
  // Must be tested before the raw string case below, because `r#a` and `r#"a"#` share their first
  // two characters.
  if (c == 'r' && at(begin + 1) == '#' && ident_start_at(begin + 2)) {
    // r#name: a raw identifier.
    const size_t end = scan_ident_continue(begin + 2);
    const std::string_view name = src_.substr(begin + 2, end - begin - 2);
    if (name == "_" || name == "crate" || name == "self" || name == "super" || name == "Self")
      return fail("`" + std::string(name) + "` cannot be a raw identifier", begin, end);
    // The name is stored without `r#`, and the flag carries that it was raw. The span still covers
    // the prefix.
    out.push_ident(name, span(begin, end), true);
    pos_ = end;
    return true;
  }
  if (c == 'r' && (at(begin + 1) == '"' || at(begin + 1) == '#')) return raw_string(begin, begin, QuoteKind::Str);
  const size_t end = scan_ident_continue(begin);
  // A word directly against a quote is a reserved prefix: `z"x"` is refused, while `z "x"` gives
  // two tokens.
  if (at(end) == '"') {
    return fail("prefix `" + std::string(src_.substr(begin, end - begin)) + "` is unknown", begin, end);
  }
  out.push_ident(src_.substr(begin, end - begin), span(begin, end));
  pos_ = end;
  return true;
}

// r##"..."##: no escapes; closed by a quote and as many hashes as opened.
bool Lexer::raw_string(size_t begin, size_t r, QuoteKind kind) {
  size_t i = r + 1;
  while (at(i) == '#') ++i;
  // `r` is the index of the letter r. For `r##"` with r at 0 the loop stops at 3, which gives 2
  // hashes.
  const size_t hashes = i - r - 1;
  if (hashes > 255) {
    return fail("too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols", begin, i);
  }
  if (at(i) != '"') {
    if (i >= src_.size()) return fail("unterminated raw string", begin, i);
    return fail_at_char("found invalid character; only `#` is allowed in raw string delimitation: " +
                            std::string(src_.substr(i, char_len(i))),
                        i);
  }
  const size_t body_begin = i + 1;
  // With two hashes the terminator is `"##`, so a `"#` inside the string does not end it.
  const std::string terminator = "\"" + std::string(hashes, '#');
  const size_t close = src_.find(terminator, body_begin);
  if (close == std::string_view::npos) return fail("unterminated raw string", begin, body_begin);
  for (size_t k = body_begin; k < close;) {
    const Utf8Char u = decode_utf8(src_, k);
    if (u.len == 0) return fail("invalid UTF-8 in literal", k, k + 1);
    if (u.cp == '\r') return fail("bare CR not allowed in raw string", k, k + 1);
    if (kind == QuoteKind::ByteStr && u.cp >= 0x80)
      return fail_at_char("non-ASCII character in raw byte string literal", k);
    if (kind == QuoteKind::CStr && u.cp == 0)
      return fail("null characters in C string literals are not supported", k, k + 1);
    k += u.len;
  }
  literal(begin, close + terminator.size());
  return true;
}

bool Lexer::quoted_string(size_t begin, size_t quote, QuoteKind kind) {
  size_t i = quote + 1;
  for (;; ++i) {
    if (i >= src_.size()) return fail("unterminated double quote string", begin, quote + 1);
    // The character after a backslash is skipped, so `\"` does not close the string. If that runs
    // past the end, the check at the top of the loop catches it. Stepping by bytes is fine because
    // UTF-8 continuation bytes never equal a quote or backslash.
    if (src_[i] == '\\') {
      ++i;
    } else if (src_[i] == '"') {
      break;
    }
  }
  const std::string_view body = src_.substr(quote + 1, i - quote - 1);
  // With a null output this only checks the escapes. The error's offset counts from the body, so
  // the position after the quote is added. finish_char passes a buffer because it must measure the
  // value.
  if (auto err = unescape(body, kind, nullptr)) return fail_at_char(err->message, quote + 1 + err->offset);
  literal(begin, i + 1);
  return true;
}

// Checks the body of a character or byte literal (between `quote` and
// `close`) and pushes the literal.
bool Lexer::finish_char(size_t begin, size_t quote, size_t close, QuoteKind kind) {
  const std::string_view body = src_.substr(quote + 1, close - quote - 1);
  std::string value;
  if (auto err = unescape(body, kind, &value)) return fail_at_char(err->message, quote + 1 + err->offset);
  const bool one = kind == QuoteKind::Byte ? value.size() == 1 : decode_utf8(value, 0).len == value.size();
  if (!one) {
    return fail(kind == QuoteKind::Byte ? "byte literal may only contain one byte"
                                        : "character literal may only contain one codepoint",
                begin, close + 1);
  }
  literal(begin, close + 1);
  return true;
}

// The closing quote of a character literal whose body starts at `i`, or
// npos. An escape may span several characters (`\u{1F600}`).
size_t find_char_close(std::string_view src, size_t i) {
  // Skips the backslash and the character after it, so the middle quote of `'\''` is not taken as
  // the closing one.
  if (i < src.size() && src[i] == '\\') i += 2;
  for (; i < src.size(); ++i) {
    if (src[i] == '\'') return i;
    // Stopping at the line end keeps a stray quote from pairing with one on a later line.
    if (src[i] == '\n') break;
  }
  return std::string_view::npos;
}

bool Lexer::byte_char(size_t begin) {
  const size_t quote = begin + 1;
  if (at(quote + 1) == '\'') return fail("empty byte literal", begin, quote + 2);
  const size_t close = find_char_close(src_, quote + 1);
  if (close == std::string_view::npos) return fail("unterminated byte constant", begin, quote + 1);
  return finish_char(begin, quote, close, QuoteKind::Byte);
}

// 'x' is a character, 'a a lifetime: a joint `'` and the identifier.
bool Lexer::char_or_lifetime() {
  const size_t quote = pos_;
  const size_t first = quote + 1;
  if (first >= src_.size() || at(first) == '\n') return fail("unterminated character literal", quote, quote + 1);
  if (at(first) == '\'') {
    if (at(first + 1) == '\'') return fail("character constant must be escaped: `\\'`", first, first + 1);
    return fail("empty character literal", quote, quote + 2);
  }
  const size_t first_len = char_len(first);
  // Decides between the two forms: `'a'` has a quote right after one character, `'a,` does not.
  // char_len is needed because that character may take several bytes.
  const bool closes_after_one = at(first + first_len) == '\'';
  // Digits come in here only to get their own error message. Escapes and symbols such as `'('` go
  // on to the search for a closing quote.
  if (at(first) != '\\' && !closes_after_one && (ident_start_at(first) || is_digit(at(first)))) {
    size_t name_begin = first;
    bool raw = false;
    if (at(first) == 'r' && at(first + 1) == '#' && ident_start_at(first + 2)) {
      // 'r#name: a raw lifetime.
      name_begin = first + 2;
      raw = true;
    }
    const size_t end = scan_ident_continue(name_begin);
    if (at(end) == '\'') {
      // 'ab' is a character literal of more than one character.
      return fail("character literal may only contain one codepoint", quote, end + 1);
    }
    if (is_digit(at(first))) return fail("lifetimes cannot start with a number", quote, end);
    // Joint spacing marks the quote as belonging to the identifier that follows. For a raw
    // lifetime the name is pushed without `r#`, though its span includes it.
    out.push_punct('\'', Spacing::Joint, span(quote, first));
    out.push_ident(src_.substr(name_begin, end - name_begin), span(first, end), raw);
    pos_ = end;
    return true;
  }
  const size_t close = find_char_close(src_, first);
  if (close == std::string_view::npos) return fail("unterminated character literal", quote, quote + 1);
  return finish_char(quote, quote, close, QuoteKind::Char);
}

bool Lexer::number() {
  const size_t begin = pos_;
  size_t i = begin;
  // Moves `i` over digits and underscores and tells whether a real digit was seen, so `0x_1` is
  // accepted and `0x_` is not.
  auto scan_digits = [&](auto accept) {
    bool any = false;
    while (accept(at(i)) || at(i) == '_') {
      any = any || at(i) != '_';
      ++i;
    }
    return any;
  };
  const char base = at(begin) == '0' ? at(begin + 1) : '\0';
  if (base == 'x' || base == 'o' || base == 'b') {
    // 0x1F, 0o17, 0b1010; a digit too large for the base is refused.
    i += 2;
    const size_t digits = i;
    const bool any =
        base == 'x'
            ? scan_digits([](char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); })
            : scan_digits(is_digit);
    if (!any) return fail("no valid digits found for number", begin, i);
    // Octal and binary scan all decimal digits first, so `0b102` is refused at the `2` instead of
    // being split in two. Hexadecimal gets '9', which no decimal digit exceeds.
    const char limit = base == 'o' ? '7' : base == 'b' ? '1' : '9';
    for (size_t k = digits; k < i; ++k) {
      if (src_[k] != '_' && src_[k] > limit && is_digit(src_[k])) {
        return fail(std::string("invalid digit for a base ") + (base == 'o' ? "8" : "2") + " literal", k, k + 1);
      }
    }
    literal(begin, i);
    return true;
  }
  scan_digits(is_digit);
  // 1.5 and 1. are floats; 1..2, 1.foo and 1._x keep the dot apart.
  if (at(i) == '.' && at(i + 1) != '.' && at(i + 1) != '_' && !ident_start_at(i + 1)) {
    // The dot is taken only when no name can follow it: `1.e3` stays `1`, `.`, `e3`, while `1.0e3`
    // is one literal.
    ++i;
    if (is_digit(at(i))) scan_digits(is_digit);
  }
  // An `e` here always begins an exponent, never a suffix, so `2em` is an error.
  if (at(i) == 'e' || at(i) == 'E') {
    const size_t e = i;
    ++i;
    if (at(i) == '+' || at(i) == '-') ++i;
    if (!scan_digits(is_digit)) return fail("expected at least one digit in exponent", e, i);
  }
  literal(begin, i);
  return true;
}

bool Lexer::punct() {
  const char c = src_[pos_];
  // Joint when another punctuation character follows directly; the start
  // of a comment or of `$crate` does not count.
  const char next = at(pos_ + 1);
  const bool comment = next == '/' && (at(pos_ + 2) == '/' || at(pos_ + 2) == '*');
  // In `+=` the `+` is joint and the `=` depends on what follows it. In `=// x` the `=` stands
  // alone, because the slashes vanish as a comment.
  const bool joint = is_punct_char(next) && !comment && !dollar_crate_at(pos_ + 1);
  out.push_punct(static_cast<unsigned char>(c), joint ? Spacing::Joint : Spacing::Alone, span(pos_, pos_ + 1));
  ++pos_;
  return true;
}

void Lexer::literal(size_t begin, size_t end) {
  // Any identifier touching the literal becomes its suffix: `1u8` arrives with end after the `1`
  // and is pushed as one token. This also sets pos_, so callers do not.
  if (ident_start_at(end)) end = scan_ident_continue(end);
  out.push_literal(src_.substr(begin, end - begin), span(begin, end));
  pos_ = end;
}

// Line ends are normalised to "\n" and a byte-order mark at the start is
// dropped, as rustc does when it loads a file.
std::string_view normalise(std::string_view text, std::string& storage) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Text without CR LF is returned as it is, with no copy. Otherwise the result is a view into
  // `storage`, which must then outlive every use of it.
  if (text.find("\r\n") == std::string_view::npos) return text;
  storage.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the CR of a pair is dropped. A lone CR stays and later counts as whitespace or, in doc
    // comments and raw strings, as an error.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    storage.push_back(text[i]);
  }
  return storage;
}

}  // namespace
}  // namespace lexer_detail

// `storage` is declared before the lexer because the lexer may hold a view into it.
ParseResult<TokenBuffer> lex(std::string_view source, SpanInfo* error_at) {
  std::string storage;
  lexer_detail::Lexer lexer(lexer_detail::normalise(source, storage), std::nullopt);
  if (!lexer.run()) {
    if (error_at) {
      const SourcePos start = lexer.tracker().at(lexer.failure.begin);
      *error_at = {start, lexer.tracker().at(lexer.failure.end)};
    }
    // The buffer with the recorded positions is not returned on failure, so the error carries the
    // call-site span and its place goes out through `error_at`, when that is given.
    return unexpected(ParseError(std::move(lexer.failure.message), SpanId::call_site()));
  }
  // `out` is a member, not a local variable, so without the move it would be copied.
  return std::move(lexer.out);
}

// There is no position output here: tokens and errors alike point at `span`.
ParseResult<TokenBuffer> lex_at(std::string_view text, SpanId span) {
  std::string storage;
  lexer_detail::Lexer lexer(lexer_detail::normalise(text, storage), span);
  if (!lexer.run()) return unexpected(ParseError(std::move(lexer.failure.message), span));
  return std::move(lexer.out);
}

}  // namespace quarvel::syntax
