/*
 * Checks the parser end to end: source text is lexed into a token buffer, a parse function turns
 * the buffer into a node, and the test compares the node with what the case expects. Two views of
 * a node are used: the overloaded dump functions, which call one another to show how it was taken
 * apart, and to_text, which is held against the printed input to show that its tokens were
 * covered. Nodes point into their buffer, so each test keeps the buffer in a local that outlives
 * the node. Further tests cover error messages and their positions, the nesting limit, splitting
 * generics for an impl and nodes that own their text. Most tests are tables run by a loop, where
 * an ASSERT ends the whole test at the first bad row and an EXPECT lets the other rows run.
 */
#include "syntax/parser.h"

#include <gtest/gtest.h>

#include "base/utf8.h"
#include "syntax/generics.h"
#include "syntax/lexer.h"
#include "syntax/literal.h"
#include "syntax/node_text.h"
#include "syntax/parse_str.h"
#include "syntax/path_to_string.h"
#include "syntax/printer.h"
#include "test_support/cases.h"

namespace quarvel::syntax {
namespace {

// A lexer failure is recorded as a non-fatal failure and an empty buffer is returned, so the
// caller goes on and usually fails again at its own ASSERT. Reading tokens.error() in the message
// is fine on success, since gtest evaluates the streamed operands when the check fails.
TokenBuffer lexed(std::string_view source) {
  auto tokens = lex(source);
  EXPECT_TRUE(tokens) << source << ": " << tokens.error().message;
  return tokens ? std::move(*tokens) : TokenBuffer();
}

// ------------------------------------------------------------ dumps
// Structural renderings, so a test sees how a node was taken apart and not
// only that its tokens were covered.

std::string dump(const Type& t);
// Declared ahead because the renderers form a ring: a type holds path arguments, and these hold
// types, expressions and bounds again.
std::string dump(const Expr& e);
std::string dump(const TypeParamBound& b);

// The separator goes between items, so an empty list gives an empty string and a caller that wants
// brackets adds them itself. `f` may be a lambda or a plain function such as `lifetime`; `dump` is
// overloaded and cannot be deduced by name, which is why callers wrap it in a lambda.
template <typename T, typename F>
std::string joined(const std::vector<T>& items, std::string_view sep, F&& f) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) s += sep;
    s += f(items[i]);
  }
  return s;
}

// The name is stored without its apostrophe, so it is put back here: `a` prints as `'a`.
std::string lifetime(const Lifetime& lt) { return "'" + std::string(lt.name()); }

// A segment without arguments adds nothing, so `Vec` prints as the bare name, while `Fn(u8, &str)
// -> bool` gives `(u8,&str)->bool` after it.
std::string dump(const PathArguments& args) {
  switch (args.kind) {
    case PathArgumentsKind::None: return "";
    case PathArgumentsKind::Parenthesized:
      return "(" + joined(args.inputs, ",", [](const Type& t) { return dump(t); }) + ")" +
             (args.output ? "->" + dump(*args.output) : "");
    case PathArgumentsKind::AngleBracketed: break;
  }
  // The turbofish is kept in the text, so `Vec::<u8>` and `Vec<u8>` dump differently although they
  // hold the same arguments.
  return std::string(args.turbofish ? "::" : "") + "<" +
         joined(args.args, ",",
                [](const GenericArgument& a) -> std::string {
                  // Built before the switch because three kinds start with it: for `Assoc<'b> = T`
                  // it becomes `Assoc<'b>` and the case below adds `=T`. The lifetime, type and
                  // plain const kinds ignore it.
                  std::string name(a.ident.name());
                  if (a.ident_arguments) name += dump(*a.ident_arguments);
                  switch (a.kind) {
                    case GenericArgumentKind::Lifetime: return lifetime(a.lifetime);
                    case GenericArgumentKind::Type: return dump(*a.type);
                    // The word `const` shows which way an argument was read: `3` gives `const
                    // lit(3)` and `{ N }` gives `const block`, while a lone `T` prints as a type.
                    case GenericArgumentKind::Const: return "const " + dump(*a.expr);
                    case GenericArgumentKind::AssocType: return name + "=" + dump(*a.type);
                    case GenericArgumentKind::AssocConst: return name + "=const " + dump(*a.expr);
                    case GenericArgumentKind::Constraint:
                      return name + ":" + joined(a.bounds, "+", [](const TypeParamBound& b) { return dump(b); });
                  }
                  // Reached when the kind matches no case; without it the lambda could run off its
                  // end with no value to return.
                  return "?";
                }) +
         ">";
}

// Arguments are printed with the segment they belong to, so in `a::Tr<u8>::X` a reader can see
// that `<u8>` sits on `Tr` and not on the path as a whole.
std::string dump(const Path& p) {
  return std::string(p.leading_colon ? "::" : "") +
         joined(p.segments, "::", [](const PathSegment& s) { return std::string(s.ident.name()) + dump(s.arguments); });
}

std::string dump(const TypeParamBound& b) {
  switch (b.kind) {
    case TypeParamBoundKind::Lifetime: return lifetime(b.lifetime);
    case TypeParamBoundKind::PreciseCapture:
      return "use<" +
             joined(b.capture.params, ",",
                    [](const CapturedParam& p) {
                      // One capture list mixes both sorts, and the flag says which member holds
                      // the name: `use<'x, I>` gives `'x` from the lifetime and `I` from the
                      // identifier.
                      return p.is_lifetime ? lifetime(p.lifetime) : std::string(p.ident.name());
                    }) +
             ">";
    // The pieces follow the order parenthesis, `?`, `for<..>`, path. So `(Tr)` keeps its
    // parentheses, `?Sized` its mark, and `for<'a> Fn(&'a u8)` prints as `for<'a>Fn(&'a u8)` with
    // no space after the `>`.
    case TypeParamBoundKind::Trait: {
      std::string s = b.trait.paren ? "(" : "";
      if (b.trait.modifier == TraitBoundModifier::Maybe) s += "?";
      if (b.trait.lifetimes) s += "for<" + joined(b.trait.lifetimes->lifetimes, ",", lifetime) + ">";
      s += dump(b.trait.path);
      return s + (b.trait.paren ? ")" : "");
    }
    case TypeParamBoundKind::Verbatim: break;
  }
  return "verbatim";
}

// Kinds that look alike in source get different words here: `(u8)` is `paren(u8)`, `(u8,)` is
// `tuple(u8)`, and an invisible group around `u8` is `group(u8)`. A mix-up between them would not
// show in the token text alone.
std::string dump(const Type& t) {
  // A lambda and not a value, so that the bounds are rendered just for the two kinds that print
  // them.
  auto bounds = [&] { return joined(t.bounds, "+", [](const TypeParamBound& b) { return dump(b); }); };
  switch (t.kind) {
    case TypeKind::Array: return "[" + dump(*t.elem) + ";" + dump(*t.len) + "]";
    case TypeKind::Slice: return "[" + dump(*t.elem) + "]";
    case TypeKind::BareFn: {
      std::string s;
      if (t.fn_lifetimes) s += "for<" + joined(t.fn_lifetimes->lifetimes, ",", lifetime) + ">";
      if (t.is_unsafe) s += "unsafe ";
      // The ABI is shown by its decoded value, without quotes: `extern "C" fn()` gives `extern(C)
      // fn()`. A lone `extern` has no ABI and prints as `extern fn()`, which keeps the two apart.
      if (t.has_extern) s += "extern" + (t.abi ? "(" + t.abi->value + ")" : std::string()) + " ";
      s += "fn(" + joined(t.inputs, ",", [](const BareFnArg& a) {
             // An argument without a name prints its type alone. In lexed text `_` arrives as an
             // identifier, so `_: u8` goes through the named branch of parse_bare_fn_arg and
             // prints as `_:u8`.
             return (a.name ? std::string(a.name->name()) + ":" : std::string()) + dump(*a.ty);
           });
      // The `...` is a flag and not an entry of `inputs`, so its comma is added by hand when
      // arguments stand before it: `fn(u8, ...)` gives `fn(u8,...)`, `fn(...)` gives `fn(...)`.
      if (t.variadic) s += t.inputs.empty() ? "..." : ",...";
      s += ")";
      if (t.output) s += "->" + dump(*t.output);
      return s;
    }
    case TypeKind::Group: return "group(" + dump(*t.elem) + ")";
    case TypeKind::ImplTrait: return "impl " + bounds();
    // `dyn Tr + Send` and `Tr + Send` are the same kind of node; the `dyn` flag alone tells them
    // apart, hence the word `bare` for the second.
    case TypeKind::TraitObject: return (t.dyn ? "dyn " : "bare ") + bounds();
    case TypeKind::Infer: return "_";
    case TypeKind::Never: return "!";
    // The macro's contents stay raw tokens and print as text. The parentheses here are fixed, so
    // `m![x]` and `m!(x)` dump alike.
    case TypeKind::Macro: return "macro " + dump(t.mac->path) + "!(" + to_text(t.mac->tokens) + ")";
    case TypeKind::Paren: return "paren(" + dump(*t.elem) + ")";
    case TypeKind::Path:
      // The number after `@` is how many leading segments of the path belong to the trait. `<T as
      // a::Tr<u8>>::X::Y` is one path of four segments with position 2, for `a` and `Tr<u8>`;
      // `<T>::X` names no trait and has position 0.
      if (t.qself) return "<" + dump(*t.qself->ty) + " as@" + std::to_string(t.qself->position) + ">" + dump(t.path);
      return dump(t.path);
    case TypeKind::Ptr:
    // A run of `&` and `*` is one node: its kind is that of the outermost layer, and `elem` is the
    // type under all the layers. Both kinds therefore share this case and go by each layer's own
    // flag, as `&'a *const u8` mixes the two.
    case TypeKind::Reference: {
      // The layers of the run, outermost first, as nested types print.
      std::string s;
      for (const PointerLayer& layer : t.layers) {
        // Pointer layers carry no lifetime and need `const` or `mut` spelled out, so they are
        // finished here and skip the reference text below.
        if (!layer.is_reference) {
          s += layer.mutability ? "*mut " : "*const ";
          continue;
        }
        s +=
            "&" + (layer.lifetime ? lifetime(*layer.lifetime) + " " : std::string()) + (layer.mutability ? "mut " : "");
      }
      return s + dump(*t.elem);
    }
    case TypeKind::Tuple: return "tuple(" + joined(t.elems, ",", [](const Type& e) { return dump(e); }) + ")";
    case TypeKind::Verbatim: break;
  }
  return "verbatim";
}

