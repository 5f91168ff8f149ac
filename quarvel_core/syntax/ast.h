// Syntax nodes of a derive input: the item with its attributes, visibility,
// generics and body, and the type, path, expression and literal grammar
// below it.
//
// Ownership: a node does not own tokens. Every node records the buffer it
// was parsed from and its token range [begin, end) there, so it knows its
// spans (start = first token's span, end = last token's span; for a
// trailing group the closing delimiter's span) and can be written back as
// the very tokens it came from. A node must not outlive its buffer:
// - the derive entry owns the input buffer for the whole call, so nodes of
//   the derive input may be kept by anything that lives within the call;
// - text parsed from a string literal's contents (`bound = "T: Clone"`,
//   `with = "a::b"`) is lexed into a buffer of its own; `Owned<T>` holds
//   that buffer (shared) together with the node, and whoever keeps such a
//   node keeps the `Owned<T>` (copies of it share the buffer).
// Nodes made by transformations (an added bound) may point into another
// buffer than their parent; each node renders from its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/box.h"
#include "syntax/imports.h"
#include "tokens/token.h"

namespace quarvel::syntax {

// Nodes that own other nodes declare their copy, move and destruction here
// and define them once, in ast.cpp. The nodes are recursive and copied all
// over the engine; implicit definitions would be generated, with those of
// every member beneath them, in each translation unit that copies one.
#define QUARVEL_NODE_VALUE(X) \
  X();                        \
  X(const X&);                \
  X(X&&) noexcept;            \
  X& operator=(const X&);     \
  X& operator=(X&&) noexcept; \
  ~X();

// The token range of a node: [begin, end) in `buffer`. An empty range (a
// missing where clause, no generics) has no tokens and spans the call site.
using tokens::TokenRange;

// Base of every node: its token range.
struct Node {
  TokenRange range;

  // The node's one span, where an error about it is shown: its first token
  // tree's (see TokenRange::span).
  SpanId span() const { return range.span(); }
  SpanId span_start() const { return range.span_start(); }
  SpanId span_end() const { return range.span_end(); }
};

// An identifier; keywords included. `name()` is the text without `r#`.
struct Ident : Node {
  std::string_view name() const;
  bool is_raw() const;
  SpanId span() const { return span_start(); }
  // The identifier text as written: `r#type` for a raw one.
  std::string text() const;
  // No identifier token (a default-made Ident).
  bool empty_ident() const;
};

// `'a`: the quote and the identifier. `name()` is the identifier's text
// without the quote (`a`, `static`, `_`).
struct Lifetime : Node {
  Ident ident;
  std::string_view name() const { return ident.name(); }
};

// ---------------------------------------------------------------- literals

enum class LitKind : uint8_t {
  Str,       // "x", r#"x"#
  ByteStr,   // b"x", br"x"
  CStr,      // c"x", cr"x"
  Byte,      // b'x'
  Char,      // 'x'
  Int,       // 1, 0x1f_u8
  Float,     // 1.0, 1e5, 2f32
  Bool,      // true, false
  Verbatim,  // anything else a literal token can hold
};

// A literal, decoded. `-1` and `-1.5` are literals too (`negative`).
struct Lit : Node {
  QUARVEL_NODE_VALUE(Lit)
  LitKind kind = LitKind::Verbatim;
  // Str, ByteStr, CStr: the bytes the literal denotes (escapes resolved,
  // quotes and hashes removed; UTF-8 for Str). Char: the UTF-8 of the
  // character. Byte: the one byte.
  std::string value;
  // Int: the value in base 10 without sign, underscores or prefix.
  // Float: the digits as written without underscores or suffix.
  std::string digits;
  // The suffix as written (`u8`, `f32`), empty when none.
  std::string suffix;
  char32_t char_value = 0;  // Char, Byte
  bool bool_value = false;  // Bool
  bool negative = false;    // Int, Float written with a leading `-`
};

// "string", "byte string", ..., "unknown" for a C string: the names used in
// "Unexpected type `{}`".
const char* lit_kind_name(LitKind kind);

// --------------------------------------------------------------- paths

struct Type;
struct Expr;
struct GenericArgument;
struct TypeParamBound;

enum class PathArgumentsKind : uint8_t {
  None,
  AngleBracketed,  // <T, 'a, N, Item = T>, also `::<T>` (turbofish)
  Parenthesized,   // (A, B) -> C
};

struct PathArguments : Node {
  QUARVEL_NODE_VALUE(PathArguments)
  PathArgumentsKind kind = PathArgumentsKind::None;
  bool turbofish = false;             // `::` before `<`
  std::vector<GenericArgument> args;  // AngleBracketed
  std::vector<Type> inputs;           // Parenthesized
  Box<Type> output;                   // Parenthesized, when `-> R` is written

