// Which of a set of type parameters a piece of type syntax mentions. A
// pure walk over the syntax: a path counts as a use of a parameter when its
// first segment is spelled like it (`T`, `T::Item`, but not `a::T` or
// `::T`); parameters inside generic arguments count at any depth;
// expressions inside types (array lengths, const arguments) and lifetimes
// never count.
#pragma once

#include <optional>
#include <vector>

#include "syntax/ast.h"
#include "usage/ident_set.h"
#include "usage/imports.h"
#include "usage/options.h"

namespace quarvel::usage {

// The members of `type_set` that the node uses. The views of the result
// point into `type_set`. Defined for the syntax nodes that can occur in a
// type: Ident, Type, Path, PathArguments, GenericArgument, QSelf,
// TypeParamBound and BareFnArg.
//
// A type-parameter bound that is neither a trait nor a lifetime (`use<..>`,
// unparsed bound tokens) abandons the expansion with "Unknown
// TypeParamBound: ...".
template <typename Node>
IdentRefSet uses_type_params(const Node& node, UsageOptions options, const IdentSet& type_set);

// A return type: none written (`-> ()` implied) uses nothing.
inline IdentRefSet uses_type_params(const syntax::Box<syntax::Type>& node, UsageOptions options,
                                    const IdentSet& type_set) {
  return node ? uses_type_params(*node, options, type_set) : IdentRefSet{};
}

// An absent optional node uses nothing.
template <typename T>
IdentRefSet uses_type_params(const std::optional<T>& node, UsageOptions options, const IdentSet& type_set) {
  return node ? uses_type_params(*node, options, type_set) : IdentRefSet{};
}

// The union over a sequence of nodes, in iteration order, merged into one
// set that reserves room for as many members as `type_set` has.
template <typename Range>
IdentRefSet collect_type_params(const Range& nodes, UsageOptions options, const IdentSet& type_set) {
  IdentRefSet out;
  out.reserve(type_set.size());
  for (const auto& node : nodes) out = union_in_place(std::move(out), uses_type_params(node, options, type_set));
  return out;
}

// A sequence of nodes (separated by commas or `+`) uses the union of what
// its elements use.
template <typename T>
IdentRefSet uses_type_params(const std::vector<T>& nodes, UsageOptions options, const IdentSet& type_set) {
  return collect_type_params(nodes, options, type_set);
}

// As collect_type_params, with the identifiers copied out so that the
// result does not borrow `type_set`.
template <typename Range>
IdentSet collect_type_params_cloned(const Range& nodes, UsageOptions options, const IdentSet& type_set) {
  IdentRefSet found = collect_type_params(nodes, options, type_set);
  IdentSet out;
  out.reserve(found.size());
  for (std::string_view name : found) out.emplace(name);
  return out;
}

}  // namespace quarvel::usage
