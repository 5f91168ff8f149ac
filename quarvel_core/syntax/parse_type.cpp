// Paths, types, generic arguments and bounds.
#include "syntax/parse_support.h"
#include "syntax/parser.h"

namespace quarvel::syntax {

namespace {

using namespace detail;

enum class PathStyle { Type, Expr, Mod };

bool is_path_keyword(std::string_view s) { return s == "self" || s == "Self" || s == "super" || s == "crate"; }

ParseResult<Ident> parse_segment_ident(Cursor& c, PathStyle style) {
  auto id = c.ident();
  if (!id) return unexpected(expected(c, "identifier"));
  if (style != PathStyle::Mod && !id->raw && is_reserved(id->name) && !is_path_keyword(id->name))
    return unexpected(expected(c, "identifier"));
  return parse_ident_any(c);
}

// `(A, B) -> C` with the cursor on the group.
ParseResult<PathArguments> parse_paren_arguments(Cursor& c) {
  Cursor start = c;
  auto g = c.group(Delimiter::Parenthesis);
  PathArguments args;
  args.kind = PathArgumentsKind::Parenthesized;
  Cursor in = g->inside;
  while (!in.eof()) {
    auto t = parse_type(in);
    if (!t) return propagate(t);
    args.inputs.push_back(std::move(*t));
    if (in.eof()) break;
    if (!eat_punct(in, ",")) return unexpected(expected(in, "`,`"));
  }
  Cursor cur = g->after;
  if (peek_punct(cur, "->")) {
    cur = after_punct(cur, "->");
    auto out = parse_type_with(cur, false);
    if (!out) return propagate(out);
    args.output = std::move(*out);
  }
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
      if (turbofish || (style == PathStyle::Type && peek_punct(cur, "<") && !peek_punct(cur, "<="))) {
        Cursor at = turbofish ? after_punct(cur, "::") : cur;
        auto args = parse_angle_arguments(at, turbofish);
        if (!args) return propagate(args);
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
    cur = after_punct(cur, "::");
  }
  path.range = range_between(start, cur);
  c = cur;
  return path;
}

bool is_infer(const Cursor& c) {
  if (auto id = c.ident()) return !id->raw && id->name == "_";
  return peek_punct(c, "_");
}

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
  cur = cur.next();
  if (constraint) {
    arg.kind = GenericArgumentKind::Constraint;
    auto bounds = parse_bounds(cur, true);
    if (!bounds) return propagate(bounds);
    arg.bounds = std::move(*bounds);
  } else if (starts_const_argument(cur)) {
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

bool starts_bound(const Cursor& c) {
  if (peek_lifetime(c) || peek_punct(c, "::") || peek_punct(c, "?") || peek_punct(c, "~") ||
      peek_group(c, Delimiter::Parenthesis))
    return true;
  auto id = c.ident();
  return id && (id->raw || id->name != "where");
}

ParseResult<BareFnArg> parse_bare_fn_arg(Cursor& c) {
  Cursor start = c;
  BareFnArg arg;
  auto attrs = parse_outer_attributes(c);
  if (!attrs) return propagate(attrs);
  arg.attrs = std::move(*attrs);
  // `name: T` or `_: T`
  if (auto id = c.ident(); id && peek_punct(id->after, ":") && !peek_punct(id->after, "::")) {
    Cursor cur = c;
    auto name = parse_ident_any(cur);
    arg.name = *name;
    c = cur.next();
  } else if (peek_punct(c, "_") && peek_punct(c.next(), ":") && !peek_punct(c.next(), "::")) {
    c = c.next().next();
  }
  auto t = parse_type(c);
  if (!t) return propagate(t);
  arg.ty = std::move(*t);
  arg.range = range_between(start, c);
  return arg;
}

// for<'a> unsafe extern "C" fn(A, ...) -> R, from `start`.
ParseResult<Type> parse_bare_fn(Cursor& c, Cursor start, std::optional<BoundLifetimes> lifetimes) {
  Type ty;
  ty.kind = TypeKind::BareFn;
  // Emplaced rather than assigned: GCC 12 at -O3 takes the assignment for a
  // move into an engaged optional and warns of uninitialised members.
  if (lifetimes) ty.fn_lifetimes.emplace(std::move(*lifetimes));
  ty.is_unsafe = eat_keyword(c, "unsafe");
  if (eat_keyword(c, "extern")) {
    ty.has_extern = true;
    if (c.literal()) {
      auto abi = parse_lit(c);
      if (!abi) return propagate(abi);
      ty.abi = std::move(*abi);
    }
  }
  if (!eat_keyword(c, "fn")) return unexpected(expected(c, "`fn`"));
  auto g = c.group(Delimiter::Parenthesis);
  if (!g) return unexpected(expected(c, "`(`"));
  Cursor in = g->inside;
  while (!in.eof()) {
    // `...` or `name: ...` ends the list.
    Cursor probe = in;
    if (auto id = probe.ident(); id && peek_punct(id->after, ":") && peek_punct(id->after.next(), "..."))
      probe = id->after.next();
    if (peek_punct(probe, "...")) {
      ty.variadic = true;
      in = after_punct(probe, "...");
      eat_punct(in, ",");
      if (!in.eof()) return unexpected(expected(in, "`)`"));
      break;
    }
    auto arg = parse_bare_fn_arg(in);
    if (!arg) return propagate(arg);
    ty.inputs.push_back(std::move(*arg));
    if (in.eof()) break;
    if (!eat_punct(in, ",")) return unexpected(expected(in, "`,`"));
  }
  c = g->after;
  if (peek_punct(c, "->")) {
    c = after_punct(c, "->");
    auto out = parse_type_with(c, false);
    if (!out) return propagate(out);
    ty.output = std::move(*out);
  }
  ty.range = range_between(start, c);
  return ty;
}

// `(`...`)`: unit, paren or tuple.
ParseResult<Type> parse_paren_type(Cursor& c) {
  Cursor start = c;
  auto g = c.group(Delimiter::Parenthesis);
  Type ty;
  ty.kind = TypeKind::Tuple;
  Cursor in = g->inside;
  bool trailing_comma = false;
  while (!in.eof()) {
    auto t = parse_type(in);
    if (!t) return propagate(t);
    ty.elems.push_back(std::move(*t));
    trailing_comma = false;
    if (in.eof()) break;
    if (!eat_punct(in, ",")) return unexpected(expected(in, "`,`"));
    trailing_comma = true;
  }
  if (ty.elems.size() == 1 && !trailing_comma) {
    ty.kind = TypeKind::Paren;
    ty.elem = std::move(ty.elems[0]);
    ty.elems.clear();
  }
  c = g->after;
  ty.range = range_between(start, c);
  return ty;
}

ParseResult<Type> parse_bracket_type(Cursor& c) {
  Cursor start = c;
  auto g = c.group(Delimiter::Bracket);
  Cursor in = g->inside;
  auto elem = parse_type(in);
  if (!elem) return propagate(elem);
  Type ty;
  ty.elem = std::move(*elem);
  if (in.eof()) {
    ty.kind = TypeKind::Slice;
  } else {
    if (!eat_punct(in, ";")) return unexpected(expected(in, "`;` or `]`"));
    auto len = parse_expr(in);
    if (!len) return propagate(len);
    if (!in.eof()) return unexpected(expected(in, "`]`"));
    ty.kind = TypeKind::Array;
    ty.len = std::move(*len);
  }
  c = g->after;
  ty.range = range_between(start, c);
  return ty;
}

// A type written as a path: `a::B<T>`, `m!(..)`, or a bare trait object
// `A + B` where a `+` may follow.
ParseResult<Type> parse_path_type(Cursor& c, bool allow_plus) {
  Cursor start = c;
  Type ty;
  ty.kind = TypeKind::Path;
  if (peek_punct(c, "<")) {
    QSelf qself;
    auto path = parse_qualified_path(c, qself, false);
    if (!path) return propagate(path);
    ty.qself = std::move(qself);
    ty.path = std::move(*path);
    ty.range = range_between(start, c);
    return ty;
  }
  auto path = parse_path(c);
  if (!path) return propagate(path);
  if (peek_punct(c, "!") && !peek_punct(c, "!=")) {
    Cursor bang = c.next();
    for (Delimiter d : {Delimiter::Parenthesis, Delimiter::Bracket, Delimiter::Brace}) {
      if (auto g = bang.group(d)) {
        ty.kind = TypeKind::Macro;
        Macro mac;
        mac.path = std::move(*path);
        mac.delimiter = d;
        mac.tokens = g->inside.rest();
        c = g->after;
        mac.range = range_between(start, c);
        ty.range = mac.range;
        ty.mac = std::move(mac);
        return ty;
      }
    }
    return unexpected(expected(bang, "`(`, `[` or `{`"));
  }
  ty.path = std::move(*path);
  ty.range = range_between(start, c);
  if (allow_plus && peek_punct(c, "+")) {
    // `Trait + Send` without `dyn`.
    TypeParamBound first;
    first.kind = TypeParamBoundKind::Trait;
    first.trait.path = ty.path;
    first.trait.range = ty.range;
    first.range = ty.range;
    Cursor cur = after_punct(c, "+");
    Type obj;
    obj.kind = TypeKind::TraitObject;
    obj.bounds.push_back(std::move(first));
    if (starts_bound(cur)) {
      auto rest = parse_bounds(cur, true);
      if (!rest) return propagate(rest);
      for (auto& b : *rest) obj.bounds.push_back(std::move(b));
    }
    c = cur;
    obj.range = range_between(start, c);
    return obj;
  }
  return ty;
}

}  // namespace

namespace detail {

ParseResult<Path> parse_expr_path(Cursor& c) { return parse_path_styled(c, PathStyle::Expr); }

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
  c = c.next();  // >
  args.range = range_between(start, c);
  return args;
}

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
    qself.position = static_cast<uint32_t>(path.segments.size());
  }
  if (!eat_punct(cur, ">")) return unexpected(expected(cur, "`>`"));
  qself.range = range_between(start, cur);
  if (!peek_punct(cur, "::")) return unexpected(expected(cur, "`::`"));
  cur = after_punct(cur, "::");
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

ParseResult<std::vector<TypeParamBound>> parse_bounds(Cursor& c, bool allow_plus) {
  std::vector<TypeParamBound> bounds;
  Cursor cur = c;
  while (true) {
    auto b = parse_type_param_bound(cur);
    if (!b) return propagate(b);
    bounds.push_back(std::move(*b));
    if (!allow_plus || !peek_punct(cur, "+")) break;
    cur = after_punct(cur, "+");
    if (!starts_bound(cur)) break;
  }
  c = cur;
  return bounds;
}

namespace {

// A type that does not start with `&` or `*` (parse_type_with reads those).
ParseResult<Type> parse_type_base(Cursor& c, bool allow_plus) {
  Cursor start = skip_closes(c);
  Cursor cur = start;
  // An invisible group, as a declarative macro's `$ty` leaves it.
  if (auto g = cur.group(Delimiter::None)) {
    auto inner = parse_all<Type>(g->inside, parse_type);
    if (!inner) return inner;
    Type ty;
    ty.kind = TypeKind::Group;
    ty.elem = std::move(*inner);
    c = g->after;
    ty.range = range_of_group(start, c);
    return ty;
  }
  if (peek_group(cur, Delimiter::Parenthesis)) {
    auto t = parse_paren_type(cur);
    if (t) c = cur;
    return t;
  }
  if (peek_group(cur, Delimiter::Bracket)) {
    auto t = parse_bracket_type(cur);
    if (t) c = cur;
    return t;
  }
  // Paths first: they are most types.
  auto id = cur.ident();
  std::string_view word = id && !id->raw ? id->name : std::string_view();
  if ((id && word != "_" && (id->raw || !is_reserved(word) || is_path_keyword(word))) || peek_punct(cur, "<") ||
      peek_punct(cur, "::")) {
    auto t = parse_path_type(cur, allow_plus);
    if (t) c = cur;
    return t;
  }
  Type ty;
  if (peek_punct(cur, "!") && !peek_punct(cur, "!=")) {
    c = cur.next();
    ty.kind = TypeKind::Never;
    ty.range = range_between(start, c);
    return ty;
  }
  if (is_infer(cur)) {
    c = cur.next();
    ty.kind = TypeKind::Infer;
    ty.range = range_between(start, c);
    return ty;
  }
  if (word == "impl" || word == "dyn") {
    ty.kind = word == "impl" ? TypeKind::ImplTrait : TypeKind::TraitObject;
    ty.dyn = word == "dyn";
    cur = cur.next();
    auto bounds = parse_bounds(cur, allow_plus);
    if (!bounds) return propagate(bounds);
    ty.bounds = std::move(*bounds);
    c = cur;
    ty.range = range_between(start, c);
    return ty;
  }
  if (word == "fn" || word == "unsafe" || word == "extern") {
    auto t = parse_bare_fn(cur, start, std::nullopt);
    if (t) c = cur;
    return t;
  }
  if (word == "for") {
    Cursor probe = cur;
    auto lifetimes = parse_bound_lifetimes(probe);
    if (!lifetimes) return propagate(lifetimes);
    if (peek_keyword(probe, "fn") || peek_keyword(probe, "unsafe") || peek_keyword(probe, "extern")) {
      auto t = parse_bare_fn(probe, start, std::move(*lifetimes));
      if (t) c = probe;
      return t;
    }
    // `for<'a> Trait<'a> + Send` without `dyn`.
    auto bounds = parse_bounds(cur, allow_plus);
    if (!bounds) return propagate(bounds);
    ty.kind = TypeKind::TraitObject;
    ty.bounds = std::move(*bounds);
    c = cur;
    ty.range = range_between(start, c);
    return ty;
  }
  return unexpected(expected(cur, "type"));
}

}  // namespace

namespace {

// The layers of a run of references and pointers: `&'a mut *const &`.
// `&&T` is two references, the second `&` read by the next turn; an
// invisible group ends the run (it is the type under it).
ParseResult<std::vector<PointerLayer>> parse_pointer_layers(Cursor& cur) {
  std::vector<PointerLayer> layers;
  while (!skip_closes(cur).group(Delimiter::None)) {
    PointerLayer layer;
    if (eat_punct(cur, "&")) {
      if (peek_lifetime(cur)) {
        auto lt = parse_lifetime(cur);
        if (!lt) return propagate(lt);
        layer.lifetime = std::move(*lt);
      }
      layer.mutability = eat_keyword(cur, "mut");
    } else if (eat_punct(cur, "*")) {
      layer.is_reference = false;
      if (eat_keyword(cur, "mut")) layer.mutability = true;
      else if (!eat_keyword(cur, "const")) return unexpected(expected(cur, "`mut` or `const`"));
    } else {
      break;
    }
    layers.push_back(std::move(layer));
  }
  return layers;
}

// Puts the run over `ty`, the type under it, in place.
void wrap_in_pointers(Type& ty, std::vector<PointerLayer> layers, const Cursor& start, const Cursor& end) {
  Type run;
  const PointerLayer& outer = layers.front();
  run.kind = outer.is_reference ? TypeKind::Reference : TypeKind::Ptr;
  run.lifetime = outer.lifetime;
  run.mutability = outer.mutability;
  run.layers = std::move(layers);
  run.elem = std::move(ty);
  run.range = range_between(start, end);
  ty = std::move(run);
}

// `&'a mut *const &T`: the run is read in a loop and the type under it by
// parse_type_base from this same call, so that the run costs one call, not
// one per layer, and is kept in one node. The large temporaries live in
// the helpers, off the path of the recursion.
ParseResult<Type> parse_pointer_type(Cursor& c) {
  Cursor start = skip_closes(c);
  Cursor cur = start;
  auto layers = parse_pointer_layers(cur);
  if (!layers) return propagate(layers);
  ParseResult<Type> ty = parse_type_base(cur, false);
  if (!ty) return ty;
  wrap_in_pointers(*ty, std::move(*layers), start, cur);
  c = cur;
  return ty;
}

}  // namespace

// Every type is parsed through here; the frame is kept small, as it is on
// the path of every nested type.
ParseResult<Type> parse_type_with(Cursor& c, bool allow_plus) {
  const Cursor at = skip_closes(c);
  const bool pointer = !at.group(Delimiter::None) && (peek_punct(at, "&") || peek_punct(at, "*"));
  if (pointer) return parse_pointer_type(c);
  return parse_type_base(c, allow_plus);
}

}  // namespace detail

ParseResult<Path> parse_path(Cursor& input) { return parse_path_styled(input, PathStyle::Type); }

ParseResult<Path> parse_mod_style_path(Cursor& input) { return parse_path_styled(input, PathStyle::Mod); }

ParseResult<Type> parse_type(Cursor& input) { return parse_type_with(input, true); }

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
    if (!c.eof()) return unexpected(expected(c, "`)`"));
    c = after_group;
    trait.paren = true;
  }
  trait.range = range_between(start, c);
  bound.range = trait.range;
  input = c;
  return bound;
}

}  // namespace quarvel::syntax