// kind, operator and operands: `binary+(path(a),lit(1))`. A chain kept in
// one node prints as the nested nodes it stands for: `a + b - c` as
// `binary-(binary+(a,b),c)`, `&!x` as `reference(unary!(x))`, `x.f()?` as
// `try(method_callf(x))`.
std::string dump(const Expr& e) {
  // For a chain, `ops` holds one entry fewer than `operands`. With two operands the chain is a
  // single operation, and the general code at the end prints it from `op`.
  if (e.kind == ExprKind::Binary && e.operands.size() > 2) {
    std::string s = dump(e.operands[0]);
    // Each turn wraps the text so far as the left operand. For `a + b - c` the first turn gives
    // `binary+(path(a),path(b))`, the second puts that inside `binary-(..,path(c))`, which is the
    // left-to-right grouping.
    for (size_t i = 0; i < e.ops.size(); ++i)
      s = "binary" + std::string(e.ops[i]) + "(" + s + "," + dump(e.operands[i + 1]) + ")";
    return s;
  }
  // Prefix runs are handled before the postfix chains below, because both use `links` but in
  // opposite orders: here the outermost operator comes first.
  if (!e.links.empty() && (e.kind == ExprKind::Unary || e.kind == ExprKind::Reference || e.kind == ExprKind::RawAddr)) {
    std::string s = dump(e.operands[0]);
    // Walks from the innermost link outwards. The test reads `i` before lowering it, so the
    // unsigned index goes from size - 1 down to 0 and stops without wrapping. For `&!x` link 1
    // gives `unary!(path(x))` and link 0 then wraps it as `reference(..)`.
    for (size_t i = e.links.size(); i-- > 0;) {
      const ExprLink& l = e.links[i];
      // The operator is printed for unary links only, as `*`, `!` and `-` share one kind. A
      // reference's `mut` is left out: `&mut x` and `&x` dump alike.
      s = expr_kind_name(l.kind) + std::string(l.kind == ExprKind::Unary ? l.op : "") + "(" + s + ")";
    }
    return s;
  }
  // Postfix links run from the innermost outwards, the order in which they are written. The first
  // operand is the base and the rest are the arguments of all links in one flat list, so `next`
  // must move on across links. For `f(a, b)(c)` the operands are f, a, b, c and the links take 2
  // and 1: the first uses operands 1 and 2, the second operand 3.
  if (!e.links.empty()) {
    std::string s = dump(e.operands[0]);
    size_t next = 1;
    for (const ExprLink& l : e.links) {
      // The name or operator of the link follows its kind without a space, so `.g` prints as
      // `fieldg(..)` and a call to `.f` as `method_callf(..)`.
      s = expr_kind_name(l.kind) + std::string(l.op) + "(" + s;
      for (uint32_t a = 0; a < l.args; ++a) s += "," + dump(e.operands[next++]);
      s += ")";
    }
    return s;
  }
  std::string s = expr_kind_name(e.kind);
  s += e.op;
  // Literals print as their source text, which keeps the sign: `-1` gives `lit(-1)`, clearly apart
  // from the `unary-(..)` of `-a`.
  if (e.kind == ExprKind::Lit) return s + "(" + to_text(e) + ")";
  if (e.kind == ExprKind::Path) return s + "(" + dump(*e.path) + ")";
  // The target type is held beside the operands, so the general form below would lose it.
  if (e.kind == ExprKind::Cast) return s + "(" + dump(e.operands[0]) + " as " + dump(*e.ty) + ")";
  // A node without operands is its kind alone. That is why `{ 1 + 2 }` shows up as just `block` in
  // the tables; its contents are checked through to_text instead.
  if (e.operands.empty()) return s;
  return s + "(" + joined(e.operands, ",", [](const Expr& x) { return dump(x); }) + ")";
}

// Each name but the inherited one ends in a space, so callers can put it straight before what
// follows. The path of `pub(in path)` is not included, and the field renderer adds it.
const char* vis_name(const Visibility& v) {
  switch (v.kind) {
    case VisibilityKind::Inherited: return "";
    case VisibilityKind::Public: return "pub ";
    case VisibilityKind::Crate: return "pub(crate) ";
    case VisibilityKind::Super: return "pub(super) ";
    case VisibilityKind::Self: return "pub(self) ";
    case VisibilityKind::Restricted: return "pub(in) ";
  }
  return "?";
}

// Fields are joined by `; ` since `,` already separates the elements inside a type: `(pub (u8,
// u8), u8)` reads as `(pub tuple(u8,u8); u8)`. Both field styles share one lambda, and an unnamed
// field simply has no identifier to print.
std::string dump(const FieldList& list) {
  auto field = [](const Field& f) {
    std::string s = joined(f.attrs, "", [](const Attribute& a) { return to_text(a) + " "; });
    s += vis_name(f.vis);
    if (f.vis.kind == VisibilityKind::Restricted) s += dump(f.vis.path) + " ";
    if (f.ident) s += std::string(f.ident->name()) + ": ";
    return s + dump(f.ty);
  };
  switch (list.style) {
    case FieldsStyle::Named: return "{" + joined(list.fields, "; ", field) + "}";
    case FieldsStyle::Unnamed: return "(" + joined(list.fields, "; ", field) + ")";
    case FieldsStyle::Unit: break;
  }
  return "unit";
}

std::string bounds_dump(const std::vector<TypeParamBound>& bounds) {
  return joined(bounds, "+", [](const TypeParamBound& b) { return dump(b); });
}

// The parameter holds a member for each kind, and the switch reads the one that `kind` names.
// Bounds and defaults appear when written, so `'b: 'a` gives `'b:'a` and `const N: usize = 3`
// gives `const N:usize=lit(3)`.
std::string dump(const GenericParam& p) {
  switch (p.kind) {
    case GenericParamKind::Lifetime:
      return lifetime(p.lifetime.lifetime) +
             (p.lifetime.bounds.empty() ? "" : ":" + joined(p.lifetime.bounds, "+", lifetime));
    case GenericParamKind::Type:
      return std::string(p.type.ident.name()) + (p.type.bounds.empty() ? "" : ":" + bounds_dump(p.type.bounds)) +
             (p.type.default_type ? "=" + dump(*p.type.default_type) : "");
    case GenericParamKind::Const:
      return "const " + std::string(p.konst.ident.name()) + ":" + dump(*p.konst.ty) +
             (p.konst.default_value ? "=" + dump(*p.konst.default_value) : "");
  }
  return "?";
}

