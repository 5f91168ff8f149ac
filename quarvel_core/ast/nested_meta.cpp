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
  for (ParseResult<NestedMeta>& element : parse_meta_list_recovering(tokens)) {
    if (!element) return propagate(element);
    items.push_back(std::move(*element));
  }
  return items;
}

std::vector<ParseResult<NestedMeta>> NestedMeta::parse_meta_list_recovering(Cursor tokens) {
  std::vector<ParseResult<NestedMeta>> elements;
  while (!tokens.eof()) {
    ParseResult<NestedMeta> element = parse(tokens);
    if (element && !tokens.eof() && !punct_is(tokens, ',')) {
      element = unexpected(ParseError("expected `,`", tokens.span()));
    }
    // After a malformed element, from where its reading stopped (its start,
    // or the token after a complete item), to the next `,` of this level.
    // A value whose own commas cannot be told from the list's (a closure's
    // parameters, generic arguments: a `|` or `<` after its `=`) ends the
    // list instead, as the runtime's reader, which hands such a value to
    // the expression parser whole.
    bool lost = false;
    for (bool value = false; !element && !tokens.eof() && !punct_is(tokens, ','); tokens = tokens.next()) {
      value = value || punct_is(tokens, '=');
      lost = lost || (value && (punct_is(tokens, '|') || punct_is(tokens, '<')));
    }
    elements.push_back(std::move(element));
    if (lost || tokens.eof()) break;
    tokens = tokens.punct()->after;
  }
  return elements;
}

std::vector<NestedMeta> NestedMeta::parse_meta_list_into(Cursor tokens, Accumulator& errors) {
  std::vector<NestedMeta> items;
  for (ParseResult<NestedMeta>& element : parse_meta_list_recovering(tokens)) {
    if (element) {
      items.push_back(std::move(*element));
    } else {
      errors.push(Error::from_parse_error(element.error()));
    }
  }
  return items;
}

void NestedMeta::to_tokens(TokenBuffer& out) const { syntax::write_tokens(out, node()); }

std::string NestedMeta::debug_string() const { return (is_meta() ? "Meta(" : "Lit(") + syntax::to_text(node()) + ")"; }

}  // namespace quarvel::ast
