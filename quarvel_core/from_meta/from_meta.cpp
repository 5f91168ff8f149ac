#include "from_meta/from_meta.h"

#include <memory>

#include "syntax/lexer.h"
#include "syntax/parser.h"

namespace quarvel::from_meta {

namespace {

// Parses the contents of a string literal with `parse`, over the whole of
// the contents. The tokens take the literal's span and live in a buffer of
// their own. Any failure is "Unknown literal value" of the contents, at the
// literal: the parser's own message is not shown. Contents nested too deep
// for the parser fail the same way before it runs.
template <typename T, typename Parse>
Result<syntax::Owned<T>> parse_lit_str(const syntax::Lit& lit, Parse parse) {
  ParseResult<TokenBuffer> tokens = syntax::lex_at(lit.value, lit.span_start());
  if (!tokens) return fail(Error::unknown_lit_str_value(lit));
  auto buffer = std::make_shared<const TokenBuffer>(std::move(*tokens));
  Cursor input(*buffer);
  if (syntax::check_nesting(input)) return fail(Error::unknown_lit_str_value(lit));
  std::optional<T> node = parse(input);
  if (!node || !input.eof()) return fail(Error::unknown_lit_str_value(lit));
  return syntax::Owned<T>{std::move(buffer), std::move(*node)};
}

}  // namespace

const syntax::Expr& look_through_groups(const syntax::Expr& expr) {
  const syntax::Expr* e = &expr;
  while (e->kind == syntax::ExprKind::Group && !e->operands.empty()) e = &e->operands[0];
  return *e;
}

Result<bool> FromMeta<bool>::from_string(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return fail(Error::unknown_value(text));
}

Result<OwnedPath> FromMeta<OwnedPath>::from_value(const syntax::Lit& lit) {
  if (lit.kind != syntax::LitKind::Str) return fail(Error::unexpected_lit_type(lit));
  return parse_lit_str<syntax::Path>(lit, [](Cursor& input) -> std::optional<syntax::Path> {
    ParseResult<syntax::Path> path = syntax::parse_path(input);
    if (!path) return std::nullopt;
    return std::move(*path);
  });
}

Result<OwnedPath> FromMeta<OwnedPath>::from_expr(const syntax::Expr& value) {
  const syntax::Expr& expr = look_through_groups(value);
  // = "a::b"
  if (expr.kind == syntax::ExprKind::Lit && expr.lit) return with_span(from_value(*expr.lit), expr);
  // = a::b
  if (expr.kind == syntax::ExprKind::Path && expr.path && !expr.qself) return OwnedPath{nullptr, *expr.path};
  return fail(Error::unexpected_expr_type(expr));
}

Result<OwnedWhereClause> FromMeta<OwnedWhereClause>::from_value(const syntax::Lit& lit) {
  if (lit.kind != syntax::LitKind::Str) return fail(Error::unexpected_lit_type(lit));
  return parse_lit_str<syntax::WhereClause>(lit, [](Cursor& input) -> std::optional<syntax::WhereClause> {
    ParseResult<std::optional<syntax::WhereClause>> clause = syntax::parse_where_clause(input);
    if (!clause || !*clause) return std::nullopt;
    return std::move(**clause);
  });
}

Result<OwnedWherePredicates> FromMeta<OwnedWherePredicates>::from_value(const syntax::Lit& lit) {
  if (lit.kind != syntax::LitKind::Str) return fail(Error::unexpected_lit_type(lit));
  // The predicates are read as a where clause: "where " and the contents,
  // at the given literal's span. A failure names the contents as written.
  syntax::Lit clause_text = lit;
  clause_text.value = "where " + lit.value;
  Result<OwnedWhereClause> clause = FromMeta<OwnedWhereClause>::from_value(clause_text);
  if (!clause) return fail(Error::unknown_lit_str_value(lit));
  return OwnedWherePredicates{std::move(clause->tokens), std::move(clause->node.predicates)};
}

}  // namespace quarvel::from_meta