// Lifetime bounds are a list of lifetimes and go through `lifetime`; a type's bounds are full
// bounds and go through bounds_dump. A `for<'c>` prefix belongs to the predicate here and not to
// one of its bounds.
std::string dump(const WherePredicate& p) {
  if (p.kind == WherePredicateKind::Lifetime)
    return lifetime(p.lifetime.lifetime) + ":" + joined(p.lifetime.bounds, "+", lifetime);
  std::string s = p.type.lifetimes ? "for<" + joined(p.type.lifetimes->lifetimes, ",", lifetime) + ">" : "";
  return s + dump(*p.type.bounded_ty) + ":" + bounds_dump(p.type.bounds);
}

// The where clause prints before the body whatever the source order. A tuple struct writes it
// after its fields, so `struct H<F>(F) where F: Copy;` dumps as `struct H <F> where F:Copy (F)`.
std::string dump(const DeriveInput& item) {
  std::string s = joined(item.attrs, "", [](const Attribute& a) { return to_text(a) + " "; });
  s += vis_name(item.vis);
  s += std::string(item.keyword.name()) + " " + std::string(item.ident.name());
  // Goes by the parameters and not by the brackets, so an item with an empty `<>` dumps like one
  // with none.
  if (!item.generics.params.empty())
    s += " <" + joined(item.generics.params, ", ", [](const GenericParam& p) { return dump(p); }) + ">";
  if (item.generics.where_clause)
    s += " where " +
         joined(item.generics.where_clause->predicates, ", ", [](const WherePredicate& p) { return dump(p); });
  // Variants are separated by ` | `, and an enum with none gives `{}`. Structs and unions both
  // take the other branch, and the keyword printed earlier tells them apart.
  if (item.body.kind == BodyKind::Enum) {
    s += " {" +
         joined(item.body.variants, " | ",
                [](const Variant& v) {
                  std::string out = joined(v.attrs, "", [](const Attribute& a) { return to_text(a) + " "; });
                  out += std::string(v.ident.name());
                  // A unit variant prints its name alone, whereas a unit struct does show the word
                  // `unit`.
                  if (v.fields.style != FieldsStyle::Unit) out += dump(v.fields);
                  if (v.discriminant) out += " = " + dump(*v.discriminant);
                  return out;
                }) +
         "}";
  } else {
    s += " " + dump(item.body.fields);
  }
  return s;
}

// ------------------------------------------------------------ items

TEST(Parser, DeriveInputsAreTakenApartAndRenderAsWritten) {
  struct Case {
    const char* source;
    const char* dump;
  };
  // Rows cover the field styles, visibilities, parameters with bounds and defaults, and items with
  // empty bodies. Trailing commas leave no trace in the dump, a doc comment arrives as a `#[doc =
  // ..]` attribute, and `r#type` shows its name without the prefix.
  const Case cases[] = {
      {"struct Unit;", "struct Unit unit"},
      {"struct Empty {}", "struct Empty {}"},
      {"struct T();", "struct T ()"},
      {"pub struct Opts { #[quarvel(default)] verbose: bool, pub(crate) name: String, }",
       "pub struct Opts {#[quarvel(default)] verbose: bool; pub(crate) name: String}"},
      {"#[derive(FromMeta)] #[quarvel(rename_all = \"snake_case\")] pub(super) struct S(pub u8, pub(self) i32);",
       "#[derive(FromMeta)] #[quarvel(rename_all = \"snake_case\")] pub(super) struct S (pub u8; pub(self) i32)"},
      {"struct P(pub (u8, u8), pub(in crate::a) u8);", "struct P (pub tuple(u8,u8); pub(in) crate::a u8)"},
      {"struct G<'a, 'b: 'a, T: ?Sized + Clone + 'a = String, const N: usize = 3> where T: Default, 'b: 'a "
       "{ a: &'a T }",
       "struct G <'a, 'b:'a, T:?Sized+Clone+'a=String, const N:usize=lit(3)> where T:Default, 'b:'a {a: &'a T}"},
      {"struct H<F: for<'a> Fn(&'a u8) -> &'a u8, I: Iterator<Item = u8> + use<'x, I>>(F, I) where for<'c> F: Copy;",
       "struct H <F:for<'a>Fn(&'a u8)->&'a u8, I:Iterator<Item=u8>+use<'x,I>> where for<'c>F:Copy (F; I)"},
      {"struct C<const N: usize = { 1 + 2 }, const M: i32 = -1, const K: u8 = L>;",
       "struct C <const N:usize=block, const M:i32=lit(-1), const K:u8=path(L)> unit"},
      {"enum E<T> where T: Clone { A, #[x] B(T, u8), C { a: T }, D = 1 << 2, }",
       "enum E <T> where T:Clone {A | #[x] B(T; u8) | C{a: T} | D = binary<<(lit(1),lit(2))}"},
      {"enum Never {}", "enum Never {}"},
      {"union U { a: u32, b: f32 }", "union U {a: u32; b: f32}"},
      {"/// Docs.\nstruct D { r#type: u8 }", "#[doc = \" Docs.\"] struct D {type: u8}"},
  };
  for (const Case& c : cases) {
    // Must stay in scope for the whole turn: the item points into this buffer, and both checks
    // below read its text through the node.
    TokenBuffer tokens = lexed(c.source);
    auto item = parse_derive_input(Cursor(tokens));
    ASSERT_TRUE(item) << c.source << ": " << item.error().message;
    EXPECT_EQ(dump(*item), c.dump) << c.source;
    // The dump leaves out such things as commas and the contents of blocks, so it cannot show a
    // lost token. Rendering the node and comparing it with the whole input does.
    EXPECT_EQ(to_text(*item), print_tokens(tokens)) << c.source;
  }
}

TEST(Parser, NodeSpansRunFromFirstToLastToken) {
  TokenBuffer tokens = lexed("struct S {\n  a: Vec<(u8, u16)>,\n  #[x] b: [u8; 4],\n}");
  auto item = parse_derive_input(Cursor(tokens));
  ASSERT_TRUE(item);
  // A span that has no source position, such as that of an empty range, gives no info and is
  // written as `call site`.
  auto at = [&](SpanId span) {
    const SpanInfo* info = tokens.position(span);
    return info ? std::to_string(info->start.line) + ":" + std::to_string(info->start.column) : "call site";
  };
  const auto& fields = item->body.fields.fields;
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(at(fields[0].span_start()), "2:3");    // a
  // In `  a: Vec<(u8, u16)>,` the `<` is at column 9 and the inner group fills 10 to 18, so the
  // `>` is at 19. The comma at column 20 is not part of the field.
  EXPECT_EQ(at(fields[0].span_end()), "2:19");     // the last `>`
  // Attributes belong to their field, so it starts at the `#` in column 3 and not at the name `b`
  // in column 8.
  EXPECT_EQ(at(fields[1].span_start()), "3:3");    // #
  EXPECT_EQ(at(fields[1].ty.span_end()), "3:17");  // `]` closes the trailing group
  EXPECT_EQ(at(item->body.span_end()), "4:1");
  EXPECT_EQ(at(item->generics.span_start()), "call site");  // no generics written
}

// ------------------------------------------------------------ types

