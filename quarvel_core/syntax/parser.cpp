// Items: the derive input with its attributes, visibility, generics, where
// clause, fields and variants.
#include "syntax/parser.h"

#include "syntax/parse_support.h"
#include "syntax/path_to_string.h"

namespace quarvel::syntax {

namespace {

using namespace detail;

// `pub(crate)`, `pub(self)`, `pub(super)` and `pub(in path)`: a group after
// `pub` belongs to the visibility only in these forms, so that
// `struct S(pub (u8, u8));` keeps its tuple type.
std::optional<VisibilityKind> restriction(const Cursor& inside) {
  // `in` is tested before the one-token rule below because a path follows it; parse_visibility
  // skips the `in` and reads that path itself.
  if (peek_keyword(inside, "in")) return VisibilityKind::Restricted;
  // The other forms must fill the group with a single token. `pub (crate::T)` begins with `crate`
  // too, but `::T` remains after it, so the group is left to be read as a type.
  Cursor after = inside.next();
  if (!after.eof()) return std::nullopt;
  if (peek_keyword(inside, "crate")) return VisibilityKind::Crate;
  if (peek_keyword(inside, "self")) return VisibilityKind::Self;
  if (peek_keyword(inside, "super")) return VisibilityKind::Super;
  return std::nullopt;
}

// Commas outside groups, to size a field or variant list once (a generic
// argument list's commas are counted too, which only over-reserves).
size_t count_top_level_commas(Cursor c) {
  // The cursor is a copy, so counting leaves the caller's place alone. `a: A, b: B` counts 1, and
  // callers add one for the last element, which needs no comma after it.
  size_t n = 0;
  for (; !c.eof(); c = c.next())
    if (auto p = c.punct(); p && p->ch == U',') ++n;
  return n;
}

// Chooses the kind by the first token after the attributes: a lifetime, `const`, or else a type
// parameter. It moves the caller's cursor as it reads, even when it then fails, and leaves the `,`
// or `>` after the parameter to parse_generics.
ParseResult<GenericParam> parse_generic_param(Cursor& c) {
  Cursor start = c;
  auto attrs = parse_outer_attributes(c);
  if (!attrs) return propagate(attrs);
  GenericParam param;
  if (peek_lifetime(c)) {
    // 'a: 'b + 'c
    param.kind = GenericParamKind::Lifetime;
    LifetimeParam& lp = param.lifetime;
    // The attributes come before the token that tells the kind, so they are read first and handed
    // over in whichever branch is taken.
    lp.attrs = std::move(*attrs);
    auto lt = parse_lifetime(c);
    if (!lt) return propagate(lt);
    lp.lifetime = std::move(*lt);
    if (eat_punct(c, ":")) {
      // The lifetime test is repeated after each `+`, so both `'a:` with no bounds and `'a: 'b +`
      // with a trailing plus are accepted.
      while (peek_lifetime(c)) {
        auto b = parse_lifetime(c);
        if (!b) return propagate(b);
        lp.bounds.push_back(std::move(*b));
        if (!eat_punct(c, "+")) break;
      }
    }
    // `start` was taken before the attributes, so the range covers them as well.
    lp.range = range_between(start, c);
    param.range = lp.range;
    return param;
  }
  if (eat_keyword(c, "const")) {
    // const N: usize = 3
    param.kind = GenericParamKind::Const;
    ConstParam& cp = param.konst;
    cp.attrs = std::move(*attrs);
    auto ident = parse_ident(c);
    if (!ident) return propagate(ident);
    cp.ident = *ident;
    if (!eat_punct(c, ":")) return unexpected(expected(c, "`:`"));
    auto ty = parse_type(c);
    if (!ty) return propagate(ty);
    cp.ty = std::move(*ty);
    // peek_punct also matches the first character of a longer operator, so a lone `=` has to be
    // told apart from `==`.
    if (peek_punct(c, "=") && !peek_punct(c, "==")) {
      c = c.next();
      auto value = parse_const_argument(c);
      if (!value) return propagate(value);
      cp.default_value = std::move(*value);
    }
    cp.range = range_between(start, c);
    param.range = cp.range;
    return param;
  }
  // T: Bound + 'a = Default
  param.kind = GenericParamKind::Type;
  TypeParam& tp = param.type;
  tp.attrs = std::move(*attrs);
  auto ident = parse_ident(c);
  if (!ident) return propagate(ident);
  tp.ident = *ident;
  if (peek_punct(c, ":") && !peek_punct(c, "::")) {
    c = c.next();
    // Kept apart from the bounds because `T:` is valid with none: the flag is then the one trace
    // of the colon.
    tp.has_colon = true;
    // parse_bounds needs at least one bound, so it is called only when something other than the
    // end of the parameter or its default follows the colon.
    if (!peek_punct(c, ",") && !peek_punct(c, ">") && !peek_punct(c, "=")) {
      auto bounds = parse_bounds(c, true);
      if (!bounds) return propagate(bounds);
      tp.bounds = std::move(*bounds);
    }
  }
  if (peek_punct(c, "=") && !peek_punct(c, "==")) {
    c = c.next();
    auto ty = parse_type(c);
    if (!ty) return propagate(ty);
    tp.default_type = std::move(*ty);
  }
  tp.range = range_between(start, c);
  param.range = tp.range;
  return param;
}

// Reads one predicate, about a lifetime or about a type, and leaves the separator to
// parse_predicate_list. The colon is required in both forms, while the bounds after it may be
// empty.
ParseResult<WherePredicate> parse_where_predicate(Cursor& c) {
  Cursor start = c;
  WherePredicate pred;
  if (peek_lifetime(c)) {
    // 'a: 'b + 'c
    pred.kind = WherePredicateKind::Lifetime;
    auto lt = parse_lifetime(c);
    if (!lt) return propagate(lt);
    pred.lifetime.lifetime = std::move(*lt);
    if (!eat_punct(c, ":")) return unexpected(expected(c, "`:`"));
    while (peek_lifetime(c)) {
      auto b = parse_lifetime(c);
      if (!b) return propagate(b);
      pred.lifetime.bounds.push_back(std::move(*b));
      if (!eat_punct(c, "+")) break;
    }
    pred.lifetime.range = range_between(start, c);
    pred.range = pred.lifetime.range;
    return pred;
  }
  // for<'a> T: Bound
  pred.kind = WherePredicateKind::Type;
  PredicateType& pt = pred.type;
  // A leading `for<..>` is taken here, before the type is read, and so belongs to the predicate.
  // In `for<'a> fn(&'a u8): X` the bounded type is the plain `fn(&'a u8)`; parse_type_with would
  // otherwise take the lifetimes into the type.
  if (peek_keyword(c, "for")) {
    auto lifetimes = parse_bound_lifetimes(c);
    if (!lifetimes) return propagate(lifetimes);
    pt.lifetimes = std::move(*lifetimes);
  }
  // With `+` disallowed the type ends before one, so `A + B: X` is refused at the `+`, where a `:`
  // is expected.
  auto ty = parse_type_with(c, false);
  if (!ty) return propagate(ty);
  pt.bounded_ty = std::move(*ty);
  if (!(peek_punct(c, ":") && !peek_punct(c, "::"))) return unexpected(expected(c, "`:`"));
  c = c.next();
  // `T:` with nothing after it is a predicate without bounds; parse_bounds would report an error
  // there.
  if (!c.eof() && !peek_punct(c, ",") && !peek_group(c, Delimiter::Brace) && !peek_punct(c, ";")) {
    auto bounds = parse_bounds(c, true);
    if (!bounds) return propagate(bounds);
    pt.bounds = std::move(*bounds);
  }
  pt.range = range_between(start, c);
  pred.range = pt.range;
  return pred;
}

// Predicates up to `{`, `;` or the end of the scope.
ParseResult<std::vector<WherePredicate>> parse_predicate_list(Cursor& c) {
  std::vector<WherePredicate> out;
  // The end is tested again after each comma, which allows a trailing comma and an empty list. A
  // `=` ends the list too. The token that ends it is not consumed: the caller decides whether it
  // may stand there.
  while (!c.eof() && !peek_group(c, Delimiter::Brace) && !peek_punct(c, ";") && !peek_punct(c, "=")) {
    auto pred = parse_where_predicate(c);
    if (!pred) return propagate(pred);
    out.push_back(std::move(*pred));
    if (!eat_punct(c, ",")) break;
  }
  return out;
}

// Serves both field styles: `named` only adds the `name:` between visibility and type. The
// separator after the field is left to parse_field_list.
ParseResult<Field> parse_field(Cursor& c, bool named) {
  Cursor start = c;
  Field field;
  auto attrs = parse_outer_attributes(c);
  if (!attrs) return propagate(attrs);
  field.attrs = std::move(*attrs);
  // For a tuple field `pub (u8, u8)` this consumes only `pub`, and the group is still there for
  // parse_type below.
  auto vis = parse_visibility(c);
  if (!vis) return propagate(vis);
  field.vis = std::move(*vis);
  if (named) {
    auto ident = parse_ident(c);
    if (!ident) return propagate(ident);
    field.ident = *ident;
    if (!(peek_punct(c, ":") && !peek_punct(c, "::"))) return unexpected(expected(c, "`:`"));
    c = c.next();
  }
  auto ty = parse_type(c);
  if (!ty) return propagate(ty);
  field.ty = std::move(*ty);
  field.range = range_between(start, c);
  return field;
}

// `{ a: A, .. }` or `(A, ..)` with the cursor on the group; nothing there
// gives a unit field list.
ParseResult<FieldList> parse_field_list(Cursor& c) {
  Cursor start = c;
  FieldList list;
  std::optional<GroupResult> g;
  if ((g = c.group(Delimiter::Brace))) {
    list.style = FieldsStyle::Named;
  } else if ((g = c.group(Delimiter::Parenthesis))) {
    list.style = FieldsStyle::Unnamed;
  } else {
    // The cursor does not move and `range` is not set. parse_variant relies on this for variants
    // such as `A` or `A = 1`.
    list.style = FieldsStyle::Unit;
    return list;
  }
  Cursor in = g->inside;
  // `a: A, b: B` has one comma and reserves 2; a trailing comma reserves one more than needed.
  list.fields.reserve(count_top_level_commas(in) + 1);
  while (!in.eof()) {
    auto field = parse_field(in, list.style == FieldsStyle::Named);
    if (!field) return propagate(field);
    list.fields.push_back(std::move(*field));
    // A field must be followed by the end of the group or a comma. After a trailing comma the loop
    // condition ends the list, while a lone `,` is refused by parse_field.
    if (in.eof()) break;
    if (!eat_punct(in, ","))
      return unexpected(expected(in, list.style == FieldsStyle::Named ? "`,` or `}`" : "`,` or `)`"));
  }
  c = g->after;
  list.range = range_between(start, c);
  return list;
}

ParseResult<Variant> parse_variant(Cursor& c) {
  Cursor start = c;
  Variant variant;
  auto attrs = parse_outer_attributes(c);
  if (!attrs) return propagate(attrs);
  variant.attrs = std::move(*attrs);
  auto vis = parse_visibility(c);  // accepted and dropped, as rustc does before refusing it
  if (!vis) return propagate(vis);
  auto ident = parse_ident(c);
  if (!ident) return propagate(ident);
  variant.ident = *ident;
  // Without a group this gives the unit style and consumes nothing, so the discriminant check
  // below works the same for `A = 1` and `A(u8) = 1`.
  auto fields = parse_field_list(c);
  if (!fields) return propagate(fields);
  variant.fields = std::move(*fields);
  if (peek_punct(c, "=") && !peek_punct(c, "==") && !peek_punct(c, "=>")) {
    c = c.next();
    auto value = parse_expr(c);
    if (!value) return propagate(value);
    variant.discriminant = std::move(*value);
  }
  variant.range = range_between(start, c);
  return variant;
}

// Stores the clause in `generics` and returns it as well, so that callers need only test for
// failure. With no `where` an empty optional is stored and the cursor stays put.
// parse_derive_input calls it at different points, as the clause stands before a braced body but
// after tuple fields.
ParseResult<std::optional<WhereClause>> where_clause_into(Cursor& c, Generics& generics) {
  auto where = parse_where_clause(c);
  if (!where) return where;
  generics.where_clause = *where;
  return where;
}

}  // namespace

ParseError unexpected_token(const Cursor& at) { return ParseError("unexpected token", at.span()); }

ParseResult<Attribute> parse_attribute(Cursor& input) {
  // Work is done on a copy, and `input` moves only once the whole attribute has been read.
  Cursor c = input;
  Attribute attr;
  if (!eat_punct(c, "#")) return unexpected(expected(c, "`#`"));
  if (eat_punct(c, "!")) attr.style = AttrStyle::Inner;
  auto g = c.group(Delimiter::Bracket);
  if (!g) return unexpected(expected(c, "`[`"));
  Cursor in = g->inside;
  auto meta = parse_meta(in);
  if (!meta) return propagate(meta);
  // The brackets hold exactly one meta: `#[a, b]` reads `a` and is refused at the comma.
  if (!in.eof()) return unexpected(unexpected_token(in));
  attr.meta = std::move(*meta);
  attr.range = range_between(input, g->after);
  input = g->after;
  return attr;
}

// Having no attributes is a success with an empty list, so callers need not look ahead. `input`
// advances one attribute at a time and, on failure, rests at the one that failed.
ParseResult<std::vector<Attribute>> parse_outer_attributes(Cursor& input) {
  std::vector<Attribute> attrs;
  while (peek_punct(input, "#") && !peek_punct(input, "#!")) {
    auto attr = parse_attribute(input);
    if (!attr) return propagate(attr);
    attrs.push_back(std::move(*attr));
  }
  return attrs;
}

// Reads a path, then lets the next token choose the form: a group gives a list, `=` a name and
// value, and anything else a bare path. What follows a bare path is left for the caller to judge.
// `input` moves only on success.
ParseResult<Meta> parse_meta(Cursor& input) {
  Cursor c = input;
  if (!(c.ident() || (peek_punct(c, "::") && after_punct(c, "::").ident())))
    return unexpected(expected(c, "identifier"));
  auto path = parse_mod_style_path(c);
  if (!path) return propagate(path);
  Meta meta;
  meta.path = std::move(*path);
  for (Delimiter d : {Delimiter::Parenthesis, Delimiter::Bracket, Delimiter::Brace}) {
    if (auto g = c.group(d)) {
      // name(...): the contents stay tokens
      meta.kind = MetaKind::List;
      meta.delimiter = d;
      meta.tokens = g->inside.rest();
      c = g->after;
      meta.range = range_between(input, c);
      input = c;
      return meta;
    }
  }
  // In `name => x` the `=` is only the start of `=>`, so `name` is read as a bare path and `=>`
  // stays unread.
  if (peek_punct(c, "=") && !peek_punct(c, "==") && !peek_punct(c, "=>")) {
    // name = value
    c = c.next();
    // A value left out (`name =` before a `,` or the end of the list) is
    // reported at its key: a list's end may have no span of its own.
    if (c.eof() || peek_punct(c, ","))
      return unexpected(ParseError("expected a value for `" + path_to_string(meta.path) + "`", input.span()));
    auto value = parse_meta_value(c);
    if (!value) return propagate(value);
    meta.kind = MetaKind::NameValue;
    meta.value = std::move(*value);
  } else {
    meta.kind = MetaKind::Path;
  }
  meta.range = range_between(input, c);
  input = c;
  return meta;
}

// A missing `pub` is not an error: the kind keeps its default, nothing is consumed, and the range
// is set at the current position.
ParseResult<Visibility> parse_visibility(Cursor& input) {
  Visibility vis;
  Cursor c = input;
  if (!eat_keyword(c, "pub")) {
    vis.range = input.visible().empty_here();
    return vis;
  }
  vis.kind = VisibilityKind::Public;
  if (auto g = c.group(Delimiter::Parenthesis)) {
    // The cursor passes the group only when restriction recognises it. For `pub (u8, u8)` the kind
    // stays Public and the group is left for the field's type.
    if (auto kind = restriction(g->inside)) {
      vis.kind = *kind;
      if (*kind == VisibilityKind::Restricted) {
        Cursor in = g->inside.next();
        auto path = parse_mod_style_path(in);
        if (!path) return propagate(path);
        // The path must fill the rest of the group, so tokens after it are an error and not a
        // reason to read the group as a type.
        if (!in.eof()) return unexpected(expected(in, "`)`"));
        vis.path = std::move(*path);
      }
      c = g->after;
    }
  }
  vis.range = range_between(input, c);
  input = c;
  return vis;
}

ParseResult<Generics> parse_generics(Cursor& input) {
  Generics generics;
  Cursor c = input;
  if (!peek_punct(c, "<")) {
    generics.range = input.visible().empty_here();
    return generics;
  }
  c = c.next();
  // Tells `S<>` from `S`, which both have no parameters.
  generics.has_brackets = true;
  // Testing for `>` at the top accepts `<>` and a trailing comma. If the tokens run out,
  // parse_generic_param finds no identifier and its error ends the loop.
  while (!peek_punct(c, ">")) {
    auto param = parse_generic_param(c);
    if (!param) return propagate(param);
    generics.params.push_back(std::move(*param));
    if (peek_punct(c, ">")) break;
    if (!eat_punct(c, ",")) return unexpected(expected(c, "`,` or `>`"));
  }
  c = c.next();
  generics.range = range_between(input, c);
  input = c;
  return generics;
}

// There are three outcomes: an error, an empty optional when `where` is absent, and a clause,
// whose predicate list may itself be empty. `input` moves only in the last case.
ParseResult<std::optional<WhereClause>> parse_where_clause(Cursor& input) {
  Cursor c = input;
  if (!eat_keyword(c, "where")) return std::optional<WhereClause>();
  WhereClause clause;
  auto preds = parse_predicate_list(c);
  if (!preds) return propagate(preds);
  clause.predicates = std::move(*preds);
  clause.range = range_between(input, c);
  input = c;
  return std::optional<WhereClause>(std::move(clause));
}

ParseResult<std::vector<WherePredicate>> parse_where_predicates(Cursor input) {
  if (auto too_deep = check_nesting(input)) return unexpected(std::move(*too_deep));
  auto preds = parse_predicate_list(input);
  // The list stops quietly at a token it cannot continue with; here the predicates are the whole
  // input, so anything left over is an error. A failure of the list itself is returned unchanged
  // below.
  if (preds && !input.eof()) return unexpected(expected(input, "`,`"));
  return preds;
}

// Reads one whole item in source order: attributes, visibility, keyword, name, generics, then a
// body whose layout depends on the keyword. The cursor is taken by value, so the caller's does not
// move.
ParseResult<DeriveInput> parse_derive_input(Cursor input) {
  // This has to come before any parsing, because parse_type keeps no count of its depth as it
  // recurses.
  if (auto too_deep = check_nesting(input)) return unexpected(std::move(*too_deep));
  Cursor c = input;
  DeriveInput item;
  auto attrs = parse_outer_attributes(c);
  if (!attrs) return propagate(attrs);
  item.attrs = std::move(*attrs);
  auto vis = parse_visibility(c);
  if (!vis) return propagate(vis);
  item.vis = std::move(*vis);
  Body& body = item.body;
  // The keyword is only peeked at, so that its token can be kept in the item afterwards.
  if (peek_keyword(c, "struct"))
    body.kind = BodyKind::Struct;
  else if (peek_keyword(c, "enum"))
    body.kind = BodyKind::Enum;
  else if (peek_keyword(c, "union"))
    body.kind = BodyKind::Union;
  else
    return unexpected(expected(c, "`struct`, `enum` or `union`"));
  auto keyword = parse_ident_any(c);
  // Needs no check: one of the peeks above has just seen an identifier here.
  item.keyword = *keyword;
  auto ident = parse_ident(c);
  if (!ident) return propagate(ident);
  item.ident = *ident;
  auto generics = parse_generics(c);
  if (!generics) return propagate(generics);
  item.generics = std::move(*generics);

  // Where the body's range begins. The braced and unit forms move it past the where clause; a
  // tuple struct does not, so for `struct S<T>(T) where T: X;` the range runs from `(` through `;`
  // and includes the clause.
  Cursor body_start = c;
  if (body.kind == BodyKind::Enum) {
    if (auto w = where_clause_into(c, item.generics); !w) return propagate(w);
    body_start = c;
    auto g = c.group(Delimiter::Brace);
    if (!g) return unexpected(expected(c, "`{`"));
    Cursor in = g->inside;
    body.variants.reserve(count_top_level_commas(in) + 1);
    // `{}` gives an enum without variants, and a trailing comma ends the loop through this
    // condition.
    while (!in.eof()) {
      auto variant = parse_variant(in);
      if (!variant) return propagate(variant);
      body.variants.push_back(std::move(*variant));
      if (in.eof()) break;
      if (!eat_punct(in, ",")) return unexpected(expected(in, "`,` or `}`"));
    }
    c = g->after;
  } else if (peek_group(c, Delimiter::Parenthesis) && body.kind == BodyKind::Struct) {
    // struct S<T>(T) where T: X;
    auto fields = parse_field_list(c);
    if (!fields) return propagate(fields);
    body.fields = std::move(*fields);
    // The clause of a tuple struct follows its fields and comes before the `;`, which is required
    // in this form.
    if (auto w = where_clause_into(c, item.generics); !w) return propagate(w);
    if (!eat_punct(c, ";")) return unexpected(expected(c, "`;`"));
  } else {
    // Braced structs, unit structs and unions come here. So does a union followed by `(`, which is
    // then refused below with "expected `{`".
    if (auto w = where_clause_into(c, item.generics); !w) return propagate(w);
    body_start = c;
    if (peek_group(c, Delimiter::Brace)) {
      auto fields = parse_field_list(c);
      if (!fields) return propagate(fields);
      body.fields = std::move(*fields);
    } else if (body.kind == BodyKind::Struct && peek_punct(c, ";")) {
      body.fields.style = FieldsStyle::Unit;
      // Taken before the cursor steps over the `;`, so the missing fields are placed at the `;`,
      // which itself counts towards the body's range.
      body.fields.range = c.visible().empty_here();
      c = c.next();
    } else {
      return unexpected(expected(c, body.kind == BodyKind::Struct ? "`{`, `(` or `;`" : "`{`"));
    }
  }
  body.range = range_between(body_start, c);
  // The item must use up the input. A braced struct takes no `;`, so `struct S {};` is refused at
  // the semicolon.
  if (!c.eof()) return unexpected(unexpected_token(c));
  item.range = range_between(input, c);
  return item;
}

}  // namespace quarvel::syntax