  bool is_none() const { return kind == PathArgumentsKind::None; }
};

struct PathSegment : Node {
  QUARVEL_NODE_VALUE(PathSegment)
  Ident ident;
  PathArguments arguments;
};

struct Path : Node {
  QUARVEL_NODE_VALUE(Path)
  bool leading_colon = false;
  std::vector<PathSegment> segments;

  // The single identifier of a path with one segment, no leading `::` and
  // no arguments; nullptr otherwise.
  const Ident* get_ident() const;
  bool is_ident(std::string_view name) const;
};

// `<T as Trait>::X`: `ty` is T; `position` is how many segments of the
// path belong to the trait (0 for `<T>::X`).
struct QSelf : Node {
  QUARVEL_NODE_VALUE(QSelf)
  Box<Type> ty;
  uint32_t position = 0;
  bool has_as = false;
};

// --------------------------------------------------------------- generics

struct Attribute;

// `for<'a, 'b>`
struct BoundLifetimes : Node {
  QUARVEL_NODE_VALUE(BoundLifetimes)
  std::vector<Lifetime> lifetimes;
};

enum class TraitBoundModifier : uint8_t { None, Maybe /* ?Sized */ };

// `?Sized`, `for<'a> Fn(&'a T) -> &'a T`, `(Trait)`, `~const Trait`.
struct TraitBound : Node {
  QUARVEL_NODE_VALUE(TraitBound)
  bool paren = false;
  TraitBoundModifier modifier = TraitBoundModifier::None;
  std::optional<BoundLifetimes> lifetimes;
  Path path;
};

// One argument of `use<'a, T>`.
struct CapturedParam : Node {
  bool is_lifetime = false;
  Lifetime lifetime;  // is_lifetime
  Ident ident;        // otherwise
};

// `use<'a, T>`
struct PreciseCapture : Node {
  QUARVEL_NODE_VALUE(PreciseCapture)
  std::vector<CapturedParam> params;
};

enum class TypeParamBoundKind : uint8_t { Trait, Lifetime, PreciseCapture, Verbatim };

struct TypeParamBound : Node {
  QUARVEL_NODE_VALUE(TypeParamBound)
  TypeParamBoundKind kind = TypeParamBoundKind::Verbatim;
  TraitBound trait;        // Trait
  Lifetime lifetime;       // Lifetime
  PreciseCapture capture;  // PreciseCapture
};

// `'a: 'b + 'c`
struct LifetimeParam : Node {
  QUARVEL_NODE_VALUE(LifetimeParam)
  std::vector<Attribute> attrs;
  Lifetime lifetime;
  std::vector<Lifetime> bounds;
};

// `T: Bound + 'a = Default`
struct TypeParam : Node {
  QUARVEL_NODE_VALUE(TypeParam)
  std::vector<Attribute> attrs;
  Ident ident;
  bool has_colon = false;
  std::vector<TypeParamBound> bounds;
  Box<Type> default_type;  // when `= Type` is written
};

// `const N: usize = 3`
struct ConstParam : Node {
  QUARVEL_NODE_VALUE(ConstParam)
  std::vector<Attribute> attrs;
  Ident ident;
  Box<Type> ty;
  Box<Expr> default_value;  // when `= value` is written
};

enum class GenericParamKind : uint8_t { Lifetime, Type, Const };

struct GenericParam : Node {
  QUARVEL_NODE_VALUE(GenericParam)
  GenericParamKind kind = GenericParamKind::Type;
  // Exactly the member of `kind` is meaningful.
  LifetimeParam lifetime;
  TypeParam type;
  ConstParam konst;
};

// `'a: 'b + 'c`
struct PredicateLifetime : Node {
  QUARVEL_NODE_VALUE(PredicateLifetime)
  Lifetime lifetime;
  std::vector<Lifetime> bounds;
};

// `for<'a> T: Bound + 'a`
struct PredicateType : Node {
  QUARVEL_NODE_VALUE(PredicateType)
  std::optional<BoundLifetimes> lifetimes;
  Box<Type> bounded_ty;
  std::vector<TypeParamBound> bounds;
};

enum class WherePredicateKind : uint8_t { Lifetime, Type };

struct WherePredicate : Node {
  QUARVEL_NODE_VALUE(WherePredicate)
  WherePredicateKind kind = WherePredicateKind::Type;
  PredicateLifetime lifetime;  // Lifetime
  PredicateType type;          // Type
};

// `where T: Clone, 'a: 'b` (the keyword included in the range).
struct WhereClause : Node {
  QUARVEL_NODE_VALUE(WhereClause)
  std::vector<WherePredicate> predicates;
};

// `<'a, T: Clone, const N: usize>` and the where clause. `range` covers the
// angle brackets only; the where clause has its own range.
struct Generics : Node {
  QUARVEL_NODE_VALUE(Generics)
  bool has_brackets = false;
  std::vector<GenericParam> params;
  std::optional<WhereClause> where_clause;