TEST(Parser, Types) {
  struct Case {
    const char* source;
    const char* dump;
  };
  // Pairs of near neighbours pin the choices of the type parser: `(u8,)` against `(u8)`, where the
  // trailing comma decides, and `dyn Tr` against `Tr + Send`, which starts as a path and becomes a
  // trait object when parse_path_type meets the `+`. `<T>::X`, `<T as Iterator>::Item` and the
  // longer trait path pin the position of the qualified part.
  const Case cases[] = {
      {"u8", "u8"},
      {"::std::vec::Vec<T>", "::std::vec::Vec<T>"},
      {"a::B<'a, T, 3, { N }, Item = u8, N = 4, Assoc<'b> = T, Out: Clone + 'a>",
       "a::B<'a,T,const lit(3),const block,Item=u8,N=const lit(4),Assoc<'b>=T,Out:Clone+'a>"},
      {"Vec::<Vec<u8>>", "Vec::<Vec<u8>>"},
      {"Box<dyn Fn(u8, &str) -> bool + Send + 'static>", "Box<dyn Fn(u8,&str)->bool+Send+'static>"},
      {"<T as Iterator>::Item", "<T as@1>Iterator::Item"},
      {"<T as a::Tr<u8>>::X::Y", "<T as@2>a::Tr<u8>::X::Y"},
      {"<T>::X", "<T as@0>X"},
      {"&'a mut [u8]", "&'a mut [u8]"},
      {"&&T", "&&T"},
      {"*const *mut u8", "*const *mut u8"},
      {"&'a &mut *const &Vec<&u8>", "&'a &mut *const &Vec<&u8>"},
      {"[u8; N * 2]", "[u8;binary*(path(N),lit(2))]"},
      {"()", "tuple()"},
      {"(u8,)", "tuple(u8)"},
      {"(u8)", "paren(u8)"},
      {"(A, B<C>)", "tuple(A,B<C>)"},
      {"fn()", "fn()"},
      {"for<'a> unsafe extern \"C\" fn(a: &'a u8, _: u8, ...) -> !",
       "for<'a>unsafe extern(C) fn(a:&'a u8,_:u8,...)->!"},
      {"extern fn(u8)", "extern fn(u8)"},
      {"impl Iterator<Item = T> + use<'a, T>", "impl Iterator<Item=T>+use<'a,T>"},
      {"dyn for<'a> Fn(&'a T) -> &'a T", "dyn for<'a>Fn(&'a T)->&'a T"},
      {"dyn (Tr) + ?Sized", "dyn (Tr)+?Sized"},
      {"Tr + Send", "bare Tr+Send"},
      {"_", "_"},
      {"!", "!"},
      {"m!(a b)", "macro m!(a b)"},
      {"Self::Output", "Self::Output"},
      {"crate::a::S<Self>", "crate::a::S<Self>"},
      {"Option<fn(T) -> U>", "Option<fn(T)->U>"},
      {"HashMap<K, V>", "HashMap<K,V>"},
  };
  for (const Case& c : cases) {
    TokenBuffer tokens = lexed(c.source);
    // parse_all fails on a leftover token, so a type that is read only in part is reported here
    // and not mistaken for a shorter one.
    auto ty = parse_all<Type>(Cursor(tokens), parse_type);
    ASSERT_TRUE(ty) << c.source << ": " << ty.error().message;
    EXPECT_EQ(dump(*ty), c.dump) << c.source;
    EXPECT_EQ(to_text(*ty), print_tokens(tokens)) << c.source;
  }
}

TEST(Parser, InvisibleGroupsAreTypeAndExpressionGroups) {
  // `$ty` and `$e` of a declarative macro arrive as invisible groups.
  TokenBuffer tokens;
  // The tokens are pushed by hand, each with its own span, so that the span checks below can tell
  // exactly which token a node starts and ends at.
  TokenIndex g = tokens.open_group(Delimiter::None, SpanId(1), SpanId(1));
  tokens.push_ident("Vec", SpanId(2));
  tokens.push_punct(U'<', Spacing::Alone, SpanId(3));
  tokens.push_ident("u8", SpanId(4));
  tokens.push_punct(U'>', Spacing::Alone, SpanId(5));
  tokens.close_group(g, SpanId(6));
  auto ty = parse_all<Type>(Cursor(tokens), parse_type);
  ASSERT_TRUE(ty) << ty.error().message;
  EXPECT_EQ(dump(*ty), "group(Vec<u8>)");
  // The group's own delimiters have spans 1 and 6, yet the node runs from 2 to 5: invisible
  // delimiters are passed over in favour of the first and last visible tokens.
  EXPECT_EQ(ty->span_start(), SpanId(2));
  EXPECT_EQ(ty->span_end(), SpanId(5));

  // `$vis struct S { a: $ty }` as a declarative macro writes it, with an
  // empty `$vis` and with `pub(crate)`.
  for (const char* vis : {"", "pub(crate)"}) {
    TokenBuffer item;
    // Wraps a text in an invisible group at the end of `item`. Calls have to come in source order,
    // since each one appends to the same buffer.
    auto grouped = [&](const char* text) {
      TokenIndex open = item.open_group(Delimiter::None, SpanId(1), SpanId(1));
      item.append(lexed(text));
      item.close_group(open, SpanId(1));
    };
    // With an empty `vis` this leaves a group holding nothing in front of `struct`. The parser has
    // to step over it and report inherited visibility, not an unexpected token.
    grouped(vis);
    item.append(lexed("struct S"));
    TokenIndex body = item.open_group(Delimiter::Brace, SpanId(2), SpanId(2));
    item.append(lexed("a:"));
    grouped("Vec<u8>");
    item.close_group(body, SpanId(3));
    auto parsed = parse_derive_input(Cursor(item));
    ASSERT_TRUE(parsed) << vis << ": " << parsed.error().message;
    // `*vis` is the string's first character, which is zero for the empty string, so the prefix is
    // expected in the second round alone.
    EXPECT_EQ(dump(*parsed), std::string(*vis ? "pub(crate) " : "") + "struct S {a: group(Vec<u8>)}");
  }

  // `$e * 2` with `$e` = `-1`, `a + b` or `..5`: the group is one operand.
  struct Case {
    // Each text is lexed by itself and the pieces are appended in order, so `-` and `1` enter the
    // group as separate tokens.
    std::vector<const char*> inside;
    const char* after;  // tokens after the group
    const char* dump;
  };
  // The group acts like parentheses. With `a + b` inside and `* 2` after it, the product takes the
  // whole sum as its left operand; the same tokens without the group would multiply just `b`. A
  // `-` and a `1` inside a group still join into one negative literal.
  const Case cases[] = {
      {{"\"x\""}, "", "group(lit(\"x\"))"},
      {{"-", "1"}, "", "group(lit(-1))"},
      {{"a", "+", "b"}, "* 2", "binary*(group(binary+(path(a),path(b))),lit(2))"},
      {{"..", "5"}, "", "group(range..(lit(5)))"},
      {{"f"}, "(1)", "call(group(path(f)),lit(1))"},
  };
  for (const Case& c : cases) {
    TokenBuffer expr;
    TokenIndex e = expr.open_group(Delimiter::None, SpanId(1), SpanId(1));
    for (const char* text : c.inside) {
      TokenBuffer one = lexed(text);
      expr.append(one);
    }
    expr.close_group(e, SpanId(3));
    expr.append(lexed(c.after));
    auto value = parse_all<Expr>(Cursor(expr), parse_expr);
    ASSERT_TRUE(value) << c.dump << ": " << value.error().message;
    EXPECT_EQ(dump(*value), c.dump);
  }
}

// ------------------------------------------------------------ expressions

// The shared cases: every kind of expression, with the name an
// unexpected-type error gives it. A value written `invisible:...` is wrapped
// in an invisible group.
TEST(Parser, ExpressionKindsSharedCases) {
  for (const auto& row : test_support::read_cases("expr_kind.tsv")) {
    const std::string& source = row["expression"];
    constexpr std::string_view kInvisible = "invisible:";
    TokenBuffer tokens;
    // The prefix is an instruction to the test and is cut off before lexing, so that the tokens
    // hold the expression alone.
    if (source.starts_with(kInvisible)) {
      const TokenIndex open = tokens.open_group(Delimiter::None, SpanId(1), SpanId(1));
      tokens.append(lexed(source.substr(kInvisible.size())));
      tokens.close_group(open, SpanId(2));
    } else {
      tokens = lexed(source);
    }
    auto e = parse_all<Expr>(Cursor(tokens), parse_expr);
    ASSERT_TRUE(e) << "line " << row.line << ": " << source << ": " << e.error().message;
    // This takes the whole node, unlike the calls in dump, which pass just its kind. The dump in
    // the message shows how a wrongly named expression was read.
    EXPECT_EQ(expr_kind_name(*e), row["name"]) << "line " << row.line << ": " << source << " -> " << dump(*e);
    EXPECT_EQ(to_text(*e), print_tokens(tokens)) << "line " << row.line << ": " << source;
  }
}

// The shared cases: the text of a path.
TEST(Parser, PathToStringSharedCases) {
  for (const auto& row : test_support::read_cases("path_to_string.tsv")) {
    TokenBuffer tokens = lexed(row["path"]);
    // Read as a type path, where generic arguments need no `::<`.
    auto path = parse_all<Path>(Cursor(tokens), parse_path);
    ASSERT_TRUE(path) << "line " << row.line << ": " << row["path"] << ": " << path.error().message;
    EXPECT_EQ(path_to_string(*path), row["text"]) << "line " << row.line << ": " << row["path"];
  }
}

