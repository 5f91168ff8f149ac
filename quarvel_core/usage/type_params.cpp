/*
 * Finds the declared type parameters that a piece of type syntax mentions, by recursion over the
 * tree. uses_type_params creates an empty result set and a Walk that refers to it and to the
 * declared set; the visit overloads then call one another down the tree and insert into that one
 * set. Names are compared in a single place, the Ident overload, reached from a path's first
 * segment or from an Ident passed in directly. The template body lives here, so callers elsewhere
 * link against the instantiations at the end.
 */
#include "usage/type_params.h"

#include <string>

#include "base/abandon.h"
#include "syntax/node_text.h"

namespace quarvel::usage {

namespace {

using syntax::TypeKind;

// Every rule merges into one growing set instead of building a set per
// level; the public functions start that set.
struct Walk {
  UsageOptions options;
  // Borrowed, like `out`: a Walk must not outlive the call that built it.
  const IdentSet& type_set;
  IdentRefSet& out;

  void visit(const syntax::Ident& node) {
    auto it = type_set.find(node.name());
    // Inserts a view of the set's own string, not of the node's name, so the result stays valid
    // without the syntax tree for as long as `type_set` lives.
    if (it != type_set.end()) out.insert(std::string_view(*it));
  }

  void visit(const syntax::Type& node) {
    switch (node.kind) {
      case TypeKind::Array:  // [E; N]: the length is an expression
      case TypeKind::Group:
      case TypeKind::Paren:
      case TypeKind::Ptr:
      case TypeKind::Reference:  // the lifetime never counts
      case TypeKind::Slice:
        if (node.elem) visit(*node.elem);
        return;
      case TypeKind::BareFn:
        for (const syntax::BareFnArg& arg : node.inputs) visit(arg);
        if (node.output) visit(*node.output);
        return;
      case TypeKind::ImplTrait:
      case TypeKind::TraitObject:
        for (const syntax::TypeParamBound& bound : node.bounds) visit(bound);
        return;
      case TypeKind::Path:
        visit(node.path);
        // In `<T as Iterator>::Item` the path starts at `Iterator`, so T is reached through the
        // qself alone: {} for bounds, {T} for declarations.
        if (options.include_type_path_qself() && node.qself) visit(*node.qself);
        return;
      case TypeKind::Tuple:
        for (const syntax::Type& elem : node.elems) visit(elem);
        return;
      case TypeKind::Infer:
      case TypeKind::Macro:
      case TypeKind::Never:
      case TypeKind::Verbatim: return;
    }
  }

  void visit(const syntax::BareFnArg& node) {
    if (node.ty) visit(*node.ty);
  }

  void visit(const syntax::Path& node) {
    // front() below needs at least one segment.
    if (node.segments.empty()) return;
    // Only the first segment can name a parameter, and `::T` names none.
    if (!node.leading_colon) visit(node.segments.front().ident);
    // Arguments are walked whatever the first segment was: `a::B<T>::C<U>` yields T and U although
    // `a` is no parameter.
    for (const syntax::PathSegment& segment : node.segments) visit(segment.arguments);
  }

  void visit(const syntax::PathArguments& node) {
    switch (node.kind) {
      case syntax::PathArgumentsKind::None: return;
      case syntax::PathArgumentsKind::AngleBracketed:
        for (const syntax::GenericArgument& arg : node.args) visit(arg);
        return;
      case syntax::PathArgumentsKind::Parenthesized:
        for (const syntax::Type& input : node.inputs) visit(input);
        if (node.output) visit(*node.output);
        return;
    }
  }

  void visit(const syntax::GenericArgument& node) {
    switch (node.kind) {
      case syntax::GenericArgumentKind::Type:
      case syntax::GenericArgumentKind::AssocType:  // Item = T: the bound type
        if (node.type) visit(*node.type);
        return;
      case syntax::GenericArgumentKind::Constraint:  // Item: A + B
        for (const syntax::TypeParamBound& bound : node.bounds) visit(bound);
        return;
      case syntax::GenericArgumentKind::Lifetime:
      case syntax::GenericArgumentKind::Const:
      case syntax::GenericArgumentKind::AssocConst: return;
    }
  }

  void visit(const syntax::QSelf& node) {
    if (node.ty) visit(*node.ty);
  }

  void visit(const syntax::TypeParamBound& node) {
    switch (node.kind) {
      case syntax::TypeParamBoundKind::Trait: visit(node.trait.path); return;
      case syntax::TypeParamBoundKind::Lifetime: return;
      case syntax::TypeParamBoundKind::PreciseCapture:
      case syntax::TypeParamBoundKind::Verbatim: break;
    }
    // The kinds that break out of the switch land here. Abandoning throws, so names already
    // inserted are not returned.
    abandon("Unknown TypeParamBound: " + syntax::debug_string(node));
  }
};

}  // namespace

template <typename Node>
IdentRefSet uses_type_params(const Node& node, UsageOptions options, const IdentSet& type_set) {
  IdentRefSet out;
  // The braces fill Walk's members in declaration order, so reordering the fields means changing
  // this line too.
  Walk{options, type_set, out}.visit(node);
  return out;
}

// A new node type needs a visit overload above and an instantiation here; without the latter,
// calls from other sources fail to link.
template IdentRefSet uses_type_params(const syntax::Ident&, UsageOptions, const IdentSet&);
template IdentRefSet uses_type_params(const syntax::Type&, UsageOptions, const IdentSet&);
template IdentRefSet uses_type_params(const syntax::Path&, UsageOptions, const IdentSet&);
template IdentRefSet uses_type_params(const syntax::PathArguments&, UsageOptions, const IdentSet&);
template IdentRefSet uses_type_params(const syntax::GenericArgument&, UsageOptions, const IdentSet&);
template IdentRefSet uses_type_params(const syntax::QSelf&, UsageOptions, const IdentSet&);
template IdentRefSet uses_type_params(const syntax::TypeParamBound&, UsageOptions, const IdentSet&);
template IdentRefSet uses_type_params(const syntax::BareFnArg&, UsageOptions, const IdentSet&);

}  // namespace quarvel::usage