  std::vector<const TypeParam*> type_params() const;
};

// ----------------------------------------------------------------- types

enum class TypeKind : uint8_t {
  Array,        // [T; N]
  BareFn,       // for<'a> unsafe extern "C" fn(a: A, ...) -> R
  Group,        // invisible delimiters
  ImplTrait,    // impl A + B
  Infer,        // _
  Macro,        // m!(...)
  Never,        // !
  Paren,        // (T)
  Path,         // a::B<T>, <T as Trait>::X
  Ptr,          // *const T, *mut T
  Reference,    // &'a mut T
  Slice,        // [T]
  TraitObject,  // dyn A + 'a, or a bare `A + B` in bound position
  Tuple,        // (), (A,), (A, B)
  Verbatim,
};

struct BareFnArg : Node {
  QUARVEL_NODE_VALUE(BareFnArg)
  std::vector<Attribute> attrs;
  std::optional<Ident> name;  // `a: A` or `_: A`
  Box<Type> ty;
};

// A macro invocation `path!(tokens)`.
struct Macro : Node {
  QUARVEL_NODE_VALUE(Macro)
  Path path;
  Delimiter delimiter = Delimiter::Parenthesis;
  TokenRange tokens;  // inside the delimiters
};

// One layer of a run of references and raw pointers (`&'a mut`, `*const`).
struct PointerLayer {
  bool is_reference = true;          // `&`; false for `*`
  std::optional<Lifetime> lifetime;  // a reference's, when written
  bool mutability = false;
};

struct Type : Node {
  QUARVEL_NODE_VALUE(Type)
  TypeKind kind = TypeKind::Verbatim;