TEST(Parser, ExpressionStructure) {
  struct Case {
    const char* source;
    const char* dump;
  };
  // Each row fixes one rule of binding. `a || b && c == d` nests to the right because each
  // operator binds tighter than the one before, while `a - b - c` groups to the left and `a = b =
  // c` to the right. In `1 - -1` the first `-` is the operator and the second belongs to the
  // literal; in `-a * b` the minus applies to `a` before the product. Postfix forms bind tighter
  // than prefix ones, so `!a.b()` negates the call's result.
  const Case cases[] = {
      {"a + b * c", "binary+(path(a),binary*(path(b),path(c)))"},
      {"a * b + c", "binary+(binary*(path(a),path(b)),path(c))"},
      {"a - b - c", "binary-(binary-(path(a),path(b)),path(c))"},
      {"a + b * c - d + e", "binary+(binary-(binary+(path(a),binary*(path(b),path(c))),path(d)),path(e))"},
      {"a = b = c", "assign=(path(a),assign=(path(b),path(c)))"},
      {"a || b && c == d", "binary||(path(a),binary&&(path(b),binary==(path(c),path(d))))"},
      {"a << 1 | b & c ^ d", "binary|(binary<<(path(a),lit(1)),binary^(binary&(path(b),path(c)),path(d)))"},
      {"x as u8 + 1", "binary+(cast(path(x) as u8),lit(1))"},
      {"-a * b", "binary*(unary-(path(a)),path(b))"},
      {"!a.b()", "unary!(method_callb(path(a)))"},
      {"&&x", "reference(reference(path(x)))"},
      {"&mut *!x.f(1)?.g", "reference(unary*(unary!(fieldg(try(method_callf(path(x),lit(1)))))))"},
      {"a..b + 1", "range..(path(a),binary+(path(b),lit(1)))"},
      {"x.0.1", "field1(field0(path(x)))"},
      {"f(a, b)(c)", "call(call(path(f),path(a),path(b)),path(c))"},
      {"a[i]?.await", "await(try(index(path(a),path(i))))"},
      {"1 - -1", "binary-(lit(1),lit(-1))"},
      {"if a == b { } else { }", "if(binary==(path(a),path(b)),block,block)"},
      {"S { a: 1 + 2 }", "struct(binary+(lit(1),lit(2)))"},
  };
  for (const Case& c : cases) {
    TokenBuffer tokens = lexed(c.source);
    auto e = parse_all<Expr>(Cursor(tokens), parse_expr);
    ASSERT_TRUE(e) << c.source << ": " << e.error().message;
    EXPECT_EQ(dump(*e), c.dump) << c.source;
  }
}

TEST(Parser, MetaValueEndsAtItsComma) {
  // The commas inside `f(x, y)` and `[1, 2]` are within groups, one level down, so the first value
  // has to run on to the comma before `b`.
  TokenBuffer tokens = lexed("a = f(x, y) + [1, 2].len(), b = |x| x, c");
  Cursor c(tokens);
  auto first = parse_meta(c);
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_EQ(first->kind, MetaKind::NameValue);
  // The expected text is lexed and printed as well, so both sides are laid out by the same
  // printer.
  EXPECT_EQ(to_text(*first->value), print_tokens(lexed("f(x, y) + [1, 2].len()")));
  // parse_meta stops on the comma without taking it; stepping over it is the caller's part. The
  // test for a punctuation token comes first, as the one after it dereferences the result.
  ASSERT_TRUE(c.punct() && c.punct()->ch == U',');
  c = c.next();
  auto second = parse_meta(c);
  ASSERT_TRUE(second);
  // The closure's body is an expression of its own and also has to stop at the comma, leaving `c`
  // unread.
  EXPECT_EQ(second->value->kind, ExprKind::Closure);
  EXPECT_EQ(to_text(*second->value), print_tokens(lexed("|x| x")));
}

TEST(Parser, AttributeForms) {
  struct Case {
    const char* source;
    MetaKind kind;
    const char* path;
    const char* rest;  // list tokens or value
  };
  // Any delimiter makes a list, so `a[x]` is of the same kind as `quarvel(..)`. Keywords are
  // accepted as names, as in `#[type = 1]`.
  const Case cases[] = {
      {"#[skip]", MetaKind::Path, "skip", ""},
      {"#[::a::b]", MetaKind::Path, "::a::b", ""},
      {"#[quarvel(default, rename = \"x\")]", MetaKind::List, "quarvel", "default, rename = \"x\""},
      {"#[a[x]]", MetaKind::List, "a", "x"},
      {"#[doc = \"text\"]", MetaKind::NameValue, "doc", "\"text\""},
      {"#[type = 1]", MetaKind::NameValue, "type", "1"},
  };
  for (const Case& c : cases) {
    TokenBuffer tokens = lexed(c.source);
    auto attr = parse_all<Attribute>(Cursor(tokens), parse_attribute);
    ASSERT_TRUE(attr) << c.source << ": " << attr.error().message;
    EXPECT_EQ(attr->meta.kind, c.kind) << c.source;
    EXPECT_EQ(dump(attr->path()), c.path) << c.source;
    // The kind decides which member may be read: a plain path has no value to dereference, so its
    // rest is the empty string.
    std::string rest = c.kind == MetaKind::List        ? to_text(attr->meta.tokens)
                       : c.kind == MetaKind::NameValue ? to_text(*attr->meta.value)
                                                       : "";
    EXPECT_EQ(rest, c.rest) << c.source;
    EXPECT_EQ(debug_string(*attr), "Attribute(" + print_tokens(tokens) + ")");
  }
}

// ------------------------------------------------------------ literals

TEST(Parser, LiteralsAreDecoded) {
  struct Case {
    const char* source;
    LitKind kind;
    // A std::string because the value may contain a zero byte: `b"\xff\0"` decodes to two bytes,
    // and the row gives the length 2 so that the second is not taken for the end.
    std::string value;  // value, or digits for numbers
    const char* suffix;
  };
  // Integers come out in decimal whatever their base (`0xff_u8` gives 255, `0b1010i64` gives 10),
  // while floats keep their spelling without the underscores, so `1.` stays `1.`. The first row's
  // expected value is split in two because a C++ hex escape would swallow the `A` after `\xA9`.
  // The long integer is 2^128 - 1, the largest that fits 128 bits.
  const Case cases[] = {
      {"\"a\\nb\\\"\\u{e9}\\x41\"", LitKind::Str,
       "a\nb\"\xC3\xA9"
       "A",
       ""},
      {"\"one \\\n    two\"", LitKind::Str, "one two", ""},
      {"r#\"raw \"quoted\" \\n\"#", LitKind::Str, "raw \"quoted\" \\n", ""},
      {"\"s\"suf", LitKind::Str, "s", "suf"},
      {"b\"\\xff\\0\"", LitKind::ByteStr, std::string("\xff\0", 2), ""},
      {"br\"x\"", LitKind::ByteStr, "x", ""},
      {"c\"hi\"", LitKind::CStr, "hi", ""},
      {"b'a'", LitKind::Byte, "a", ""},
      {"'\\''", LitKind::Char, "'", ""},
      {"'\xC3\xA9'", LitKind::Char, "\xC3\xA9", ""},
      {"1_000u32", LitKind::Int, "1000", "u32"},
      {"0xff_u8", LitKind::Int, "255", "u8"},
      {"0o17", LitKind::Int, "15", ""},
      {"0b1010i64", LitKind::Int, "10", "i64"},
      {"340282366920938463463374607431768211455", LitKind::Int, "340282366920938463463374607431768211455", ""},
      {"1.5e3", LitKind::Float, "1.5e3", ""},
      {"2f32", LitKind::Float, "2", "f32"},
      {"1_0.2_5", LitKind::Float, "10.25", ""},
      {"1.", LitKind::Float, "1.", ""},
      {"1e-3_f64", LitKind::Float, "1e-3", "f64"},
      {"true", LitKind::Bool, "", ""},
  };
  for (const Case& c : cases) {
    TokenBuffer tokens = lexed(c.source);
    auto lit = parse_all<Lit>(Cursor(tokens), parse_lit);
    ASSERT_TRUE(lit) << c.source << ": " << lit.error().message;
    EXPECT_EQ(lit->kind, c.kind) << c.source;
    // Numbers keep their text in `digits` and the other kinds in `value`. A bool fills neither, so
    // its row expects an empty string and its truth is checked separately below.
    bool number = c.kind == LitKind::Int || c.kind == LitKind::Float;
    EXPECT_EQ(number ? lit->digits : lit->value, c.value) << c.source;
    EXPECT_EQ(lit->suffix, c.suffix) << c.source;
  }
  TokenBuffer tokens = lexed("-7 'x' false");
  // One cursor serves three calls in a row, which shows that each parse_lit moves it just past its
  // own literal. `-7` takes two tokens, with the sign kept as a flag and the digits without it.
  Cursor c(tokens);
  auto neg = parse_lit(c);
  ASSERT_TRUE(neg);
  EXPECT_TRUE(neg->negative);
  EXPECT_EQ(neg->digits, "7");
  EXPECT_EQ(parse_lit(c)->char_value, U'x');
  auto no = parse_lit(c);
  ASSERT_TRUE(no);
  EXPECT_FALSE(no->bool_value);
  EXPECT_STREQ(lit_kind_name(LitKind::CStr), "unknown");
  EXPECT_STREQ(lit_kind_name(LitKind::ByteStr), "byte string");
}

