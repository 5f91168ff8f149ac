// What the robustness harness checks of one input. The engine must come
// back from every input with either an expansion or an abandon; the
// expansion's errors each carry a message and spans of the input (or the
// call site), and its tokens are a well-formed buffer whose text lexes back
// to the same tokens. Each check returns a description of the fault, or an
// empty string. Used by the fuzz driver and its test only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/abandon.h"
#include "bridge/capi.h"
#include "derive/derive.h"
#include "fuzz/imports.h"
#include "fuzz/mutator.h"
#include "syntax/lexer.h"
#include "syntax/printer.h"

namespace quarvel::fuzz {

namespace check_detail {

inline bool known_span(SpanId span, size_t span_count) {
  return span.is_call_site() || span.location().value() < span_count;
}

// The records that print as tokens: invisible delimiters print as nothing.
inline size_t visible_records(const TokenBuffer& buffer) {
  size_t n = 0;
  for (const Token& t : buffer.tokens()) {
    const bool invisible =
        (t.kind == TokenKind::Open || t.kind == TokenKind::Close) && t.delimiter() == Delimiter::None;
    if (!invisible) ++n;
  }
  return n;
}

// The span indices of the input's `$crate` identifiers, sorted. The
// bridge can put back only the input's own `$crate` tokens, found by their
// spans, so every `$crate` of the output must carry one of these.
inline std::vector<uint32_t> dollar_crate_spans(const TokenBuffer& input) {
  std::vector<uint32_t> spans;
  for (const Token& t : input.tokens())
    if (t.kind == TokenKind::Ident && input.text_of(t) == "$crate") spans.push_back(t.span_id().location().value());
  std::sort(spans.begin(), spans.end());
  return spans;
}

inline bool is_input_dollar_crate(const Token& t, const std::vector<uint32_t>& crates) {
  return !t.is_raw() && !t.span_id().is_call_site() &&
         std::binary_search(crates.begin(), crates.end(), t.span_id().location().value());
}

inline std::string check_output(const TokenBuffer& out, size_t span_count, const std::vector<uint32_t>& crates) {
  TokenBuffer copy;
  if (!copy.assign_wire(out.tokens().data(), out.size(), out.text().data(), out.text().size()))
    return "the output is not a well-formed token buffer";
  for (const Token& t : out.tokens()) {
    // The bridge rebuilds only what proc_macro can hold.
    if (t.is_raw() && !fuzz::mutator_detail::may_be_raw(out.text_of(t)))
      return "the output holds the raw identifier r#" + std::string(out.text_of(t));
    if (t.kind == TokenKind::Ident && out.text_of(t) == "$crate" && !is_input_dollar_crate(t, crates))
      return "the output holds a `$crate` that is not one of the input's";
    if (t.kind == TokenKind::Punct &&
        (t.punct() == 0 || t.punct() > 0x7F || !std::strchr("=<>!~+-*/%^&|@.,;:#$?'", int(t.punct()))))
      return "the output holds a punct that is no punctuation";
    if (!known_span(t.span_id(), span_count)) return "an output token has a span that is not the input's";
    if (t.kind == TokenKind::Open && !known_span(t.whole_span(), span_count))
      return "an output group has a whole span that is not the input's";
  }
  const std::string text = print_tokens(out);
  ParseResult<TokenBuffer> again = lex(text);
  if (!again) return "the output does not lex back (" + again.error().message + "): " + text.substr(0, 300);
  if (visible_records(*again) != visible_records(out))
    return "the output lexes back to other tokens: " + text.substr(0, 300);
  return "";
}

inline std::string check_expansion(const Expansion& e, size_t span_count, const std::vector<uint32_t>& crates) {
  for (const ParseError& error : e.errors) {
    if (error.message.empty()) return "an error without a message";
    if (!known_span(error.span, span_count)) return "error `" + error.message + "` has a span that is not the input's";
  }
  if (e.tokens.empty()) return e.errors.empty() ? "an expansion with no tokens" : "errors without compile errors";
  return check_output(e.tokens, span_count, crates);
}

}  // namespace check_detail

// Runs every derive over `input` (with its span table) and checks each
// expansion.
inline std::string check_tokens(const TokenBuffer& input) {
  const size_t span_count = input.span_info().size();
  const std::vector<uint32_t> crates = check_detail::dollar_crate_spans(input);
  for (const derive::DeriveRow& entry : derive::kDerives) {
    const DeriveId derive = entry.id;
    const std::string name = "derive " + std::to_string(static_cast<int>(derive)) + ": ";
    const Expansion e = run(derive, input);
    if (e.abandoned) {
      // Abandoning is for the few conditions the engine cannot report as
      // errors. Its own consistency checks abandon too: a dropped,
      // unfinished accumulator (caught in the debug builds the harness
      // runs in) is a fault.
      if (e.abandoned->empty()) return name + "abandoned without a message";
      if (e.abandoned->rfind("quarvel::error::Accumulator", 0) == 0) return name + *e.abandoned;
      continue;
    }
    if (std::string fault = check_detail::check_expansion(e, span_count, crates); !fault.empty()) return name + fault;
  }
  return "";
}

// Lexes `text`; its error must have a position in the text, and tokens
// that lex go through every derive.
inline std::string check_text(std::string_view text) {
  SpanInfo at;
  ParseResult<TokenBuffer> tokens = lex(text, &at);
  if (!tokens) {
    if (tokens.error().message.empty()) return "a lexer error without a message";
    const auto lines = static_cast<uint32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (at.start.line == 0 || at.start.column == 0 || at.end.line < at.start.line || at.end.line > lines)
      return "lexer error `" + tokens.error().message + "` has no position in the text";
    return "";
  }
  return check_tokens(*tokens);
}

// The buffer through the C ABI with one record corrupted in place: refused
// (2), abandoned (1) or expanded (0), never read out of bounds.
inline std::string check_wire(const TokenBuffer& input, size_t record, uint32_t field, uint32_t value) {
  std::vector<Token> records = input.tokens();
  if (records.empty()) return "";
  Token& t = records[record % records.size()];
  switch (field % 5) {
    case 0: t.kind = static_cast<TokenKind>(value % 8); break;
    case 1: t.flags = static_cast<uint8_t>(value); break;
    case 2: t.span = value; break;
    case 3: t.a = value; break;
    default: t.b = value; break;
  }
  for (const derive::DeriveRow& entry : derive::kDerives) {
    const DeriveId derive = entry.id;
    qv_output out;
    const int32_t rc = qv_expand(static_cast<uint32_t>(derive), records.data(), records.size(), input.text().data(),
                                 input.text().size(), &out);
    if (rc < 0 || rc > 2) return "qv_expand returned " + std::to_string(rc);
    if (rc == 1 && out.abandon_len == 0) return "qv_expand abandoned without a message";
    qv_free_output(&out);
  }
  return "";
}

}  // namespace quarvel::fuzz
