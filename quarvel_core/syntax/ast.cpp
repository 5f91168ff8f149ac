/*
 * Gives the syntax nodes their copy, move and destruction, and answers small questions about them:
 * the text of an identifier, whether a path is a single name, which generics are types, and what a
 * literal or expression kind is called in messages. Identifiers store no text, so each query goes
 * back to the token buffer, which must still be alive. The path and generics queries return
 * pointers into the node they were asked on.
 */
#include "syntax/ast.h"

namespace quarvel::syntax {

// The list below must match the nodes that use `QUARVEL_NODE_VALUE` in the header: one missing
// here fails to link once it is used, and one not declared there does not compile. All node types
// are complete at this point, which vectors of forward-declared nodes need in order to be copied
// or destroyed. The `noexcept` moves let a growing `std::vector` move its nodes instead of copying
// whole subtrees.
#define QUARVEL_NODE_VALUE_DEFINITIONS(X)  \
  X::X() = default;                        \
  X::X(const X&) = default;                \
  X::X(X&&) noexcept = default;            \
  X& X::operator=(const X&) = default;     \
  X& X::operator=(X&&) noexcept = default; \
  X::~X() = default;

QUARVEL_NODE_VALUE_DEFINITIONS(Lit)
QUARVEL_NODE_VALUE_DEFINITIONS(PathArguments)
QUARVEL_NODE_VALUE_DEFINITIONS(PathSegment)
QUARVEL_NODE_VALUE_DEFINITIONS(Path)
QUARVEL_NODE_VALUE_DEFINITIONS(QSelf)
QUARVEL_NODE_VALUE_DEFINITIONS(BoundLifetimes)
QUARVEL_NODE_VALUE_DEFINITIONS(TraitBound)
QUARVEL_NODE_VALUE_DEFINITIONS(PreciseCapture)
QUARVEL_NODE_VALUE_DEFINITIONS(TypeParamBound)
QUARVEL_NODE_VALUE_DEFINITIONS(LifetimeParam)
QUARVEL_NODE_VALUE_DEFINITIONS(TypeParam)
QUARVEL_NODE_VALUE_DEFINITIONS(ConstParam)
QUARVEL_NODE_VALUE_DEFINITIONS(GenericParam)
QUARVEL_NODE_VALUE_DEFINITIONS(PredicateLifetime)
QUARVEL_NODE_VALUE_DEFINITIONS(PredicateType)
QUARVEL_NODE_VALUE_DEFINITIONS(WherePredicate)
QUARVEL_NODE_VALUE_DEFINITIONS(WhereClause)
QUARVEL_NODE_VALUE_DEFINITIONS(Generics)
QUARVEL_NODE_VALUE_DEFINITIONS(BareFnArg)
QUARVEL_NODE_VALUE_DEFINITIONS(Macro)
QUARVEL_NODE_VALUE_DEFINITIONS(Type)
QUARVEL_NODE_VALUE_DEFINITIONS(Expr)
QUARVEL_NODE_VALUE_DEFINITIONS(GenericArgument)
QUARVEL_NODE_VALUE_DEFINITIONS(Meta)
QUARVEL_NODE_VALUE_DEFINITIONS(Attribute)
QUARVEL_NODE_VALUE_DEFINITIONS(Visibility)
QUARVEL_NODE_VALUE_DEFINITIONS(Field)
QUARVEL_NODE_VALUE_DEFINITIONS(FieldList)
QUARVEL_NODE_VALUE_DEFINITIONS(Variant)
QUARVEL_NODE_VALUE_DEFINITIONS(Body)
QUARVEL_NODE_VALUE_DEFINITIONS(DeriveInput)

#undef QUARVEL_NODE_VALUE_DEFINITIONS

std::string_view Ident::name() const {
  // Without this check a default-made identifier would index a buffer it does not have. It yields
  // an empty name instead.
  if (empty_ident()) return {};
  return range.buffer->text_of((*range.buffer)[range.begin]);
}

bool Ident::is_raw() const { return !empty_ident() && (*range.buffer)[range.begin].is_raw(); }

// The range is tested first, because an empty one has no token at `begin` to look at.
bool Ident::empty_ident() const { return range.empty() || (*range.buffer)[range.begin].kind != TokenKind::Ident; }

// `name()` leaves the raw marker out, so it is put back here: a raw `type` gives "r#type". Without
// an identifier token the result is empty.
std::string Ident::text() const {
  std::string s = is_raw() ? "r#" : "";
  s.append(name());
  return s;
}

// `a` qualifies; `::a`, `a::b` and `a<T>` do not. The pointer leads into `segments`, so it lasts
// only until the path is changed or destroyed.
const Ident* Path::get_ident() const {
  if (leading_colon || segments.size() != 1 || !segments[0].arguments.is_none()) return nullptr;
  return &segments[0].ident;
}

// Compares without the raw marker, so `r#with` matches "with".
bool Path::is_ident(std::string_view name) const {
  const Ident* ident = get_ident();
  return ident != nullptr && ident->name() == name;
}

// Keeps the declaration order: `<'a, T, const N: usize, U>` gives T and U. The pointers lead into
// `params`, so adding a parameter or destroying the generics leaves them dangling.
std::vector<const TypeParam*> Generics::type_params() const {
  std::vector<const TypeParam*> out;
  for (const GenericParam& p : params)
    if (p.kind == GenericParamKind::Type) out.push_back(&p.type);
  return out;
}

const char* lit_kind_name(LitKind kind) {
  switch (kind) {
    case LitKind::Str: return "string";
    case LitKind::ByteStr: return "byte string";
    case LitKind::Byte: return "byte";
    case LitKind::Char: return "char";
    case LitKind::Int: return "int";
    case LitKind::Float: return "float";
    case LitKind::Bool: return "bool";
    case LitKind::Verbatim: return "verbatim";
    case LitKind::CStr: return "unknown";
  }
  // Every enumerator returns above, so only a value outside the enum gets here. With no `default`
  // in the switch, compilers can warn when a new kind has no name.
  return "unknown";
}

const char* expr_kind_name(ExprKind kind) {
  switch (kind) {
    case ExprKind::Array: return "array";
    case ExprKind::Assign: return "assign";
    case ExprKind::Async: return "async";
    case ExprKind::Await: return "await";
    case ExprKind::Binary: return "binary";
    case ExprKind::Block: return "block";
    case ExprKind::Break: return "break";
    case ExprKind::Call: return "call";
    case ExprKind::Cast: return "cast";
    case ExprKind::Closure: return "closure";
    case ExprKind::Const: return "const";
    case ExprKind::Continue: return "continue";
    case ExprKind::Field: return "field";
    case ExprKind::ForLoop: return "for_loop";
    case ExprKind::Group: return "group";
    case ExprKind::If: return "if";
    case ExprKind::Index: return "index";
    case ExprKind::Infer: return "infer";
    case ExprKind::Let: return "let";
    case ExprKind::Lit: return "lit";
    case ExprKind::Loop: return "loop";
    case ExprKind::Macro: return "macro";
    case ExprKind::Match: return "match";
    case ExprKind::MethodCall: return "method_call";
    case ExprKind::Paren: return "paren";
    case ExprKind::Path: return "path";
    case ExprKind::Range: return "range";
    case ExprKind::RawAddr: return "unknown";
    case ExprKind::Reference: return "reference";
    case ExprKind::Repeat: return "repeat";
    case ExprKind::Return: return "return";
    case ExprKind::Struct: return "struct";
    case ExprKind::Try: return "try";
    case ExprKind::TryBlock: return "try_block";
    case ExprKind::Tuple: return "tuple";
    case ExprKind::Unary: return "unary";
    case ExprKind::Unsafe: return "unsafe";
    case ExprKind::Verbatim: return "verbatim";
    case ExprKind::While: return "while";
    case ExprKind::Yield: return "yield";
  }
  return "unknown";
}

const char* expr_kind_name(const Expr& expr) {
  // `a += 1` has the kind `Assign` with the operator `+=` and is named "binary"; `a = 1` stays
  // "assign". The overload that takes only a kind cannot tell them apart and says "assign" for
  // both, so pass the whole expression when there is one.
  if (expr.kind == ExprKind::Assign && expr.op != "=") return "binary";
  return expr_kind_name(expr.kind);
}

}  // namespace quarvel::syntax
