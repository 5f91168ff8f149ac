// Paths with their generic arguments (`a::B<T, Item = U>`, `Fn(A) -> B`,
// `<T as Trait>::Item`), and the bounds that paths make (`Trait + 'a`,
// `for<'a> Fn(&'a u8)`, `use<'a, T>`).
#include "syntax/parse_support.h"
#include "syntax/parser.h"

namespace quarvel::syntax {

namespace {

using namespace detail;

// Reads paths, generic arguments and bounds from a token cursor into syntax nodes.
// parse_path_styled is the core, and PathStyle tells it what may follow a name: Type takes
// `<...>`, `::<...>` and `(A) -> B`, Expr takes `::<...>` alone so that `a < b` and `f(x)` are
// left to the caller, and Mod takes no arguments. The functions call each other in a circle, since
// an argument may be a type or a list of bounds, which hold paths again. Many of them work on a
// copy of the cursor and store it back at the end, so that an error leaves the caller's position
// alone.
enum class PathStyle { Type, Expr, Mod };

ParseResult<Ident> parse_segment_ident(Cursor& c, PathStyle style) {
  auto id = c.ident();
  if (!id) return unexpected(expected(c, "identifier"));
  // Type and Expr paths refuse reserved words other than the path keywords, unless written raw. A
  // Mod path skips the test, so `a::type` is accepted there.
  if (style != PathStyle::Mod && !id->raw && is_reserved(id->name) && !is_path_keyword(id->name))
    return unexpected(expected(c, "identifier"));
  return parse_ident_any(c);
}

// `(A, B) -> C` with the cursor on the group.
ParseResult<PathArguments> parse_paren_arguments(Cursor& c) {
  Cursor start = c;
  // The group is used without a test, so the caller must have seen the parenthesis first, as
  // parse_path_styled does with peek_group.
  auto g = c.group(Delimiter::Parenthesis);
  PathArguments args;
  args.kind = PathArgumentsKind::Parenthesized;
  Cursor in = g->inside;
  while (!in.eof()) {
    auto t = parse_type(in);
    if (!t) return propagate(t);
    args.inputs.push_back(std::move(*t));
    if (in.eof()) break;
    // After a comma the loop looks for the end again, so `(A, B,)` is accepted and `()` gives no
    // inputs, but `(A B)` is an error.
    if (!eat_punct(in, ",")) return unexpected(expected(in, "`,`"));
  }
  Cursor cur = g->after;
  if (auto out = parse_return_type(cur, args.output); !out) return propagate(out);
  args.range = range_between(start, cur);
  c = cur;
  return args;
}

ParseResult<Path> parse_path_styled(Cursor& c, PathStyle style) {
  Cursor start = c;
  Cursor cur = c;
  Path path;
  if (peek_punct(cur, "::")) {
    path.leading_colon = true;
    cur = after_punct(cur, "::");
  }
  while (true) {
    Cursor seg_start = cur;
    PathSegment seg;
    auto ident = parse_segment_ident(cur, style);
    if (!ident) return propagate(ident);
    seg.ident = *ident;
    if (style != PathStyle::Mod) {
      bool turbofish = peek_punct(cur, "::") && peek_punct(after_punct(cur, "::"), "<");
      // A `<=` is left alone: after a type, as in `x as usize <= y`, it is a comparison and not
      // the start of arguments.
      if (turbofish || (style == PathStyle::Type && peek_punct(cur, "<") && !peek_punct(cur, "<="))) {
        Cursor at = turbofish ? after_punct(cur, "::") : cur;
        auto args = parse_angle_arguments(at, turbofish);
        if (!args) return propagate(args);
        // parse_angle_arguments starts its range at the `<`; this widens it to take in the `::` of
        // a turbofish.
        args->range = range_between(cur, at);
        seg.arguments = std::move(*args);
        cur = at;
      } else if (style == PathStyle::Type && peek_group(cur, Delimiter::Parenthesis)) {
        auto args = parse_paren_arguments(cur);
        if (!args) return propagate(args);
        seg.arguments = std::move(*args);
      }
    }
    seg.range = range_between(seg_start, cur);
    path.segments.push_back(std::move(seg));
    // Another segment follows `::` (`::<` was taken above).
    if (!peek_punct(cur, "::")) break;
    // The loop now requires a name, so a path that ends in `::` is an error.
    cur = after_punct(cur, "::");
  }
  path.range = range_between(start, cur);
  c = cur;
  return path;
}

// A bare name such as `N` gives false even if it names a constant, because it can't be told from a
// type by its tokens; it is then read by parse_type.
bool starts_const_argument(const Cursor& c) {
  if (c.literal() || peek_group(c, Delimiter::Brace)) return true;
  if (peek_punct(c, "-")) return c.next().literal().has_value();
  return peek_keyword(c, "true") || peek_keyword(c, "false");
}

ParseResult<GenericArgument> parse_generic_argument(Cursor& c) {
  Cursor start = c;
  GenericArgument arg;
  if (peek_lifetime(c)) {
    auto lt = parse_lifetime(c);
    if (!lt) return propagate(lt);
    arg.kind = GenericArgumentKind::Lifetime;
    arg.lifetime = *lt;
    arg.range = lt->range;
    return arg;
  }
  if (starts_const_argument(c)) {
    auto e = parse_const_argument(c);
    if (!e) return propagate(e);
    arg.kind = GenericArgumentKind::Const;
    // The range is copied before the move, which may leave the source expression changed.
    arg.range = e->range;
    arg.expr = std::move(*e);
    return arg;
  }
  // T, or the name of `Item = T`, `Item<'a> = T`, `N = 3`, `Item: Bound`:
  // read once as a type, so nested arguments are never parsed twice.
  Cursor cur = c;
  auto t = parse_type(cur);
  if (!t) return propagate(t);
  bool assoc_eq = peek_punct(cur, "=") && !peek_punct(cur, "==");
  bool constraint = peek_punct(cur, ":") && !peek_punct(cur, "::");
  const Path& p = t->path;
  // Only a single name can stand before `=` or `:`. For `a::B = T` the type `a::B` is returned
  // with the cursor at the `=`, and parse_angle_arguments then reports that `,` or `>` was
  // expected.
  bool plain_name = t->kind == TypeKind::Path && !t->qself && !p.leading_colon && p.segments.size() == 1 &&
                    p.segments[0].arguments.kind != PathArgumentsKind::Parenthesized;
  if (!((assoc_eq || constraint) && plain_name)) {
    arg.kind = GenericArgumentKind::Type;
    arg.range = t->range;
    arg.type = std::move(*t);
    c = cur;
    return arg;
  }
  arg.ident = p.segments[0].ident;
  if (!p.segments[0].arguments.is_none()) arg.ident_arguments = p.segments[0].arguments;
  // Steps over the `=` or `:`, each one token.
  cur = cur.next();
  if (constraint) {
    arg.kind = GenericArgumentKind::Constraint;
    auto bounds = parse_bounds(cur, true);
    if (!bounds) return propagate(bounds);
    arg.bounds = std::move(*bounds);
  } else if (starts_const_argument(cur)) {
    // `N = 3` and `N = -1` become AssocConst here, while `Item = T` goes on to parse_type.
    arg.kind = GenericArgumentKind::AssocConst;
    auto e = parse_const_argument(cur);
    if (!e) return propagate(e);
    arg.expr = std::move(*e);
  } else {
    arg.kind = GenericArgumentKind::AssocType;
    auto value = parse_type(cur);
    if (!value) return propagate(value);
    arg.type = std::move(*value);
  }
  arg.range = range_between(start, cur);
  c = cur;
  return arg;
}

}  // namespace

namespace detail {

bool is_path_keyword(std::string_view s) { return s == "self" || s == "Self" || s == "super" || s == "crate"; }

// Tells whether a `+` is followed by another bound or just ends the list. `where` is ruled out
// because it starts the next clause.
bool starts_bound(const Cursor& c) {
  if (peek_lifetime(c) || peek_punct(c, "::") || peek_punct(c, "?") || peek_punct(c, "~") ||
      peek_group(c, Delimiter::Parenthesis))
    return true;
  auto id = c.ident();
  return id && (id->raw || id->name != "where");
}

ParseResult<Path> parse_expr_path(Cursor& c) { return parse_path_styled(c, PathStyle::Expr); }

// Moves `c` as it reads, even if it fails later, so a caller that must keep its place passes a
// copy, as parse_path_styled does.
ParseResult<PathArguments> parse_angle_arguments(Cursor& c, bool turbofish) {
  Cursor start = c;
  if (!eat_punct(c, "<")) return unexpected(expected(c, "`<`"));
  PathArguments args;
  args.kind = PathArgumentsKind::AngleBracketed;
  args.turbofish = turbofish;
  while (!peek_punct(c, ">")) {
    auto arg = parse_generic_argument(c);
    if (!arg) return propagate(arg);
    args.args.push_back(std::move(*arg));
    if (peek_punct(c, ">")) break;
    if (!eat_punct(c, ",")) return unexpected(expected(c, "`,` or `>`"));
  }
  // One `>` is taken even when another is joined to it, so in `Vec<Vec<u8>>` the inner list closes
  // at the first and the outer at the second.
  c = c.next();  // >
  args.range = range_between(start, c);
  return args;
}

// `qself` is filled in along the way and may be partly written when an error is returned.
ParseResult<Path> parse_qualified_path(Cursor& c, QSelf& qself, bool expr_style) {
  Cursor start = c;
  Cursor cur = c;
  if (!eat_punct(cur, "<")) return unexpected(expected(cur, "`<`"));
  auto self_ty = parse_type(cur);
  if (!self_ty) return propagate(self_ty);
  qself.ty = std::move(*self_ty);
  Path path;
  if (eat_keyword(cur, "as")) {
    qself.has_as = true;
    auto trait = parse_path(cur);
    if (!trait) return propagate(trait);
    path = std::move(*trait);
    // The number of segments that belong to the trait: `<T as a::B>::C` gives the segments a, B, C
    // and position 2, so C is the first one after the `>`.
    qself.position = static_cast<uint32_t>(path.segments.size());
  }
  if (!eat_punct(cur, ">")) return unexpected(expected(cur, "`>`"));
  qself.range = range_between(start, cur);
  if (!peek_punct(cur, "::")) return unexpected(expected(cur, "`::`"));
  cur = after_punct(cur, "::");
  // The style applies to this part alone; the type and trait inside the brackets are read in type
  // style either way.
  auto rest = parse_path_styled(cur, expr_style ? PathStyle::Expr : PathStyle::Type);
  if (!rest) return propagate(rest);
  for (auto& seg : rest->segments) path.segments.push_back(std::move(seg));
  path.range = range_between(start, cur);
  c = cur;
  return path;
}

ParseResult<BoundLifetimes> parse_bound_lifetimes(Cursor& c) {
  Cursor start = c;
  Cursor cur = c;
  if (!eat_keyword(cur, "for")) return unexpected(expected(cur, "`for`"));
  if (!eat_punct(cur, "<")) return unexpected(expected(cur, "`<`"));
  BoundLifetimes out;
  while (!peek_punct(cur, ">")) {
    auto lt = parse_lifetime(cur);
    if (!lt) return propagate(lt);
    out.lifetimes.push_back(std::move(*lt));
    if (peek_punct(cur, ">")) break;
    if (!eat_punct(cur, ",")) return unexpected(expected(cur, "`,` or `>`"));
  }
  cur = cur.next();
  out.range = range_between(start, cur);
  c = cur;
  return out;
}

// At least one bound is required. With `allow_plus` false it reads exactly one and leaves a `+` to
// the caller.
ParseResult<std::vector<TypeParamBound>> parse_bounds(Cursor& c, bool allow_plus) {
  std::vector<TypeParamBound> bounds;
  Cursor cur = c;
  while (true) {
    auto b = parse_type_param_bound(cur);
    if (!b) return propagate(b);
    bounds.push_back(std::move(*b));
    if (!allow_plus || !peek_punct(cur, "+")) break;
    cur = after_punct(cur, "+");
    // The `+` is already consumed here, so a trailing one, as in `A + >`, is accepted and dropped.
    if (!starts_bound(cur)) break;
  }
  c = cur;
  return bounds;
}

}  // namespace detail

ParseResult<Path> parse_path(Cursor& input) { return parse_path_styled(input, PathStyle::Type); }

ParseResult<Path> parse_mod_style_path(Cursor& input) { return parse_path_styled(input, PathStyle::Mod); }

ParseResult<TypeParamBound> parse_type_param_bound(Cursor& input) {
  Cursor start = input;
  Cursor c = input;
  TypeParamBound bound;
  if (peek_lifetime(c)) {
    auto lt = parse_lifetime(c);
    if (!lt) return propagate(lt);
    bound.kind = TypeParamBoundKind::Lifetime;
    bound.lifetime = std::move(*lt);
    bound.range = bound.lifetime.range;
    input = c;
    return bound;
  }
  // use<'a, T>
  if (peek_keyword(c, "use") && peek_punct(c.next(), "<")) {
    c = c.next().next();
    bound.kind = TypeParamBoundKind::PreciseCapture;
    while (!peek_punct(c, ">")) {
      CapturedParam p;
      if (peek_lifetime(c)) {
        auto lt = parse_lifetime(c);
        if (!lt) return propagate(lt);
        p.is_lifetime = true;
        p.lifetime = std::move(*lt);
        p.range = p.lifetime.range;
      } else {
        auto id = c.ident();
        if (!id) return unexpected(expected(c, "lifetime or type parameter"));
        auto ident = parse_ident_any(c);
        // Needs no test of its own, since the identifier was checked just above to give the
        // clearer message.
        p.ident = *ident;
        p.range = p.ident.range;
      }
      bound.capture.params.push_back(std::move(p));
      if (peek_punct(c, ">")) break;
      if (!eat_punct(c, ",")) return unexpected(expected(c, "`,` or `>`"));
    }
    c = c.next();
    bound.capture.range = range_between(start, c);
    bound.range = bound.capture.range;
    input = c;
    return bound;
  }
  bound.kind = TypeParamBoundKind::Trait;
  TraitBound& trait = bound.trait;
  Cursor after_group;
  bool paren = false;
  if (auto g = c.group(Delimiter::Parenthesis)) {
    paren = true;
    after_group = g->after;
    // Reading goes on inside the parentheses, whose end is the end of this cursor; `after_group`
    // keeps the way back out.
    c = g->inside;
  }
  // ~const Trait, const Trait, async Trait: the modifier stays in the tokens.
  if (peek_punct(c, "~")) c = c.next();
  eat_keyword(c, "const");
  eat_keyword(c, "async");
  if (eat_punct(c, "?")) trait.modifier = TraitBoundModifier::Maybe;
  if (peek_keyword(c, "for")) {
    auto lifetimes = parse_bound_lifetimes(c);
    if (!lifetimes) return propagate(lifetimes);
    trait.lifetimes = std::move(*lifetimes);
  }
  if (!(c.ident() || peek_punct(c, "::"))) return unexpected(expected(c, "trait bound or lifetime"));
  auto path = parse_path(c);
  if (!path) return propagate(path);
  trait.path = std::move(*path);
  if (paren) {
    // The parentheses hold one trait bound, so `(A + B)` stops at the `+` and is an error.
    if (!c.eof()) return unexpected(expected(c, "`)`"));
    // Must come before the range is taken, so that it covers the closing parenthesis.
    c = after_group;
    trait.paren = true;
  }
  trait.range = range_between(start, c);
  bound.range = trait.range;
  input = c;
  return bound;
}

}  // namespace quarvel::syntax
