#include "syntax/parser.h"

namespace quarvel::syntax {

namespace {

ParseError not_implemented(const Cursor& at) { return ParseError("parser not implemented yet", at.span()); }

}  // namespace

ParseError unexpected_token(const Cursor& at) { return ParseError("unexpected token", at.span()); }

ParseResult<DeriveInput> parse_derive_input(Cursor input) { return unexpected(not_implemented(input)); }
ParseResult<Attribute> parse_attribute(Cursor& input) { return unexpected(not_implemented(input)); }
ParseResult<std::vector<Attribute>> parse_outer_attributes(Cursor& input) {
  return unexpected(not_implemented(input));
}
ParseResult<Meta> parse_meta(Cursor& input) { return unexpected(not_implemented(input)); }
ParseResult<Visibility> parse_visibility(Cursor& input) { return unexpected(not_implemented(input)); }
ParseResult<Path> parse_path(Cursor& input) { return unexpected(not_implemented(input)); }
ParseResult<Path> parse_mod_style_path(Cursor& input) { return unexpected(not_implemented(input)); }
ParseResult<Type> parse_type(Cursor& input) { return unexpected(not_implemented(input)); }
ParseResult<Generics> parse_generics(Cursor& input) { return unexpected(not_implemented(input)); }
ParseResult<std::optional<WhereClause>> parse_where_clause(Cursor& input) {
  return unexpected(not_implemented(input));
}
ParseResult<std::vector<WherePredicate>> parse_where_predicates(Cursor input) {
  return unexpected(not_implemented(input));
}
ParseResult<TypeParamBound> parse_type_param_bound(Cursor& input) { return unexpected(not_implemented(input)); }
ParseResult<Lit> parse_lit(Cursor& input) { return unexpected(not_implemented(input)); }
ParseResult<Lit> decode_lit(std::string_view, TokenRange) {
  return unexpected(ParseError("parser not implemented yet", SpanId::call_site()));
}
ParseResult<Expr> parse_expr(Cursor& input) { return unexpected(not_implemented(input)); }
ParseResult<Expr> parse_meta_value(Cursor& input) { return unexpected(not_implemented(input)); }

}  // namespace quarvel::syntax