  // Array, Group, Paren, Ptr, Reference, Slice: the inner type. A run of
  // references and pointers is one node, so that `&&&..T` is parsed,
  // copied and walked without recursion per layer: `layers` holds them
  // outermost first, `elem` is the type under the last one, and `kind`,
  // `lifetime` and `mutability` are those of the outermost.
  Box<Type> elem;
  std::vector<PointerLayer> layers;
  // Tuple: the element types.
  std::vector<Type> elems;
  // Array: the length expression.
  Box<Expr> len;
  // Path: the optional qualified self and the path.
  std::optional<QSelf> qself;
  Path path;
  // Reference: the lifetime, when written. Ptr/Reference: `mut`.
  std::optional<Lifetime> lifetime;
  bool mutability = false;
  // ImplTrait, TraitObject: the bounds; `dyn` written.
  std::vector<TypeParamBound> bounds;
  bool dyn = false;
  // BareFn.
  std::optional<BoundLifetimes> fn_lifetimes;
  bool is_unsafe = false;
  Box<Lit> abi;  // extern "C", when the ABI is written
  bool has_extern = false;
  std::vector<BareFnArg> inputs;
  bool variadic = false;  // `...` last
  Box<Type> output;       // BareFn when `-> R` is written
  // Macro.
  Box<Macro> mac;
};

// ------------------------------------------------------------ expressions

// Each value names one expression kind; `expr_kind_name` gives the name used
// in "Unexpected type `{}`".
enum class ExprKind : uint8_t {
  Array,       // [a, b]
  Assign,      // a = b, a += b
  Async,       // async { }
  Await,       // x.await
  Binary,      // a + b
  Block,       // { }  'a: { }
  Break,       // break 'a x
  Call,        // f(x)
  Cast,        // x as T
  Closure,     // |x| x
  Const,       // const { }
  Continue,    // continue 'a
  Field,       // x.f, x.0
  ForLoop,     // for p in e { }
  Group,       // invisible delimiters
  If,          // if c { } else { }
  Index,       // a[i]
  Infer,       // _
  Let,         // let p = e
  Lit,         // 1, "x", -1
  Loop,        // loop { }
  Macro,       // m!(..)
  Match,       // match e { }
  MethodCall,  // x.f()
  Paren,       // (a)
  Path,        // a::b, <T as U>::c
  Range,       // a..b, ..=b
  RawAddr,     // &raw const x
  Reference,   // &x, &mut x
  Repeat,      // [x; n]
  Return,      // return x
  Struct,      // S { a: 1 }
  Try,         // x?
  TryBlock,    // try { }
  Tuple,       // (), (a,), (a, b)
  Unary,       // -x, !x, *x
  Unsafe,      // unsafe { }
  Verbatim,
  While,  // while c { }
  Yield,  // yield x
};

const char* expr_kind_name(ExprKind kind);
// The name of an expression's kind as syn, the runtime's parser, has it:
// compound assignment (`a += 1`) is a binary operation there.
struct Expr;
const char* expr_kind_name(const Expr& expr);

// One link of a chain kept flat: a prefix operator (`-`, `!`, `*`, `&`,
// `&mut`, `&raw const`) or a postfix form (`.f`, `.0`, `.f(..)`, `.await`,
// `(..)`, `[..]`, `?`) with the number of operands it adds (arguments, the
// index).
struct ExprLink {
  ExprKind kind = ExprKind::Verbatim;
  std::string_view op;  // the operator, or the field or method name
  uint32_t args = 0;
};

// An expression. Only what the engine reads is broken out; every expression
// keeps its tokens, so it can always be written back whole.
struct Expr : Node {
  QUARVEL_NODE_VALUE(Expr)
  ExprKind kind = ExprKind::Verbatim;
  // Operands in source order: Binary/Assign/Index/Range (present sides),
  // Unary/Reference/Cast/Field/Await/Try/Paren/Group/Return/Break/Yield
  // (the inner one, when written), Call (callee then args), MethodCall
  // (receiver then args), Array/Tuple elements, Repeat (value, count),
  // Struct (field values, then the base after `..`), If/While (condition),
  // ForLoop/Match (scrutinee), Let (value), Closure (body).
  std::vector<Expr> operands;
  // The operator text for Binary, Assign, Unary and Range (`+`, `+=`, `!`,
  // `..=`); the method or field name for MethodCall/Field.
  std::string_view op;
  // Chains are one node each, parsed, copied and destroyed without
  // recursion per link; only real nesting (groups, operands of another
  // precedence) nests nodes.
  // Binary: the operators between the operands, all of one precedence and
  // applied left to right (`a + b - c`: `+`, `-`; `op` is the first).
  std::vector<std::string_view> ops;
  // Unary/Reference/RawAddr: the prefixes, outermost first, over
  // operands[0] (`kind` and `op` are the outermost's). Await, Call, Field,
  // Index, MethodCall, Try: the postfix links in source order after
  // operands[0], their operands following it in that order (`kind` and
  // `op` are the last link's).
  std::vector<ExprLink> links;
  // Lit.
  Box<Lit> lit;
  // Path, Struct, Macro (its path); with Path, the qualified self.
  Box<Path> path;
  std::optional<QSelf> qself;
  // Cast: the target type.
  Box<Type> ty;
  // Macro invocation.
  Box<Macro> mac;
};

enum class GenericArgumentKind : uint8_t {
  Lifetime,    // 'a
  Type,        // T
  Const,       // 3, { N + 1 }, -1
  AssocType,   // Item = T, Item<'a> = T
  AssocConst,  // N = 3
  Constraint,  // Item: Bound + Bound
};

// One argument inside `<...>` of a path segment.
struct GenericArgument : Node {
  QUARVEL_NODE_VALUE(GenericArgument)
  GenericArgumentKind kind = GenericArgumentKind::Type;
  Lifetime lifetime;                   // Lifetime
  Box<Type> type;                      // Type, AssocType
  Box<Expr> expr;                      // Const, AssocConst
  Ident ident;                         // AssocType, AssocConst, Constraint
  Box<PathArguments> ident_arguments;  // `<'a>` after the name, when written
  std::vector<TypeParamBound> bounds;  // Constraint
};

// ------------------------------------------------------------ attributes

enum class MetaKind : uint8_t {
  Path,       // word
  List,       // name(...)
  NameValue,  // name = value
};

// The contents of an attribute or one item of a meta list.
struct Meta : Node {
  QUARVEL_NODE_VALUE(Meta)
  MetaKind kind = MetaKind::Path;
  Path path;
  // List: the delimiter and the tokens inside it, unparsed.
  Delimiter delimiter = Delimiter::Parenthesis;
  TokenRange tokens;
  // NameValue: the value.
  Box<Expr> value;
};

enum class AttrStyle : uint8_t { Outer, Inner };

// `#[meta]` (outer) or `#![meta]` (inner).
struct Attribute : Node {
  QUARVEL_NODE_VALUE(Attribute)
  AttrStyle style = AttrStyle::Outer;
  Meta meta;