TEST(Parser, LiteralTokensFromTheBridgeAreChecked) {
  // A macro can hand over a negative literal as one token, and corrupt
  // text must be refused, not read past its end.
  struct Case {
    const char* text;
    bool ok;
    LitKind kind;
  };
  // The texts go straight to decode_lit, so they need not be anything the lexer would produce. The
  // long number is 2^128, one more than the largest accepted. An empty text is not an error but
  // comes back as Verbatim.
  const Case cases[] = {
      {"-1i32", true, LitKind::Int},     {"\"unterminated", false, LitKind::Str},
      {"'ab'", false, LitKind::Char},    {"\"\\q\"", false, LitKind::Str},
      {"1u8x!", false, LitKind::Int},    {"340282366920938463463374607431768211456", false, LitKind::Int},
      {"r#\"open", false, LitKind::Str}, {"", true, LitKind::Verbatim},
  };
  for (const Case& c : cases) {
    auto lit = decode_lit(c.text, TokenRange{});
    EXPECT_EQ(lit.has_value(), c.ok) << c.text;
    // For a refused text there is no literal to look at, so the kind written in those rows is not
    // used.
    if (lit && c.ok) {
      EXPECT_EQ(lit->kind, c.kind) << c.text;
    }
  }
  EXPECT_TRUE(decode_lit("-1i32", TokenRange{})->negative);
}

// ------------------------------------------------------------ errors

TEST(Parser, MalformedInputsNameWhatWasExpected) {
  enum Entry { Item, Ty, Ex };
  struct Case {
    Entry entry;
    const char* source;
    const char* message;
    const char* at;  // line:column of the error, or "call site"
  };
  // An error sits on the first token that does not fit: in `struct S { a: u8 b: u8 }` that is the
  // second field's name at column 18. When a group ends too early it is the closing delimiter, as
  // in `struct S { a: }` at column 15. When the whole input runs out there is no token left to
  // point at, and the place is the call site.
  const Case cases[] = {
      {Item, "struct S { a: u8 b: u8 }", "expected `,` or `}`", "1:18"},
      {Item, "struct S { a u8 }", "expected `:`", "1:14"},
      {Item, "struct S { a: }", "expected type", "1:15"},
      {Item, "struct { }", "expected identifier", "1:8"},
      {Item, "fn f() {}", "expected `struct`, `enum` or `union`", "1:1"},
      {Item, "struct S<T { }", "expected `,` or `>`", "1:12"},
      {Item, "struct S(u8)", "expected `;`", "call site"},
      {Item, "struct S(u8 u8);", "expected `,` or `)`", "1:13"},
      {Item, "enum E { A B }", "expected `,` or `}`", "1:12"},
      {Item, "enum E;", "expected `{`", "1:7"},
      {Item, "struct S; x", "unexpected token", "1:11"},
      {Item, "#[a b] struct S;", "unexpected token", "1:5"},
      {Item, "#[= 1] struct S;", "expected identifier", "1:3"},
      {Item, "struct S where T { }", "expected `:`", "1:18"},
      {Item, "struct S { a: (u8, =) }", "expected type", "1:20"},
      {Item, "struct S { a: [u8; ] }", "expected an expression", "1:20"},
      {Ty, "Vec<u8", "expected `,` or `>`", "call site"},
      {Ty, "*u8", "expected `mut` or `const`", "1:2"},
      {Ty, "[u8 u8]", "expected `;` or `]`", "1:5"},
      {Ty, "<T as U>", "expected `::`", "call site"},
      {Ty, "dyn", "expected trait bound or lifetime", "call site"},
      {Ex, "f(a b)", "expected `,`", "1:5"},
      {Ex, "a +", "expected an expression", "call site"},
      {Ex, "x.", "expected field name or method", "call site"},
      {Ex, "S { a: 1 b: 2 }", "expected `,` or `}`", "1:10"},
      {Ex, "|x x", "expected `|`", "call site"},
  };
  for (const Case& c : cases) {
    TokenBuffer tokens = lexed(c.source);
    // The three parsers return different result types, each local to its branch, so the error they
    // have in common is copied out. It stays empty when a malformed input parses, and the ASSERT
    // below then fails.
    std::optional<ParseError> error;
    if (c.entry == Item) {
      auto r = parse_derive_input(Cursor(tokens));
      if (!r) error = r.error();
    } else if (c.entry == Ty) {
      auto r = parse_all<Type>(Cursor(tokens), parse_type);
      if (!r) error = r.error();
    } else {
      auto r = parse_all<Expr>(Cursor(tokens), parse_expr);
      if (!r) error = r.error();
    }
    ASSERT_TRUE(error) << c.source;
    EXPECT_EQ(error->message, c.message) << c.source;
    const SpanInfo* info = tokens.position(error->span);
    std::string at = info ? std::to_string(info->start.line) + ":" + std::to_string(info->start.column) : "call site";
    EXPECT_EQ(at, c.at) << c.source << ": " << error->message;
  }
}

TEST(Parser, EveryTokenLeftOutGivesAPlacedErrorOrAnItem) {
  // Each variant of a rich item with one token left out either parses or
  // fails with a message at a token of the input (or the call site at its
  // end): no crash, no error without a place.
  TokenBuffer full = lexed(
      "#[quarvel(a = |x| x + 1, b = S { c: [1; 2] }, d = -1)] pub(in crate::m) struct S<'a: 'b, T: ?Sized + "
      "for<'c> Fn(&'c u8) -> &'c u8 = Vec<<T as Tr>::X>, const N: usize = { 1 }> where T: Iterator<Item = u8>, "
      "{ pub a: &'a mut [u8; N * 2], b: (fn(u8, ...) -> !, dyn A + 'a, *const _, m!(x)) }");
  for (size_t skip = 0; skip < full.size(); ++skip) {
    const Token& t = full.at(skip);
    // Dropping one half of a delimiter pair would leave the buffer unbalanced, so delimiters are
    // kept and just the other tokens are left out in turn.
    if (t.kind == TokenKind::Open || t.kind == TokenKind::Close) continue;
    TokenBuffer cut;
    // The copied tokens keep their span ids, and these mean something only together with the table
    // they came from. Without this line cut.position() could not resolve them in the check at the
    // end.
    cut.span_info() = full.span_info();
    // A stack of the groups still open in `cut`. The indices must be those returned by `cut`, as
    // they differ from the ones in `full` once a token has been skipped.
    std::vector<TokenIndex> open;
    for (size_t i = 0; i < full.size(); ++i) {
      const Token& u = full.at(i);
      if (i == skip) continue;
      switch (u.kind) {
        case TokenKind::Ident: cut.push_ident(full.text_of(u), u.span_id(), u.is_raw()); break;
        // The spacing is copied unchanged, so the neighbour of a dropped token can still be marked
        // as joined to what now follows it. The parser has to cope with that too.
        case TokenKind::Punct: cut.push_punct(u.punct(), u.spacing(), u.span_id()); break;
        case TokenKind::Literal: cut.push_literal(full.text_of(u), u.span_id()); break;
        case TokenKind::Open: open.push_back(cut.open_group(u.delimiter(), u.span_id(), u.whole_span())); break;
        case TokenKind::Close:
          cut.close_group(open.back(), u.span_id());
          open.pop_back();
          break;
      }
    }
    auto item = parse_derive_input(Cursor(cut));
    // Many cuts still give a valid item, for example without the `?` of `?Sized` or without a
    // `pub`, so success counts as a pass.
    if (item) continue;
    EXPECT_FALSE(item.error().message.empty());
    // The streamed index tells which token was missing; it refers to `full` and not to the shorter
    // buffer.
    EXPECT_TRUE(item.error().span.is_call_site() || cut.position(item.error().span) != nullptr)
        << "without token " << skip << ": " << item.error().message;
  }
}

TEST(Parser, GroupEndingEarlyPointsAtItsCloseDelimiter) {
  // The same unfinished `Vec<u8` on its own reports the call site. Here the braces supply a
  // closing delimiter, and the error belongs there.
  TokenBuffer tokens = lexed("struct S { a: Vec<u8 }");
  auto r = parse_derive_input(Cursor(tokens));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "expected `,` or `>`");
  const SpanInfo* info = tokens.position(r.error().span);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->start.column, 22u);  // the `}`
}

