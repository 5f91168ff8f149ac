// Mutating derive inputs for the robustness harness: at the token level
// (tokens deleted, duplicated, swapped or replaced, punctuation inserted,
// groups moved, unbalanced or nested, very long or deep runs) and at the
// text level for the lexer. Everything is driven by a seeded generator, so
// one (seed, input number) pair always gives the same input. Used by the
// fuzz driver and its test only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "fuzz/imports.h"
#include "syntax/compile_error.h"
#include "syntax/lexer.h"
#include "syntax/literal.h"
#include "tokens/token.h"

namespace quarvel::fuzz {

// splitmix64: small, fast and the same on every platform.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number in [0, n); 0 when n is 0.
  size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }
  bool chance(unsigned percent) { return below(100) < percent; }
  template <typename T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(N)];
  }

 private:
  uint64_t state_;
};

// One token record in editable form. Opens and Closes are separate pieces
// that need not balance while a list is being edited; `build` balances
// them again, as rustc's token trees always are.
struct Piece {
  TokenKind kind = TokenKind::Punct;
  Delimiter delim = Delimiter::Parenthesis;  // Open, Close
  Spacing spacing = Spacing::Alone;          // Punct
  bool raw = false;                          // Ident
  char32_t ch = U',';                        // Punct
  std::string text;                          // Ident, Literal
};

inline std::vector<Piece> pieces_of(const TokenBuffer& buffer) {
  std::vector<Piece> out;
  out.reserve(buffer.size());
  for (const Token& t : buffer.tokens()) {
    Piece p;
    p.kind = t.kind;
    switch (t.kind) {
      case TokenKind::Ident:
        p.text = buffer.text_of(t);
        p.raw = t.is_raw();
        break;
      case TokenKind::Literal: p.text = buffer.text_of(t); break;
      case TokenKind::Punct:
        p.ch = t.punct();
        p.spacing = t.spacing();
        break;
      case TokenKind::Open:
      case TokenKind::Close: p.delim = t.delimiter(); break;
    }
    out.push_back(std::move(p));
  }
  return out;
}

// The pieces as a well-formed buffer: a Close with no open group is
// dropped, a Close ends the innermost open group whatever its delimiter,
// and groups still open at the end are closed there. A `'` is kept only
// where rustc's lexer makes one, joint before the identifier of a lifetime
// (edits move, drop and respace tokens), and dropped elsewhere. Every record gets a
// span of its own with a position (line 1, column = record number), so a
// checker can tell an input span from a made-up one.
inline TokenBuffer build(const std::vector<Piece>& pieces) {
  TokenBuffer out;
  std::vector<TokenIndex> open;
  auto fresh_span = [&out] {
    auto id = static_cast<uint32_t>(out.span_info().size());
    const SourcePos at{1, id + 1};
    out.span_info().push_back({at, {1, id + 2}});
    return SpanId(id);
  };
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    switch (p.kind) {
      case TokenKind::Ident: out.push_ident(p.text, fresh_span(), p.raw); break;
      case TokenKind::Literal: out.push_literal(p.text, fresh_span()); break;
      case TokenKind::Punct:
        if (p.ch != U'\'') {
          out.push_punct(p.ch, p.spacing, fresh_span());
        } else if (i + 1 < pieces.size() && pieces[i + 1].kind == TokenKind::Ident && pieces[i + 1].text != "$crate") {
          out.push_punct(p.ch, Spacing::Joint, fresh_span());
        }
        break;
      case TokenKind::Open: {
        const SpanId at = fresh_span();
        open.push_back(out.open_group(p.delim, at, fresh_span()));
        break;
      }
      case TokenKind::Close:
        if (open.empty()) break;
        out.close_group(open.back(), fresh_span());
        open.pop_back();
        break;
    }
  }
  while (!open.empty()) {
    out.close_group(open.back(), fresh_span());
    open.pop_back();
  }
  return out;
}

