#include "usage/type_params.h"

#include <string>

#include "base/abandon.h"
#include "syntax/node_text.h"

namespace quarvel {

namespace {

using syntax::TypeKind;

// Every rule merges into one growing set instead of building a set per
// level; the public functions start that set.
struct Walk {
  UsageOptions options;
  const IdentSet& type_set;
  IdentRefSet& out;

  void ident(const syntax::Ident& node) {
    auto it = type_set.find(node.name());
    if (it != type_set.end()) out.insert(std::string_view(*it));
  }

  void type(const syntax::Type& node) {
    switch (node.kind) {
      case TypeKind::Array:  // [E; N]: the length is an expression
      case TypeKind::Group:
      case TypeKind::Paren:
      case TypeKind::Ptr:
      case TypeKind::Reference:  // the lifetime never counts
      case TypeKind::Slice:
        if (node.elem) type(*node.elem);
        return;
      case TypeKind::BareFn:
        for (const syntax::BareFnArg& arg : node.inputs) bare_fn_arg(arg);
        if (node.output) type(*node.output);
        return;
      case TypeKind::ImplTrait:
      case TypeKind::TraitObject:
        for (const syntax::TypeParamBound& bound : node.bounds) type_param_bound(bound);
        return;
      case TypeKind::Path:
        path(node.path);
        if (options.include_type_path_qself() && node.qself) qself(*node.qself);
        return;
      case TypeKind::Tuple:
        for (const syntax::Type& elem : node.elems) type(elem);
        return;
      case TypeKind::Infer:
      case TypeKind::Macro:
      case TypeKind::Never:
      case TypeKind::Verbatim:
        return;
    }
  }

  void bare_fn_arg(const syntax::BareFnArg& node) {
    if (node.ty) type(*node.ty);
  }

  void path(const syntax::Path& node) {
    if (node.segments.empty()) return;
    // Only the first segment can name a parameter, and `::T` names none.
    if (!node.leading_colon) ident(node.segments.front().ident);
    for (const syntax::PathSegment& segment : node.segments) path_arguments(segment.arguments);
  }

  void path_arguments(const syntax::PathArguments& node) {
    switch (node.kind) {
      case syntax::PathArgumentsKind::None:
        return;
      case syntax::PathArgumentsKind::AngleBracketed:
        for (const syntax::GenericArgument& arg : node.args) generic_argument(arg);
        return;
      case syntax::PathArgumentsKind::Parenthesized:
        for (const syntax::Type& input : node.inputs) type(input);
        if (node.output) type(*node.output);
        return;
    }
  }

  void generic_argument(const syntax::GenericArgument& node) {
    switch (node.kind) {
      case syntax::GenericArgumentKind::Type:
      case syntax::GenericArgumentKind::AssocType:  // Item = T: the bound type
        if (node.type) type(*node.type);
        return;
      case syntax::GenericArgumentKind::Constraint:  // Item: A + B
        for (const syntax::TypeParamBound& bound : node.bounds) type_param_bound(bound);
        return;
      case syntax::GenericArgumentKind::Lifetime:
      case syntax::GenericArgumentKind::Const:
      case syntax::GenericArgumentKind::AssocConst:
        return;
    }
  }

  void qself(const syntax::QSelf& node) {
    if (node.ty) type(*node.ty);
  }

  void type_param_bound(const syntax::TypeParamBound& node) {
    switch (node.kind) {
      case syntax::TypeParamBoundKind::Trait:
        path(node.trait.path);
        return;
      case syntax::TypeParamBoundKind::Lifetime:
        return;
      case syntax::TypeParamBoundKind::PreciseCapture:
      case syntax::TypeParamBoundKind::Verbatim:
        break;
    }
    abandon("Unknown TypeParamBound: " + syntax::debug_string(node));
  }
};

template <typename Node, typename Rule>
IdentRefSet run(const Node& node, UsageOptions options, const IdentSet& type_set, Rule rule) {
  IdentRefSet out;
  Walk walk{options, type_set, out};
  (walk.*rule)(node);
  return out;
}

}  // namespace

IdentRefSet uses_type_params(const syntax::Ident& node, UsageOptions options, const IdentSet& type_set) {
  return run(node, options, type_set, &Walk::ident);
}
IdentRefSet uses_type_params(const syntax::Type& node, UsageOptions options, const IdentSet& type_set) {
  return run(node, options, type_set, &Walk::type);
}
IdentRefSet uses_type_params(const syntax::Path& node, UsageOptions options, const IdentSet& type_set) {
  return run(node, options, type_set, &Walk::path);
}
IdentRefSet uses_type_params(const syntax::PathArguments& node, UsageOptions options, const IdentSet& type_set) {
  return run(node, options, type_set, &Walk::path_arguments);
}
IdentRefSet uses_type_params(const syntax::GenericArgument& node, UsageOptions options, const IdentSet& type_set) {
  return run(node, options, type_set, &Walk::generic_argument);
}
IdentRefSet uses_type_params(const syntax::QSelf& node, UsageOptions options, const IdentSet& type_set) {
  return run(node, options, type_set, &Walk::qself);
}
IdentRefSet uses_type_params(const syntax::TypeParamBound& node, UsageOptions options, const IdentSet& type_set) {
  return run(node, options, type_set, &Walk::type_param_bound);
}
IdentRefSet uses_type_params(const syntax::BareFnArg& node, UsageOptions options, const IdentSet& type_set) {
  return run(node, options, type_set, &Walk::bare_fn_arg);
}
IdentRefSet uses_type_params(const syntax::Box<syntax::Type>& node, UsageOptions options,
                             const IdentSet& type_set) {
  return node ? uses_type_params(*node, options, type_set) : IdentRefSet{};
}
IdentRefSet uses_type_params(const codegen::Field& node, UsageOptions options, const IdentSet& type_set) {
  return node.ty ? uses_type_params(*node.ty, options, type_set) : IdentRefSet{};
}

}  // namespace quarvel
