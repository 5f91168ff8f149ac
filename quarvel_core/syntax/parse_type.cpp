// Types: references, pointers, tuples, arrays and slices, bare functions,
// trait objects, and types written as paths (the paths themselves are read
// in parse_path.cpp).
#include "syntax/parse_support.h"
#include "syntax/parser.h"

namespace quarvel::syntax {

namespace {

using namespace detail;

bool is_infer(const Cursor& c) {
  if (auto id = c.ident()) return !id->raw && id->name == "_";
  return peek_punct(c, "_");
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
  // move into an engaged optional and warns of uninitialised members. Built
  // without exceptions it warns of the emplace as well (the empty optional
  // of a new node is reset first), so the warning is off for this line.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  if (lifetimes) ty.fn_lifetimes.emplace(std::move(*lifetimes));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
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
  if (auto out = parse_return_type(c, ty.output); !out) return propagate(out);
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
      if (eat_keyword(cur, "mut"))
        layer.mutability = true;
      else if (!eat_keyword(cur, "const"))
        return unexpected(expected(cur, "`mut` or `const`"));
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

ParseResult<bool> parse_return_type(Cursor& c, Box<Type>& output) {
  if (!peek_punct(c, "->")) return false;
  c = after_punct(c, "->");
  auto out = parse_type_with(c, false);
  if (!out) return propagate(out);
  output = std::move(*out);
  return true;
}

}  // namespace detail

ParseResult<Type> parse_type(Cursor& input) { return parse_type_with(input, true); }

}  // namespace quarvel::syntax