namespace mutator_detail {

// `_`, `crate`, `self`, `super` and `Self` are never raw: rustc refuses
// `r#self`, so no input holds one. Nor is `$crate`, which only a
// `macro_rules!` expansion makes.
inline bool may_be_raw(std::string_view name) {
  return name != "_" && name != "crate" && name != "self" && name != "super" && name != "Self" && name != "$crate";
}

inline Piece ident(std::string_view name, bool raw = false) {
  Piece p;
  p.kind = TokenKind::Ident;
  p.text = name;
  p.raw = raw && may_be_raw(name);
  return p;
}
inline Piece punct(char32_t ch, Spacing spacing = Spacing::Alone) {
  Piece p;
  p.kind = TokenKind::Punct;
  p.ch = ch;
  p.spacing = spacing;
  return p;
}
inline Piece literal(std::string_view text) {
  Piece p;
  p.kind = TokenKind::Literal;
  p.text = text;
  return p;
}
inline Piece delimiter(TokenKind kind, Delimiter delim) {
  Piece p;
  p.kind = kind;
  p.delim = delim;
  return p;
}

// Words a derive input is made of: keywords, the option names the derives
// read, the types and paths options are written with.
// clang-format off
inline constexpr std::string_view kWords[] = {
    "quarvel", "struct", "enum", "union", "pub", "crate", "$crate", "in", "self", "super", "Self", "where", "for",
    "dyn", "impl", "fn", "mut", "const", "unsafe", "extern", "as", "if", "else", "match", "move", "return",
    "break", "async", "let", "true", "false", "_", "doc", "derive", "default", "rename", "rename_all",
    "skip", "multiple", "flatten", "with", "map", "and_then", "bound", "allow_unknown_fields", "word",
    "from_word", "from_none", "forward_attrs", "attributes", "supports", "ident", "vis", "generics", "data",
    "attrs", "ty", "discriminant", "named", "newtype", "tuple", "unit", "any", "struct_any", "enum_unit",
    "u8", "String", "Vec", "Option", "bool", "T", "U", "Ok", "x", "parse", "r", "b", "c",
};
// Every punctuation rustc hands a macro on its own. A `'` comes only as the
// joint first half of a lifetime or label (`'a`), never alone: see
// kLifetimes, and `build`, which keeps every input so.
inline constexpr char32_t kPunct[] = {U',', U';', U':', U'=', U'#', U'!', U'<', U'>', U'&', U'*', U'-',
                                      U'+', U'|', U'.', U'?', U'@', U'$', U'/', U'%', U'^', U'~'};
// The names after the `'` of a lifetime.
inline constexpr std::string_view kLifetimes[] = {"a", "b", "static", "_"};
// Literals of every kind, as rustc hands them to a macro: one literal
// token each, the forms it reports an error for but still passes on (a
// bad suffix) included. Nothing rustc cannot produce: no `-1` (a minus and
// a literal), no empty or unterminated literal, and none its lexer refuses
// before any macro runs (`1e`, an exponent without digits; `"\u{110000}"`,
// an escape out of range).
inline constexpr std::string_view kLiterals[] = {
    "\"x\"", "\"\"", "\"snake_case\"", "\"T: Clone\"", "\"a::b\"", "\"Self::check\"", "\"|| 1\"",
    "\"<\"", "\"((((\"", "\"T: for<'a> Fn(&'a u8)\"", "\"\\u{1F600}\"", "\"\\\"\"", "r\"raw\"",
    "r#\"r\"#", "b\"bytes\"", "br\"b\"", "c\"c\"", "cr\"c\"", "'c'", "'\\n'", "b'b'", "1", "0", "255u8",
    "1_000i128", "0x1F", "0o7", "0b1", "1.5", "1e9", "2.5f32", "1u", "\"s\"suffix",
};
// clang-format on
// Source fragments for the lexer: quotes, escapes, comment starts, line
// ends, bytes that are not UTF-8, literal prefixes.
inline constexpr std::string_view kSnippets[] = {
    "\"",
    "'",
    "\\",
    "r#\"",
    "\"#",
    "##",
    "b'",
    "b\"",
    "br#\"",
    "c\"",
    "cr\"",
    "r#",
    "/*",
    "*/",
    "//",
    "///",
    "//!",
    "/**",
    "/*!",
    "\r",
    "\r\n",
    "\n",
    "\xEF\xBB\xBF",
    "\xFF",
    "\xC3",
    "\xE2\x80",
    "é",
    "\\u{",
    "\\x",
    "}",
    "0x",
    "0b2",
    "1e",
    "1.",
    "'a",
    "'r#a",
    "\0",
    "#",
    "!",
    "{",
    "(",
    ")",
    "[",
    "]",
    "<",
    ">",
    "::",
    "..=",
    " ",
    "\t",
    "\xE2\x80\xA8",
    "#[quarvel(",
    ")]",
};
inline constexpr char32_t kPrefixes[] = {U'&', U'-', U'!', U'*', U'<', U'|'};
// Option names the derives read, and near misses for the did-you-mean.
inline constexpr std::string_view kOptionKeys[] = {
    "default",
    "rename",
    "rename_all",
    "skip",
    "multiple",
    "flatten",
    "with",
    "map",
    "and_then",
    "bound",
    "allow_unknown_fields",
    "word",
    "from_word",
    "from_none",
    "forward_attrs",
    "attributes",
    "supports",
    "renam",
    "defualt",
    "mulitple",
    "flaten",
    "rename_al",
    "ŕename",
    "ü",
    "r#type",
    "_",
    "Default",
};
// Option values of every form: literals, paths, closures, lists.
inline constexpr std::string_view kOptionValues[] = {
    "\"x\"",
    "\"snake_case\"",
    "\"SCREAMING-KEBAB-CASE\"",
    "\"lowercase\"",
    "\"ünïcødé\"",
    "\"T: Clone\"",
    "\"Self::f\"",
    "\"a b\"",
    "\"\"",
    "\"r#type\"",
    "\"ǅ\"",
    "\"ß\"",
    "\"ﬃ\"",
    "path::to::f",
    "|x| x",
    "|| Ok(Self::default())",
    "1",
    "true",
    "false",
    "-1",
    "1.5",
    "b\"x\"",
    "'c'",
    "Self::check",
    "$crate::make",
    "[1, 2]",
    "(a, b)",
    "Default::default",
    "struct_named",
    "\"struct_any\"",
    "x",
    "{ 1 }",
};

// `key`, `key = value`, `key(value, value)` or `key = value, key`: one
// item or two of an option list, ending with a comma.
inline std::string option_text(Rng& rng) {
  std::string out;
  const size_t items = 1 + rng.below(2);
  for (size_t i = 0; i < items; ++i) {
    out += rng.pick(kOptionKeys);
    switch (rng.below(3)) {
      case 0: break;
      case 1:
        out += " = ";
        out += rng.pick(kOptionValues);
        break;
      default:
        out += "(";
        out += rng.pick(kOptionValues);
        out += ", ";
        out += rng.pick(kOptionKeys);
        out += ")";
        break;
    }
    out += ", ";
  }
  return out;
}

// How deep the deep edits go: around the engine's limit, past it, and far
// past it.
inline constexpr size_t kDepths[] = {200, 257, 1000, 20000, 100000};

// Text that nests `depth` deep, for a string: "((((..", "Vec<Vec<..",
// closed or not.
inline std::string nested_text(Rng& rng, size_t depth) {
  static constexpr std::string_view kOpens[] = {"(", "[", "{", "Vec<", "&"};
  static constexpr std::string_view kCloses[] = {")", "]", "}", ">", ""};
  const size_t which = rng.below(std::size(kOpens));
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += kOpens[which];
  text += "u8";
  if (rng.chance(50))
    for (size_t i = 0; i < depth; ++i) text += kCloses[which];
  return text;
}

// `depth` closures without parameters around `1`: joint (`||||`, as rustc
// lexes a run of them) or spaced.
inline std::string closures(Rng& rng, size_t depth) {
  const std::string_view one = rng.chance(50) ? "||" : "|| ";
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += one;
  return text + " 1";
}

inline Piece random_piece(Rng& rng) {
  switch (rng.below(4)) {
    case 0: return ident(rng.pick(kWords), rng.chance(5));
    case 1: return literal(rng.pick(kLiterals));
    case 2: return delimiter(rng.chance(50) ? TokenKind::Open : TokenKind::Close, Delimiter(rng.below(4)));
    default: return punct(rng.pick(kPunct), rng.chance(40) ? Spacing::Joint : Spacing::Alone);
  }
}

// [begin, end) of a short random run.
inline std::pair<size_t, size_t> range(Rng& rng, size_t size, size_t max_len) {
  const size_t begin = rng.below(size + 1);
  const size_t len = rng.below(std::min(max_len, size - begin) + 1);
  return {begin, begin + len};
}

}  // namespace mutator_detail

