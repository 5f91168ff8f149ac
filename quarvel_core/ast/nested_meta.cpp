/*
 * Turns a token cursor into meta items and literals, and writes them back as tokens or text. The
 * list parser calls the single-item parser repeatedly on its own copy of the cursor, checking for
 * a comma between items. The first failure ends the list and is returned without the items already
 * read.
 */
#include "ast/nested_meta.h"

#include "syntax/node_text.h"
#include "syntax/parser.h"

namespace quarvel::ast {

namespace {

bool punct_is(const Cursor& c, char32_t ch) {
  auto p = c.punct();
  return p && p->ch == ch;
}

// `::` followed by an identifier.
bool leading_colon_path(const Cursor& c) {
  // The two colons are separate punctuation tokens, and the first must be Joint: `::a` passes, `:
  // :a` does not.
  auto first = c.punct();
  if (!first || first->ch != ':' || first->spacing != Spacing::Joint) return false;
  auto second = first->after.punct();
  return second && second->ch == ':' && second->after.ident();
}

}  // namespace

ParseResult<NestedMeta> NestedMeta::parse(Cursor& input) {
  // The literal is tried on a copy, so `input` has not moved when the attempt fails or `true = 1`
  // must be read again as a name-value.
  Cursor fork = input;
  if (ParseResult<syntax::Lit> lit = syntax::parse_lit(fork)) {
    if (!(lit->kind == syntax::LitKind::Bool && punct_is(fork, '='))) {
      input = fork;
      return NestedMeta(std::move(*lit));
    }
  }
  if (input.ident() || leading_colon_path(input)) {
    ParseResult<syntax::Meta> meta = syntax::parse_meta(input);
    if (!meta) return propagate(meta);
    return NestedMeta(std::move(*meta));
  }
  return unexpected(ParseError("expected identifier or literal", input.span()));
}

ParseResult<std::vector<NestedMeta>> NestedMeta::parse_meta_list(Cursor tokens) {
  std::vector<NestedMeta> items;
  while (!tokens.eof()) {
    ParseResult<NestedMeta> item = parse(tokens);
    if (!item) return propagate(item);
    items.push_back(std::move(*item));
    // Ending here accepts a list without a trailing comma. With `a,` the comma is consumed and the
    // loop condition ends it, while a lone `,` fails in `parse`.
    if (tokens.eof()) break;
    auto comma = tokens.punct();
    if (!comma || comma->ch != ',') return unexpected(ParseError("expected `,`", tokens.span()));
    tokens = comma->after;
  }
  return items;
}

void NestedMeta::to_tokens(TokenBuffer& out) const { syntax::write_tokens(out, node()); }

std::string NestedMeta::debug_string() const { return (is_meta() ? "Meta(" : "Lit(") + syntax::to_text(node()) + ")"; }

}  // namespace quarvel::ast