  const Path& path() const { return meta.path; }
};

// ------------------------------------------------------------ items

enum class VisibilityKind : uint8_t {
  Inherited,   // nothing written
  Public,      // pub
  Crate,       // pub(crate)
  Super,       // pub(super)
  Self,        // pub(self)
  Restricted,  // pub(in path)
};

struct Visibility : Node {
  QUARVEL_NODE_VALUE(Visibility)
  VisibilityKind kind = VisibilityKind::Inherited;
  Path path;  // Restricted
};

enum class FieldsStyle : uint8_t {
  Named,    // { a: A }
  Unnamed,  // (A)
  Unit,     // nothing
};

struct Field : Node {
  QUARVEL_NODE_VALUE(Field)
  std::vector<Attribute> attrs;
  Visibility vis;
  std::optional<Ident> ident;  // Named fields only
  Type ty;
};

// A field list; `range` covers the braces or parentheses (empty for Unit).
struct FieldList : Node {
  QUARVEL_NODE_VALUE(FieldList)
  FieldsStyle style = FieldsStyle::Unit;
  std::vector<Field> fields;
};

struct Variant : Node {
  QUARVEL_NODE_VALUE(Variant)
  std::vector<Attribute> attrs;
  Ident ident;
  FieldList fields;
  Box<Expr> discriminant;  // when `= value` is written
};

enum class BodyKind : uint8_t { Struct, Enum, Union };

// The body of the item. Struct and Union use `fields`; Enum `variants`.
struct Body : Node {
  QUARVEL_NODE_VALUE(Body)
  BodyKind kind = BodyKind::Struct;
  FieldList fields;
  std::vector<Variant> variants;
};

struct DeriveInput : Node {
  QUARVEL_NODE_VALUE(DeriveInput)
  std::vector<Attribute> attrs;
  Visibility vis;
  Ident keyword;  // struct, enum or union
  Ident ident;
  Generics generics;
  Body body;
};

// A node parsed from text of its own (a string literal's contents), with
// the buffer it points into. Copies share the buffer.
template <typename T>
struct Owned {
  std::shared_ptr<const TokenBuffer> tokens;
  T node;
};

#undef QUARVEL_NODE_VALUE

}  // namespace quarvel::syntax