// The largest input a mutation makes by default, in bytes of its text:
// deep and long inputs are the point, but the harness must stay fast, and
// a piece may be a literal of a megabyte.
inline constexpr size_t kMaxBytes = size_t{2} << 20;

namespace mutator_detail {

// A piece's share of the input's text: its own text and a space.
inline size_t piece_bytes(const Piece& p) {
  switch (p.kind) {
    case TokenKind::Ident: return p.text.size() + (p.raw ? 2 : 0) + 1;
    case TokenKind::Literal: return p.text.size() + 1;
    default: return 2;
  }
}

inline size_t bytes_of(std::vector<Piece>::const_iterator begin, std::vector<Piece>::const_iterator end) {
  size_t n = 0;
  for (auto it = begin; it != end; ++it) n += piece_bytes(*it);
  return n;
}

inline size_t bytes_of(const std::vector<Piece>& pieces) { return bytes_of(pieces.begin(), pieces.end()); }

// One edit anywhere in `pieces`; one that would make their text longer
// than `max_bytes` is skipped (a single small token may go past it).
inline void edit_tokens(std::vector<Piece>& pieces, Rng& rng, size_t max_bytes) {
  const size_t n = pieces.size();
  const size_t size = bytes_of(pieces);
  switch (rng.below(12)) {
    case 0: {  // delete a run
      auto [b, e] = range(rng, n, 4);
      pieces.erase(pieces.begin() + b, pieces.begin() + e);
      break;
    }
    case 1: {  // duplicate a run in place
      auto [b, e] = range(rng, n, 8);
      if (size + bytes_of(pieces.begin() + b, pieces.begin() + e) > max_bytes) break;
      std::vector<Piece> copy(pieces.begin() + b, pieces.begin() + e);
      pieces.insert(pieces.begin() + e, copy.begin(), copy.end());
      break;
    }
    case 2:  // swap two tokens
      if (n >= 2) std::swap(pieces[rng.below(n)], pieces[rng.below(n)]);
      break;
    case 3: {  // insert punctuation, or a lifetime
      const auto at = pieces.begin() + rng.below(n + 1);
      if (rng.chance(10)) {
        pieces.insert(at, {punct(U'\'', Spacing::Joint), ident(rng.pick(kLifetimes))});
      } else {
        pieces.insert(at, punct(rng.pick(kPunct), rng.chance(40) ? Spacing::Joint : Spacing::Alone));
      }
      break;
    }
    case 4:  // insert any token, an unmatched delimiter included
      pieces.insert(pieces.begin() + rng.below(n + 1), random_piece(rng));
      break;
    case 5: {  // wrap a run in a group, invisible ones included
      auto [b, e] = range(rng, n, 12);
      const auto d = Delimiter(rng.below(4));
      pieces.insert(pieces.begin() + e, delimiter(TokenKind::Close, d));
      pieces.insert(pieces.begin() + b, delimiter(TokenKind::Open, d));
      break;
    }
    case 6: {  // replace a literal with another kind, or a token with a literal
      for (size_t tries = 0; tries < 8 && n > 0; ++tries) {
        Piece& p = pieces[rng.below(n)];
        if (p.kind == TokenKind::Literal || tries == 7) {
          if (p.kind != TokenKind::Open && p.kind != TokenKind::Close) p = literal(rng.pick(kLiterals));
          break;
        }
      }
      break;
    }
    case 7: {  // replace an identifier with another word
      for (size_t tries = 0; tries < 8 && n > 0; ++tries) {
        Piece& p = pieces[rng.below(n)];
        if (p.kind == TokenKind::Ident) {
          p = ident(rng.pick(kWords), rng.chance(5));
          break;
        }
      }
      break;
    }
    case 8:  // flip the spacing of a punct
      if (n > 0) {
        Piece& p = pieces[rng.below(n)];
        p.spacing = p.spacing == Spacing::Joint ? Spacing::Alone : Spacing::Joint;
      }
      break;
    case 9: {  // move a token elsewhere (a delimiter moves a group's edge)
      if (n >= 2) {
        const size_t from = rng.below(n);
        Piece p = std::move(pieces[from]);
        pieces.erase(pieces.begin() + from);
        pieces.insert(pieces.begin() + rng.below(n), std::move(p));
      }
      break;
    }
    case 10: {  // deep: a run in many nested groups or generic arguments, under many prefixes or closures, or a string
      const size_t depth = rng.pick(kDepths);
      auto [b, e] = range(rng, n, 6);
      std::vector<Piece> before, after;
      const size_t form = rng.below(5);
      if (form == 0) {
        const auto d = Delimiter(rng.below(4));
        before.assign(depth, delimiter(TokenKind::Open, d));
        after.assign(depth, delimiter(TokenKind::Close, d));
      } else if (form == 1) {
        // Vec<Vec<..T..>>
        for (size_t i = 0; i < depth; ++i) {
          before.push_back(ident("Vec"));
          before.push_back(punct(U'<'));
        }
        after.assign(depth, punct(U'>', Spacing::Joint));
        after.back().spacing = Spacing::Alone;
      } else if (form == 2) {
        // `- - -` or `---`; rustc makes each punct of a run joint but the
        // last, so a joint `|` run is `||` closures without parameters.
        const Spacing spacing = rng.chance(50) ? Spacing::Joint : Spacing::Alone;
        before.assign(depth, punct(rng.pick(kPrefixes), spacing));
        before.back().spacing = Spacing::Alone;
      } else if (form == 3) {
        // || || .. x
        for (size_t i = 0; i < depth; ++i) {
          before.push_back(punct(U'|', Spacing::Joint));
          before.push_back(punct(U'|'));
        }
      } else {
        before.push_back(literal(string_literal(nested_text(rng, depth))));
      }
      if (size + bytes_of(before) + bytes_of(after) > max_bytes) break;
      pieces.insert(pieces.begin() + e, after.begin(), after.end());
      pieces.insert(pieces.begin() + b, before.begin(), before.end());
      break;
    }
    default: {  // long: a run repeated many times
      auto [b, e] = range(rng, n, 10);
      const size_t times = 1 + rng.below(3000);
      if (e == b || size + bytes_of(pieces.begin() + b, pieces.begin() + e) * times > max_bytes) break;
      std::vector<Piece> run(pieces.begin() + b, pieces.begin() + e);
      std::vector<Piece> many;
      many.reserve(run.size() * times);
      for (size_t i = 0; i < times; ++i) many.insert(many.end(), run.begin(), run.end());
      pieces.insert(pieces.begin() + e, many.begin(), many.end());
      break;
    }
  }
}

// The contents of each `quarvel(...)` list: [first piece, its Close).
inline std::vector<std::pair<size_t, size_t>> option_lists(const std::vector<Piece>& pieces) {
  std::vector<std::pair<size_t, size_t>> out;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    if (pieces[i].kind != TokenKind::Ident || pieces[i].text != "quarvel" || pieces[i + 1].kind != TokenKind::Open)
      continue;
    size_t depth = 0, end = i + 2;
    for (; end < pieces.size(); ++end) {
      if (pieces[end].kind == TokenKind::Open) ++depth;
      if (pieces[end].kind == TokenKind::Close && depth-- == 0) break;
    }
    out.emplace_back(i + 2, end);
  }
  return out;
}

