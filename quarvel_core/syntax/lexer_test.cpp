/*
 * Checks the lexer and the string literal decoder against tables of source text paired with the
 * expected result. Well-formed text goes through lex(), and the token buffer is turned back into
 * one line by dump() or into numeric records, so a mismatch shows as a plain string difference.
 * Positions are compared as text made by pos(), both for tokens and for the place of an error. Two
 * tests take their rows from shared case files instead of a table in the code. The rest cut a
 * valid text at every byte, lex text under one given span, and decode whole string literals.
 */
#include "syntax/lexer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/utf8.h"
#include "syntax/literal.h"
#include "test_support/cases.h"

namespace quarvel::syntax {
namespace {

// One word per token: identifiers and literals as written, raw identifiers
// with `r#`, a joint punct with `j` after it, delimiters as themselves.
std::string dump(const TokenBuffer& b) {
  std::string s;
  for (size_t i = 0; i < b.size(); ++i) {
    const Token& t = b.at(i);
    if (!s.empty()) s += ' ';
    switch (t.kind) {
      // text_of() gives a raw identifier without its prefix, so the flag is what tells `r#type`
      // from `type` here.
      case TokenKind::Ident: s += (t.is_raw() ? "r#" : "") + std::string(b.text_of(t)); break;
      case TokenKind::Literal: s += b.text_of(t); break;
      case TokenKind::Punct:
        s += static_cast<char>(t.punct());
        // `->` comes out as `-j >`: the first character is joint, the last is not.
        if (t.spacing() == Spacing::Joint) s += 'j';
        break;
      case TokenKind::Open:
        // An opening token's `a` is the index of its closing token and the other way round. In
        // `f(a)` token 1 holds 3 and token 3 holds 1.
        EXPECT_EQ(b.at(t.a).a, i) << "group partners";
        // The delimiter's number picks the character: 0 is a parenthesis, 1 a brace, 2 a bracket.
        // This string and the one for Close must keep the enum's order.
        s += "({["[static_cast<int>(t.delimiter())];
        break;
      case TokenKind::Close: s += ")}]"[static_cast<int>(t.delimiter())]; break;
    }
  }
  return s;
}

std::string pos(const SpanInfo& s) {
  return std::to_string(s.start.line) + ":" + std::to_string(s.start.column) + "-" + std::to_string(s.end.line) + ":" +
         std::to_string(s.end.column);
}

TEST(Lexer, TokenForms) {
  struct Case {
    const char* source;
    const char* tokens;
  };
  const Case cases[] = {
      {"a _ r#type r#a1 été", "a _ r#type r#a1 été"},
      {"'a 'static &'a x 'r#fn", "'j a 'j static &j 'j a x 'j r#fn"},
      {R"("a\"b\\" "x\
          y" r"x\n" r##"a"#b"## b'x' b'\xFF' b"a\x00" br#"x"# c"c\u{e9}" cr"c")",
       R"("a\"b\\" "x\
          y" r"x\n" r##"a"#b"## b'x' b'\xFF' b"a\x00" br#"x"# c"c\u{e9}" cr"c")"},
      {R"('x' '\'' '"' '\u{1F600}' 'é' ' ' '\\')", R"('x' '\'' '"' '\u{1F600}' 'é' ' ' '\\')"},
      {"1 1u8 0x1Fu32 0xffu8 0o17 0b1_0i8 1_000i64 1.5 1. 1e10 2.5E-3f64 1f32 0.1e+2_f32",
       "1 1u8 0x1Fu32 0xffu8 0o17 0b1_0i8 1_000i64 1.5 1. 1e10 2.5E-3f64 1f32 0.1e+2_f32"},
      {R"("s"suf 'c'u8 r"x"y)", R"("s"suf 'c'u8 r"x"y)"},
      {"1..2 1.foo x.0.1 1._x 1.e5", "1 .j . 2 1 . foo x . 0.1 1 . _x 1 . e5"},
      {"a::b += -> => <<= ..= ... ; , # $ ? @ ~ ^ % !=",
       "a :j : b +j = -j > =j > <j <j = .j .j = .j .j . ; , # $ ? @ ~ ^ % !j ="},
      {"a: :b x= =y", "a : : b x = = y"},
      // `$crate` is one identifier, as a `macro_rules!` expansion hands it
      // on, and the punct before it is not joint; other `$` words are not.
      {"$crate::a <$crate::b> $ crate $crates $crate_x $créate",
       "$crate :j : a < $crate :j : b > $ crate $ crates $ crate_x $ créate"},
      {"f(a, [b], {c}) ()", "f ( a , [ b ] , { c } ) ( )"},
      {"a / /* c */ b a//c\nb =// c\n=/* c */= a/=b", "a / b a b = = = a /j = b"},
      {"/* a /* b */ c */ d", "d"},
      {"/// x\n//! y\n/** z */ /*! w */",
       R"(# [ doc = " x" ] # ! [ doc = " y" ] # [ doc = " z " ] # ! [ doc = " w " ])"},
      {"//// no\n/**/ /*** no */ /***/ //", ""},
      {"/// \"q\" \\ \t", R"(# [ doc = " \"q\" \\ \t" ])"},
      {"///\n#[x]", R"(# [ doc = "" ] # [ x ])"},
      {"a\r\nb\r\n/// d\r\n", R"(a b # [ doc = " d" ])"},
      {"\xEF\xBB\xBF"
       "fn",
       "fn"},
  };
  for (const Case& c : cases) {
    auto r = lex(c.source);
    // Must stop the test on failure, as the next line dereferences the result. The message is only
    // built when the assertion fails, so error() is not called on a success.
    ASSERT_TRUE(r) << c.source << ": " << r.error().message;
    EXPECT_EQ(dump(*r), c.tokens) << c.source;
  }
}

// The identifiers of the shared cases lex as one identifier token each;
// the other texts lex as something else or fail.
TEST(Lexer, IdentifiersFollowRustsRules) {
  for (const auto& row : test_support::read_cases("identifiers.tsv")) {
    auto r = lex(row["text"]);
    // Comparing the text too rejects input that yields one identifier but is not itself one, such
    // as a name with a space before it or a raw identifier, whose text lacks the `r#`.
    const bool one_ident =
        r && r->size() == 1 && r->at(0).kind == TokenKind::Ident && r->text_of(r->at(0)) == row["text"];
    EXPECT_EQ(one_ident, row["identifier"] == "yes") << "line " << row.line << ": " << row["text"];
  }
}

// The shared cases: the records the lexer writes are the records the
// bridge flattens proc-macro2's tokens into, field for field but the spans.
TEST(Lexer, RecordsAreTheWireSharedCases) {
  for (const auto& row : test_support::read_cases("wire.tsv")) {
    auto r = lex(row["input"]);
    ASSERT_TRUE(r) << "line " << row.line << ": " << r.error().message;
    std::string records;
    for (const Token& t : r->tokens()) {
      std::string payload;
      // The payload depends on the kind: text for identifiers and literals, the character for a
      // punct, the partner's index for a delimiter. For `f(a)` the payloads are f, 3, a, 1.
      if (t.kind == TokenKind::Ident || t.kind == TokenKind::Literal)
        payload = r->text_of(t);
      else if (t.kind == TokenKind::Punct)
        append_utf8(payload, t.punct());
      else
        payload = std::to_string(t.a);
      if (!records.empty()) records += " ; ";
      // Kind and flags are written as numbers, so renumbering the enum or moving a flag bit breaks
      // the rows of the shared file.
      records += std::to_string(static_cast<int>(t.kind)) + "/" + std::to_string(t.flags) + "/" + payload;
    }
    EXPECT_EQ(records, row["records"]) << "line " << row.line << ": " << row["input"];
  }
}

TEST(Lexer, SpansAreLineAndColumn) {
  struct Case {
    const char* source;
    size_t token;
    // Whole asks for the span of the entire group, which the table requests only for an opening
    // delimiter.
    enum { Own, Whole } which;
    const char* span;
  };
  // Columns count characters, not bytes: in `été x` the `x` is at byte offset 6 but column 5. A
  // tab counts as one column and a byte order mark as none. In `x /// d` the doc comment becomes
  // tokens 1 to 6, so token 3 has the comment's span and `y` is token 7.
  const Case cases[] = {
      {"abc", 0, Case::Own, "1:1-1:4"},
      {"a\n  bc", 1, Case::Own, "2:3-2:5"},
      {"été x", 1, Case::Own, "1:5-1:6"},
      {"\"é\n\" x", 1, Case::Own, "2:3-2:4"},
      {"\"é\n\" x", 0, Case::Own, "1:1-2:2"},
      {"'a b", 0, Case::Own, "1:1-1:2"},
      {"'a b", 1, Case::Own, "1:2-1:3"},
      {"f(a,\n b)", 1, Case::Own, "1:2-1:3"},
      {"f(a,\n b)", 1, Case::Whole, "1:2-2:4"},
      {"f(a,\n b)", 5, Case::Own, "2:3-2:4"},
      {"x /// d\ny", 3, Case::Own, "1:3-1:8"},
      {"x /// d\ny", 7, Case::Own, "2:1-2:2"},
      {"r#x\t1u8", 1, Case::Own, "1:5-1:8"},
      {"\xEF\xBB\xBF"
       "fn",
       0, Case::Own, "1:1-1:3"},
  };
  for (const Case& c : cases) {
    auto r = lex(c.source);
    ASSERT_TRUE(r) << c.source;
    ASSERT_LT(c.token, r->size()) << c.source;
    const Token& t = r->at(c.token);
    const SpanId id = c.which == Case::Whole ? t.whole_span() : t.span_id();
    const SpanInfo* info = r->position(id);
    ASSERT_NE(info, nullptr) << c.source;
    EXPECT_EQ(pos(*info), c.span) << c.source << " token " << c.token;
  }
  // Every span but a doc comment's is a token's own.
  auto r = lex("a (b) c");
  ASSERT_TRUE(r);
  // Five tokens give five spans, and the span of the whole group is the sixth.
  EXPECT_EQ(r->span_info().size(), 6u);
}

TEST(Lexer, MalformedTextIsReportedWhereItIs) {
  struct Case {
    const char* source;
    const char* message;
    const char* at;
  };
  // An unterminated form is marked at its opening, not at the end of the text, and an unclosed
  // delimiter at the opener, while a mismatched one is marked at the closer. Offsets from
  // read_escape() count from just after the opening quote: in `"ab\q"` the backslash is at offset
  // 2, which is column 4. Bad UTF-8 is an error even inside a comment. With two faults, as in `r#_
  // r#self`, the first is reported.
  const Case cases[] = {
      {"a \"abc", "unterminated double quote string", "1:3-1:4"},
      {"b\"x", "unterminated double quote string", "1:1-1:3"},
      {"\n r#\"abc\"", "unterminated raw string", "2:2-2:5"},
      {"r##x", "found invalid character; only `#` is allowed in raw string delimitation: x", "1:4-1:5"},
      {"x /* a /* b */", "unterminated block comment", "1:3-1:5"},
      {"a )", "unexpected closing delimiter: `)`", "1:3-1:4"},
      {"(a]", "mismatched closing delimiter: `]`", "1:3-1:4"},
      {"f {\n (x)", "unclosed delimiter `{`", "1:3-1:4"},
      {R"("ab\q")", "unknown character escape: `q`", "1:4-1:5"},
      // A control character is quoted escaped.
      {"\"a\\\x01\"", "unknown character escape: `\\u{1}`", "1:3-1:4"},
      {R"("\x80")", "out of range hex escape", "1:2-1:3"},
      {R"("\x4")", "numeric character escape is too short", "1:2-1:3"},
      {R"("\u{D800}")", "unicode escape must not be a surrogate", "1:2-1:3"},
      {R"("\u{110000}")", "unicode escape must be at most 10FFFF", "1:2-1:3"},
      {R"("\u{}")", "empty unicode escape", "1:2-1:3"},
      {R"("\u12")", "incorrect unicode escape sequence", "1:2-1:3"},
      {R"(b"\u{41}")", "unicode escape in byte string", "1:3-1:4"},
      {"b\"é\"", "non-ASCII character in byte string literal", "1:3-1:4"},
      {"br\"é\"", "non-ASCII character in raw byte string literal", "1:4-1:5"},
      {R"(c"a\0")", "null characters in C string literals are not supported", "1:4-1:5"},
      {"\"a\rb\"", "bare CR not allowed in string, use `\\r` instead", "1:3-1:4"},
      {"/// a\rb", "bare CR not allowed in doc-comment", "1:6-1:7"},
      {"'ab'", "character literal may only contain one codepoint", "1:1-1:5"},
      {"''", "empty character literal", "1:1-1:3"},
      {"'''", "character constant must be escaped: `\\'`", "1:2-1:3"},
      {"'\n'", "unterminated character literal", "1:1-1:2"},
      {"' x", "unterminated character literal", "1:1-1:2"},
      {"'\t'", "character constant must be escaped: `\\t`", "1:2-1:3"},
      {"b'ab'", "byte literal may only contain one byte", "1:1-1:6"},
      {"'1a", "lifetimes cannot start with a number", "1:1-1:4"},
      {"0b102", "invalid digit for a base 2 literal", "1:5-1:6"},
      {"0o8", "invalid digit for a base 8 literal", "1:3-1:4"},
      {"0x_", "no valid digits found for number", "1:1-1:4"},
      {"1e+", "expected at least one digit in exponent", "1:2-1:4"},
      {"r#_ r#self", "`_` cannot be a raw identifier", "1:1-1:4"},
      {"x foo\"s\"", "prefix `foo` is unknown", "1:3-1:6"},
      {"a ` b", "unknown start of token: `", "1:3-1:4"},
      {"a → b", "unknown start of token: →", "1:3-1:4"},
      {"a \xFF", "invalid UTF-8 in source", "1:3-1:4"},
      {"a\n// \xC3(\n", "invalid UTF-8 in source", "2:4-2:5"},
  };
  for (const Case& c : cases) {
    SpanInfo where;
    auto r = lex(c.source, &where);
    ASSERT_FALSE(r) << c.source;
    EXPECT_EQ(r.error().message, c.message) << c.source;
    EXPECT_EQ(pos(where), c.at) << c.source;
    EXPECT_TRUE(r.error().span.is_call_site());
  }
}

// Cutting well-formed text anywhere, even inside a UTF-8 sequence, gives
// either tokens or an error placed inside the text: never a read past its
// end (the sanitizer build checks) or a position outside it.
TEST(Lexer, EveryPrefixLexesOrFailsInside) {
  const std::string text =
      "/// doc \"é\"\n#[quarvel(rename = \"a\\n\", x = r##\"q\"#\"##)]\n"
      "pub struct S<'a, T: ?Sized + 'a> where T: Fn(&'a u8) -> [u8; 0x1F] {\n"
      "  /* a /* b */ */ f: (b'x', b\"y\\x00\", c\"z\", 'c', '\\u{1F600}', 1.5e-3f64, 0b1_0u8),\n"
      "  r#type: &'static str, //! inner\n  g: été, h: 1..=2, i: x.0.1,\n}";
  // Without this check a mistake in the text would go unnoticed, because the loop below accepts
  // errors.
  ASSERT_TRUE(lex(text)) << "the whole text is well formed";
  // Runs from the empty prefix to the full text in bytes, so some cuts split a character: 10 bytes
  // end between the two bytes of the first `é`.
  for (size_t n = 0; n <= text.size(); ++n) {
    const std::string_view prefix(text.data(), n);
    SpanInfo at;
    auto r = lex(prefix, &at);
    if (r) continue;
    // A prefix ending in a newline has one more, empty line, and an error may start there.
    const size_t lines = 1 + static_cast<size_t>(std::count(prefix.begin(), prefix.end(), '\n'));
    EXPECT_GE(at.start.line, 1u) << n;
    EXPECT_LE(at.start.line, lines) << n;
    EXPECT_GE(at.start.column, 1u) << n;
    EXPECT_FALSE(r.error().message.empty()) << n;
    // Both entry points must agree that the prefix is malformed. The span's value does not matter
    // here.
    EXPECT_FALSE(lex_at(prefix, SpanId(1))) << n;
  }
}

TEST(Lexer, TextInsideOneTokenTakesItsSpan) {
  const SpanId s(7);
  auto r = lex_at("T: Clone + 'a, U: Fn(u8) -> [u8; 2]", s);
  ASSERT_TRUE(r);
  // No positions are recorded, since the one span given belongs to the caller's own token.
  EXPECT_TRUE(r->span_info().empty());
  for (const Token& t : r->tokens()) {
    EXPECT_EQ(t.span_id(), s);
    if (t.kind == TokenKind::Open) {
      EXPECT_EQ(t.whole_span(), s);
    }
  }
  // Text inside a literal never held a `$crate` of a macro expansion.
  auto dollar = lex_at("$crate::a", s);
  ASSERT_TRUE(dollar);
  // The `$` is not joint because an identifier follows it, not punctuation.
  EXPECT_EQ(dump(*dollar), "$ crate :j : a");
  auto bad = lex_at("a::(", s);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message, "unclosed delimiter `(`");
  EXPECT_EQ(bad.error().span, s);
}

TEST(Literal, DecodesStringLiterals) {
  struct Case {
    const char* text;
    // nullopt marks text the decoder must refuse, which differs from a literal whose value is
    // empty.
    std::optional<std::string> value;
  };
  // The length 14 is spelled out because the value holds a NUL at index 6, where a plain C string
  // would end. `r#"a"##` fails because one hash before the quote puts the closing quote at index
  // 5, where a hash stands. `r#"a"#"#` passes that test but has the terminator `"#` inside its
  // body. In `"a\"` the last quote is escaped, seen from the odd run of backslashes before it.
  const Case cases[] = {
      {R"("T: Clone")", "T: Clone"},
      {R"("a\n\t\\\"\'\0\x41\u{e9}\u{1F_600}")", std::string("a\n\t\\\"'\0A\xC3\xA9\xF0\x9F\x98\x80", 14)},
      {"\"a\\\n    b\"", "ab"},
      {R"(r"a\n")", "a\\n"},
      {R"(r#"say "hi""#)", "say \"hi\""},
      {R"(r##"a"#b"##)", "a\"#b"},
      {R"("unterminated)", std::nullopt},
      {R"("a" "b")", std::nullopt},
      {R"("a\")", std::nullopt},
      {R"("\q")", std::nullopt},
      {R"(r#"a"##)", std::nullopt},
      {R"(r#"a"#"#)", std::nullopt},
      {R"("s"suffix)", std::nullopt},
      {"b\"x\"", std::nullopt},
      {"ident", std::nullopt},
      {"r\"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_string_literal(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace quarvel::syntax