TEST(Parser, NestingIsBoundedNotFatal) {
  // With an empty `close` this gives a run of prefixes such as `|x| |x| 1`; with an empty `inner`
  // as well it simply repeats a piece, which is how the long chains below are made.
  auto nested = [](int depth, std::string_view open, std::string_view inner, std::string_view close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  struct Case {
    std::string source;
    bool ok;
  };
  // The passing rows use 120 rounds and not 128 because the item's own groups count as well:
  // `struct S { a: [u8; ..] }` has two levels open before the expression starts. The rows with
  // thousands of rounds come in two sorts, those that nest and must be refused, and those that are
  // flat chains or lists and must parse.
  const Case cases[] = {
      // At the limit everything parses, on any stack the compiler gives.
      {"struct S { a: " + nested(120, "(", "u8", ")") + " }", true},
      {"struct S { a: " + nested(120, "Vec<", "u8", ">") + " }", true},
      {"struct S { a: [u8; " + nested(60, "-(", "1", ")") + "] }", true},
      {"struct S { a: [u8; " + nested(120, "||", "1", "") + "] }", true},
      {"struct S { a: [u8; " + nested(120, "|a, b| ", "1", "") + "] }", true},
      // Past it, an error instead of a stack overflow.
      {"struct S { a: " + nested(5000, "(", "u8", ")") + " }", false},
      {"struct S { a: " + nested(5000, "Vec<(), ", "u8", ">") + " }", false},
      {"struct S { a: [u8; " + nested(5000, "x = ", "1", "") + "] }", false},
      {"struct S { a: [u8; " + nested(5000, "|x| ", "1", "") + "] }", false},
      // Closures without parameters, joint (`||||` is two of them) or not.
      {"struct S { a: [u8; " + nested(5000, "||", "1", "") + "] }", false},
      {"struct S { a: [u8; " + nested(5000, "|| ", "1", "") + "] }", false},
      {"#[quarvel(default = " + nested(2000, "||", "1", "") + ")] struct S;", false},
      {"#[quarvel(default = " + nested(2000, "|| ", "1", "") + ")] struct S;", false},
      // A comma between a closure's parameters ends nothing.
      {"struct S { a: [u8; " + nested(5000, "|a, b| ", "1", "") + "] }", false},
      {"#[quarvel(map = " + nested(2000, "_ = |_ = \"x\", map = |", "1", "") + ")] struct S;", false},
      {"struct S { a: " + nested(5000, "fn() -> ", "u8", "") + " }", false},
      {"struct S { a: " + nested(5000, "Vec<fn() -> ", "u8", ">") + " }", false},
      {"struct S { a: [u8; " + nested(5000, "a as ", "u8", "") + "] }", false},
      {"struct S { a: " + nested(100000, "(", "u8", ")") + " }", false},
      {"struct S { a: [u8; " + nested(100000, "(", "1", ")") + "] }", false},
      // A chain is read in a loop into one node, however long.
      {"struct S { a: [u8; 1" + nested(5000, " + 1", "", "") + "] }", true},
      {"struct S { a: [u8; 1" + nested(5000, " * 2 + 1", "", "") + "] }", true},
      {"struct S { a: [u8; x" + nested(5000, ".f", "", "") + "] }", true},
      {"struct S { a: [u8; x" + nested(5000, ".0.1", "", "") + "] }", true},
      {"struct S { a: [u8; x" + nested(5000, "?", "", "") + "] }", true},
      {"struct S { a: [u8; f" + nested(5000, "()", "", "") + "] }", true},
      {"struct S { a: [u8; a" + nested(5000, "[0]", "", "") + "] }", true},
      {"struct S { a: [u8; x" + nested(5000, ".f(1).g", "", "") + "] }", true},
      {"struct S { a: [u8; a" + nested(5000, " > 1", "", "") + "] }", true},
      {"struct S { a: [u8; a" + nested(5000, " || b == c", "", "") + "] }", true},
      {"struct S { a: [u8; a" + nested(5000, "||!b", "", "") + "] }", true},
      {"struct S { a: [u8; [" + nested(5000, "|a, b| a, ", "", "") + "].len()] }", true},
      {"struct S { a: [u8; " + nested(5000, "-!*&", "x", "") + "] }", true},
      {"struct S { a: [u8; " + nested(5000, "&mut ", "x", "") + "] }", true},
      {"#[quarvel(from_word = || Ok(1" + nested(5000, ".1", "", "") + "))] struct S;", true},
      // Postfix chains in option values too: the engine's tree keeps them
      // flat, so it needs no chain limit of its own (the runtime's, over
      // syn's nested nodes, refuses them).
      {"#[quarvel(default = x" + nested(5000, "[0]", "", "") + ")] struct S;", true},
      {"#[quarvel(default = f" + nested(5000, "(0)", "", "") + ")] struct S;", true},
      {"#[quarvel(default = x" + nested(5000, "?", "", "") + ")] struct S;", true},
      {"struct S { a: " + nested(5000, "&'static ", "u8", "") + " }", true},
      {"struct S { a: " + nested(5000, "&'a mut *const ", "u8", "") + " }", true},
      // Chains inside real nesting at the limit.
      {"struct S { a: " + nested(120, "Vec<&&", "[u8; 1 + 2 * 3 + x.f()?]", ">") + " }", true},
      // Many fields, attributes or doc lines are no nesting at all.
      {"struct S { " + nested(2000, "a: &'a mut Vec<u8>, ", "", "") + " }", true},
      {nested(2000, "/// Text.\n#[a(b)]\n", "", "") + "pub(crate) struct S(u8);", true},
  };
  for (const Case& c : cases) {
    TokenBuffer tokens = lexed(c.source);
    auto item = parse_derive_input(Cursor(tokens));
    // The source is cut to 40 characters in the message, since the longest rows run to about
    // 200,000.
    EXPECT_EQ(item.has_value(), c.ok) << c.source.substr(0, 40) << (item ? "" : ": " + item.error().message);
    // Guarded by both conditions: a row that is refused for another reason fails on the text, and
    // one that parses by mistake has no error to read.
    if (!c.ok && !item) {
      EXPECT_EQ(item.error().message, "nesting too deep");
    }
  }
  // The same limit holds when an expression is parsed alone through parse_all, with no item around
  // it.
  TokenBuffer deep = lexed(nested(1000, "(", "1", ")"));
  auto e = parse_all<Expr>(Cursor(deep), parse_expr);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().message, "nesting too deep");
}

// The limit exactly as the README gives it: a derive input nests 128 levels
// (the body's own group is one of them); the token that opens level 129 is
// where "nesting too deep" points.
TEST(Parser, NestingLimitIsExactAndPointsAtTheTokenPastIt) {
  // A source is built as head, then `step` repeated, then `inner`, then `close` repeated as often,
  // then tail. `head_levels` has to match the levels that `head` really opens, or both depths
  // below are off.
  struct Case {
    std::string_view head;  // opens `head_levels` levels
    uint32_t head_levels;
    std::string_view step;  // opens one level more, at `step_at`
    size_t step_at;
    std::string_view inner, close, tail;
  };
  const Case cases[] = {
      {"struct S { a: ", 1, "(", 0, "u8", ")", " }"},
      {"struct S { a: ", 1, "Vec<", 3, "u8", ">", " }"},
      // The body's `{` and the array's `[`.
      {"struct S { a: [u8; ", 2, "|x| ", 0, "1", "", "] }"},
      // The attribute's `[` and `(`, and the assignment `=`.
      {"#[quarvel(default = ", 3, "(", 0, "1", ")", ")] struct S;"},
  };
  for (const Case& c : cases) {
    for (uint32_t depth : {128u, 129u}) {
      // What the head has not opened is left to the steps: for a total of 129 and a head of two
      // levels, that is 127 of them.
      const uint32_t steps = depth - c.head_levels;
      std::string source(c.head);
      for (uint32_t i = 0; i < steps; ++i) source += c.step;
      source += c.inner;
      for (uint32_t i = 0; i < steps; ++i) source += c.close;
      source += c.tail;
      TokenBuffer tokens = lexed(source);
      auto item = parse_derive_input(Cursor(tokens));
      // Depth 128 is the last one allowed and has to parse; 129 goes on to the error checks.
      // Testing both sides pins the limit exactly.
      if (depth == 128) {
        EXPECT_TRUE(item) << c.head << c.step << ": " << (item ? "" : item.error().message);
        continue;
      }
      ASSERT_FALSE(item) << c.head << c.step;
      EXPECT_EQ(item.error().message, "nesting too deep");
      const SpanInfo* at = tokens.position(item.error().span);
      ASSERT_NE(at, nullptr) << c.head << c.step;
      // 1-based: the last step's deepening token.
      const size_t column = c.head.size() + (steps - 1) * c.step.size() + c.step_at + 1;
      EXPECT_EQ(at->start.line, 1u);
      EXPECT_EQ(at->start.column, column) << c.head << c.step;
    }
  }
}