inline bool valid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t len = decode_utf8(text, i).len;
    if (len == 0) return false;
    i += len;
  }
  return true;
}

inline std::vector<Piece> lexed_pieces(const std::string& text) {
  ParseResult<TokenBuffer> tokens = lex(text);
  return tokens ? pieces_of(*tokens) : std::vector<Piece>{};
}

}  // namespace mutator_detail

// One random edit of source text; an edit that would make the text longer
// than `max_bytes` is skipped (a short fragment may go past it).
inline void mutate_text(std::string& text, Rng& rng, size_t max_bytes = kMaxBytes) {
  using namespace mutator_detail;
  const size_t n = text.size();
  switch (rng.below(6)) {
    case 0: {  // delete bytes
      auto [b, e] = range(rng, n, 6);
      text.erase(b, e - b);
      break;
    }
    case 1:  // insert a fragment
      text.insert(rng.below(n + 1), rng.pick(kSnippets));
      break;
    case 2: {  // duplicate a run
      auto [b, e] = range(rng, n, 16);
      text.insert(e, text.substr(b, e - b));
      break;
    }
    case 3:  // swap two bytes
      if (n >= 2) std::swap(text[rng.below(n)], text[rng.below(n)]);
      break;
    case 4:  // overwrite a byte with anything
      if (n > 0) text[rng.below(n)] = static_cast<char>(rng.below(256));
      break;
    default: {  // deep or long: a fragment many times over
      const size_t times = rng.chance(50) ? 100000 : 1 + rng.below(2000);
      const std::string_view s = rng.pick(kSnippets);
      if (n + s.size() * times > max_bytes) break;
      std::string many;
      many.reserve(s.size() * times);
      for (size_t i = 0; i < times; ++i) many += s;
      text.insert(rng.below(n + 1), many);
      break;
    }
  }
}

