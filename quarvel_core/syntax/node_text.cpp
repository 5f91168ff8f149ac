/*
 * Copies runs of source tokens into a buffer and builds text from them. write_tokens does the
 * copying, to_text runs it on a temporary buffer and prints the result, and the debug_string
 * overloads pick a label from the node's kind and pass it to wrap, which puts the to_text output
 * in parentheses after it. The text comes from the node's token range, not from its parsed fields,
 * so changing a field of a node does not change what is printed for it.
 */
#include "syntax/node_text.h"

#include "syntax/printer.h"

namespace quarvel::syntax {

void write_tokens(TokenBuffer& out, const TokenRange& range) {
  if (range.empty()) return;
  const TokenBuffer& in = *range.buffer;
  // Groups opened in the range, by source index of the Open, with the
  // index of the copy; delimiters whose partner lies outside are dropped.
  struct OpenGroup {
    TokenIndex source;
    TokenIndex copy;
  };
  // Holds just the Opens that were copied, innermost last, so looking at the back is enough to
  // tell whether a Close has a copied partner.
  std::vector<OpenGroup> open;
  for (uint32_t i = range.begin.value(); i < range.end.value(); ++i) {
    const Token& t = in.at(i);
    switch (t.kind) {
      case TokenKind::Ident: out.push_ident(in.text_of(t), t.span_id(), t.is_raw()); break;
      case TokenKind::Punct: out.push_punct(t.punct(), t.spacing(), t.span_id()); break;
      case TokenKind::Literal: out.push_literal(in.text_of(t), t.span_id()); break;
      case TokenKind::Open:
        // In a range of tokens 5 to 9 (end 10), an Open at 6 with its partner at 12 fails 12 < 10
        // and is not copied. The loop still walks its contents, so those tokens are written
        // without the delimiter.
        if (t.partner() < range.end)
          open.push_back({TokenIndex(i), out.open_group(t.delimiter(), t.span_id(), t.whole_span())});
        break;
      case TokenKind::Close:
        // A Close whose Open lies before the range finds an empty stack or a different source
        // index and is skipped. close_group takes the index in `out`, which can differ from the
        // source index when `out` already held tokens or the range starts late.
        if (!open.empty() && open.back().source == t.partner()) {
          out.close_group(open.back().copy, t.span_id());
          open.pop_back();
        }
        break;
    }
  }
}

std::string to_text(const TokenRange& range) {
  TokenBuffer copy;
  write_tokens(copy, range);
  return print_tokens(copy);
}

namespace {

// Takes the Node base by reference, so one helper serves all the debug_string overloads; to_text
// reads nothing but the range.
std::string wrap(std::string_view name, const Node& node) {
  std::string s(name);
  s += '(';
  s += to_text(node);
  s += ')';
  return s;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a LitKind is added. The return after it covers values outside the enumerators.
const char* lit_debug_name(LitKind kind) {
  switch (kind) {
    case LitKind::Str: return "Lit::Str";
    case LitKind::ByteStr: return "Lit::ByteStr";
    case LitKind::CStr: return "Lit::CStr";
    case LitKind::Byte: return "Lit::Byte";
    case LitKind::Char: return "Lit::Char";
    case LitKind::Int: return "Lit::Int";
    case LitKind::Float: return "Lit::Float";
    case LitKind::Bool: return "Lit::Bool";
    case LitKind::Verbatim: return "Lit::Verbatim";
  }
  return "Lit";
}

const char* type_debug_name(TypeKind kind) {
  switch (kind) {
    case TypeKind::Array: return "Type::Array";
    case TypeKind::BareFn: return "Type::BareFn";
    case TypeKind::Group: return "Type::Group";
    case TypeKind::ImplTrait: return "Type::ImplTrait";
    case TypeKind::Infer: return "Type::Infer";
    case TypeKind::Macro: return "Type::Macro";
    case TypeKind::Never: return "Type::Never";
    case TypeKind::Paren: return "Type::Paren";
    case TypeKind::Path: return "Type::Path";
    case TypeKind::Ptr: return "Type::Ptr";
    case TypeKind::Reference: return "Type::Reference";
    case TypeKind::Slice: return "Type::Slice";
    case TypeKind::TraitObject: return "Type::TraitObject";
    case TypeKind::Tuple: return "Type::Tuple";
    case TypeKind::Verbatim: return "Type::Verbatim";
  }
  return "Type";
}

}  // namespace

std::string debug_string(const Lit& lit) { return wrap(lit_debug_name(lit.kind), lit); }

// The temporary string lives until the full expression ends, so the view that wrap receives stays
// valid during the call.
std::string debug_string(const Expr& expr) { return wrap(std::string("Expr::") + expr_kind_name(expr.kind), expr); }

std::string debug_string(const Type& type) { return wrap(type_debug_name(type.kind), type); }

std::string debug_string(const Path& path) { return wrap("Path", path); }

std::string debug_string(const Meta& meta) {
  const char* name = meta.kind == MetaKind::Path   ? "Meta::Path"
                     : meta.kind == MetaKind::List ? "Meta::List"
                                                   : "Meta::NameValue";
  return wrap(name, meta);
}

std::string debug_string(const Attribute& attr) { return wrap("Attribute", attr); }

std::string debug_string(const TypeParamBound& bound) {
  switch (bound.kind) {
    case TypeParamBoundKind::Trait: return wrap("TypeParamBound::Trait", bound);
    case TypeParamBoundKind::Lifetime: return wrap("TypeParamBound::Lifetime", bound);
    case TypeParamBoundKind::PreciseCapture: return wrap("TypeParamBound::PreciseCapture", bound);
    // Verbatim leaves the switch to share the final return, which also gives the function a result
    // for an unlisted value.
    case TypeParamBoundKind::Verbatim: break;
  }
  return wrap("TypeParamBound::Verbatim", bound);
}

std::string debug_string(const GenericParam& param) {
  switch (param.kind) {
    case GenericParamKind::Lifetime: return wrap("GenericParam::Lifetime", param);
    case GenericParamKind::Type: return wrap("GenericParam::Type", param);
    case GenericParamKind::Const: break;
  }
  return wrap("GenericParam::Const", param);
}

std::string debug_string(const WherePredicate& predicate) {
  return wrap(predicate.kind == WherePredicateKind::Lifetime ? "WherePredicate::Lifetime" : "WherePredicate::Type",
              predicate);
}

}  // namespace quarvel::syntax