// ------------------------------------------------------------ generics

// Tokens one space apart, whatever their spacing: generated punctuation is
// alone where lexed text has it joint (`<'a`), which is the same Rust.
std::string spaced(const TokenBuffer& tokens) {
  // Both sides of a comparison go through this function, so differences in spacing drop out while
  // the order and text of the tokens still count.
  std::string s;
  for (const Token& t : tokens.tokens()) {
    if (!s.empty()) s += ' ';
    switch (t.kind) {
      case TokenKind::Ident:
      case TokenKind::Literal: s += tokens.text_of(t); break;
      // A punctuation character is a code point and not a byte, so it is encoded before being
      // added.
      case TokenKind::Punct: append_utf8(s, t.punct()); break;
      // The delimiter's number picks the character, so the order in this string has to follow the
      // order of the enumerators; an invisible group shows as a space.
      case TokenKind::Open: s += "([{ "[static_cast<int>(t.delimiter())]; break;
      case TokenKind::Close: s += ")]} "[static_cast<int>(t.delimiter())]; break;
    }
  }
  return s;
}

// Takes the writer as a function pointer, so that one helper serves the impl, type, where-clause
// and full forms. Each call starts from an empty buffer.
std::string text_of(void (*write)(TokenBuffer&, const Generics&), const Generics& g) {
  TokenBuffer out;
  write(out, g);
  return spaced(out);
}

// The same rendering of Rust text.
std::string rust(std::string_view text) { return spaced(lexed(text)); }

TEST(Generics, SplitForAnImpl) {
  struct Case {
    const char* source;
    const char* impl_generics;
    const char* type_generics;
    const char* where_clause;
  };
  // The impl form keeps bounds but drops defaults and attributes, the type form keeps just the
  // names, so `const N: usize = 3` becomes `const N: usize` in one and `N` in the other. A where
  // clause without predicates gives nothing at all, and a trailing comma after the last predicate
  // is not carried over.
  const Case cases[] = {
      {"struct S;", "", "", ""},
      {"struct S<T: Clone = String> where T: Default { a: T }", "<T: Clone>", "<T>", "where T: Default"},
      {"struct S<'a: 'b, 'b, #[x] T: ?Sized + 'a, const N: usize = 3>(&'a T);",
       "<'a: 'b, 'b, T: ?Sized + 'a, const N: usize>", "<'a, 'b, T, N>", ""},
      // Helper attributes are only known on the item itself.
      {"struct S<#[quarvel(skip)] 'a, #[quarvel(skip)] T, #[quarvel(skip)] #[x] const N: usize> { a: &'a [T; N] }",
       "<'a, T, const N: usize>", "<'a, T, N>", ""},
      {"struct S<F> where F: for<'a> Fn(&'a u8), { f: F }", "<F>", "<F>", "where F: for<'a> Fn(&'a u8)"},
      {"struct S<T> where { t: T }", "<T>", "<T>", ""},
  };
  for (const Case& c : cases) {
    TokenBuffer tokens = lexed(c.source);
    auto item = parse_derive_input(Cursor(tokens));
    ASSERT_TRUE(item) << c.source << ": " << item.error().message;
    EXPECT_EQ(text_of(write_impl_generics, item->generics), rust(c.impl_generics)) << c.source;
    EXPECT_EQ(text_of(write_type_generics, item->generics), rust(c.type_generics)) << c.source;
    EXPECT_EQ(text_of(write_where_clause, item->generics), rust(c.where_clause)) << c.source;
  }
}

TEST(Generics, BoundIsAddedToChosenTypeParameters) {
  TokenBuffer tokens = lexed("struct Opts<'a, T: Clone = String, U, const N: usize> where T: Default { a: &'a T }");
  // Declared beside the item's buffer and kept to the end of the test, because the path used as
  // the bound points into it.
  TokenBuffer bound_tokens = lexed("::quarvel::FromMeta");
  auto item = parse_derive_input(Cursor(tokens));
  ASSERT_TRUE(item);
  Cursor bc(bound_tokens);
  auto path = parse_path(bc);
  ASSERT_TRUE(path);
  const Generics before = item->generics;
  // The predicate also accepts `N`, which is a const parameter: the expected texts show that it
  // gets no bound, since only type parameters can take one. `T` keeps `Clone` and gets the new
  // bound after it.
  Generics after = add_type_param_bound(item->generics, trait_bound(*path),
                                        [](std::string_view name) { return name == "T" || name == "N"; });
  EXPECT_EQ(text_of(write_impl_generics, after), rust("<'a, T: Clone + ::quarvel::FromMeta, U, const N: usize>"));
  EXPECT_EQ(text_of(write_where_clause, after), rust("where T: Default"));
  EXPECT_EQ(text_of(write_generics, after),
            rust("<'a, T: Clone + ::quarvel::FromMeta = String, U, const N: usize> where T: Default"));
  // The copy taken before is not touched.
  EXPECT_EQ(text_of(write_impl_generics, before), rust("<'a, T: Clone, U, const N: usize>"));

  // Works on the result of the first call, so bounds add up over calls. `U` had none and gets its
  // first, while `T` keeps what it was given before.
  Generics unbounded = add_type_param_bound(after, trait_bound(*path), [](std::string_view n) { return n == "U"; });
  // Bounds do not appear in the type form, so it reads the same however many were added.
  EXPECT_EQ(text_of(write_type_generics, unbounded), rust("<'a, T, U, N>"));
  EXPECT_EQ(text_of(write_impl_generics, unbounded),
            rust("<'a, T: Clone + ::quarvel::FromMeta, U: ::quarvel::FromMeta, const N: usize>"));
}

TEST(Parser, WherePredicatesOfABoundString) {
  // `bound = "T: Clone, U: Into<String>"` is lexed at the literal's span.
  auto tokens = lex_at("T: Clone, for<'a> U: Fn(&'a u8) + 'a,", SpanId(7));
  ASSERT_TRUE(tokens);
  auto preds = parse_where_predicates(Cursor(*tokens));
  ASSERT_TRUE(preds) << preds.error().message;
  // The text ends in a comma; it closes the second predicate and does not start an empty third
  // one.
  ASSERT_EQ(preds->size(), 2u);
  EXPECT_EQ(debug_string((*preds)[1]),
            "WherePredicate::Type(" + print_tokens(lexed("for<'a> U: Fn(&'a u8) + 'a")) + ")");
  // lex_at gives the tokens the span passed in, so a node made from a string in an attribute
  // points back at that string.
  EXPECT_EQ((*preds)[0].span_start(), SpanId(7));

  auto empty = lex_at("", SpanId(7));
  ASSERT_TRUE(empty);
  // An empty text is a valid list of no predicates, not an error.
  auto none = parse_where_predicates(Cursor(*empty));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());

  auto bad = lex_at("T Clone", SpanId(7));
  ASSERT_TRUE(bad);
  EXPECT_FALSE(parse_where_predicates(Cursor(*bad)));
}

}  // namespace
}  // namespace quarvel::syntax

namespace quarvel::syntax {
namespace {

TEST(Parser, TextOfItsOwnKeepsItsBuffer) {
  auto path = parse_str<Path>("a::b::<u8>", SpanId(9), parse_path);
  ASSERT_TRUE(path) << path.error().message;
  auto copy = *path;  // shares the buffer
  // Overwriting `path` drops its hold on the first buffer, so the checks below pass only if the
  // copy keeps that buffer alive by itself.
  path = parse_str<Path>("x", SpanId(9), parse_path);
  EXPECT_EQ(to_text(copy.node), "a::b::<u8>");
  EXPECT_EQ(copy.node.span_end(), SpanId(9));

  struct Case {
    const char* text;
    // Null means that the wording is not compared; the row with the open quote fails in the lexer
    // and is checked for its span alone.
    const char* message;
  };
  const Case cases[] = {
      {"a b", "unexpected token"}, {"a::", "expected identifier"}, {"\"open", nullptr},  // a lexer error, at the span
  };
  for (const Case& c : cases) {
    auto bad = parse_str<Path>(c.text, SpanId(9), parse_path);
    ASSERT_FALSE(bad) << c.text;
    if (c.message) {
      EXPECT_EQ(bad.error().message, c.message) << c.text;
    }
    // Lexer and parser errors alike have to carry the span given to parse_str, because the text
    // has no place of its own in a source file.
    EXPECT_EQ(bad.error().span, SpanId(9)) << c.text;
  }
}

}  // namespace
}  // namespace quarvel::syntax