// One random edit of `pieces`, most of them inside the `quarvel(...)`
// lists, where the derives read options; an edit that would make their
// text longer than `max_bytes` is skipped.
inline void mutate_tokens(std::vector<Piece>& pieces, Rng& rng, size_t max_bytes = kMaxBytes) {
  using namespace mutator_detail;
  const auto lists = option_lists(pieces);
  const size_t size = bytes_of(pieces);
  // What an edit of [begin, end) may grow that run to.
  auto budget = [&](size_t run_bytes) { return max_bytes > size - run_bytes ? max_bytes - (size - run_bytes) : 0; };
  // Where an attribute or a field may start: the item, after a `{`, `(`
  // or `,`.
  auto places = [&pieces] {
    std::vector<size_t> out{0};
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Piece& p = pieces[i];
      if ((p.kind == TokenKind::Open && p.delim != Delimiter::Bracket) || (p.kind == TokenKind::Punct && p.ch == U','))
        out.push_back(i + 1);
    }
    return out;
  };
  switch (rng.below(5)) {
    case 0: {  // an option or two into a list, at its start or after a comma
      if (lists.empty()) break;
      auto [begin, end] = lists[rng.below(lists.size())];
      size_t at = begin;
      for (size_t i = begin; i < end; ++i)
        if (pieces[i].kind == TokenKind::Punct && pieces[i].ch == U',' && rng.chance(50)) at = i + 1;
      const std::vector<Piece> option = lexed_pieces(option_text(rng));
      pieces.insert(pieces.begin() + at, option.begin(), option.end());
      break;
    }
    case 1: {  // a new attribute before a field, a variant or the item
      const std::vector<size_t> at = places();
      const std::vector<Piece> attr = lexed_pieces("#[quarvel(" + option_text(rng) + ")]");
      pieces.insert(pieces.begin() + at[rng.below(at.size())], attr.begin(), attr.end());
      break;
    }
    case 4: {  // deep where the derives parse: an option's value, or a field's array length
      const size_t depth = rng.pick(kDepths);
      std::string text;
      if (rng.chance(50)) {
        const std::string value = rng.chance(50) ? closures(rng, depth) : string_literal(nested_text(rng, depth));
        text = "#[quarvel(" + std::string(rng.pick(kOptionKeys)) + " = " + value + ")]";
      } else {
        text = "deep: [u8; " + closures(rng, depth) + "],";
      }
      if (size + text.size() > max_bytes) break;
      const std::vector<size_t> at = places();
      const std::vector<Piece> deep = lexed_pieces(text);
      pieces.insert(pieces.begin() + at[rng.below(at.size())], deep.begin(), deep.end());
      break;
    }
    case 2: {  // an edit inside one list, or of the text inside a string in one
      if (lists.empty()) break;
      auto [begin, end] = lists[rng.below(lists.size())];
      if (rng.chance(30)) {
        for (size_t i = begin; i < end; ++i) {
          std::optional<std::string> value;
          if (pieces[i].kind == TokenKind::Literal) value = decode_string_literal(pieces[i].text);
          if (!value || rng.chance(50)) continue;
          const size_t old_bytes = piece_bytes(pieces[i]);
          mutate_text(*value, rng, budget(old_bytes));
          // A string from rustc holds UTF-8 only. Escapes may make the
          // literal several times longer than its value.
          if (!valid_utf8(*value)) break;
          std::string text = string_literal(*value);
          if (text.size() + 1 <= budget(old_bytes)) pieces[i].text = std::move(text);
          break;
        }
        break;
      }
      std::vector<Piece> inside(pieces.begin() + begin, pieces.begin() + end);
      edit_tokens(inside, rng, budget(bytes_of(inside)));
      pieces.erase(pieces.begin() + begin, pieces.begin() + end);
      pieces.insert(pieces.begin() + begin, inside.begin(), inside.end());
      break;
    }
    default: edit_tokens(pieces, rng, max_bytes); break;
  }
}

}  // namespace quarvel::fuzz
