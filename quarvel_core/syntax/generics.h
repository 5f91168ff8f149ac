// Generics for an impl block: the impl generics (parameters with their
// bounds, defaults dropped), the type generics (names only) and the where
// clause as written; and adding a bound to chosen type parameters.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/function_ref.h"
#include "syntax/ast.h"
#include "syntax/imports.h"

namespace quarvel::syntax {

// `<'a: 'b, T: Clone, const N: usize>`, the parameters' attributes and
// defaults dropped; nothing without parameters.
void write_impl_generics(TokenBuffer& out, const Generics& generics);
// `<'a, T, N>`; nothing without parameters.
void write_type_generics(TokenBuffer& out, const Generics& generics);
// `where ...` as written; nothing when absent or without predicates.
void write_where_clause(TokenBuffer& out, const Generics& generics);

// The generics themselves: `<params as written>` (defaults kept) and the
// where clause, rebuilt from the nodes so that added bounds appear.
void write_generics(TokenBuffer& out, const Generics& generics);
// A parameter as an impl declares it (no attributes, no default), or as
// written.
enum class ParamForm : uint8_t { Impl, AsWritten };
void write_generic_param(TokenBuffer& out, const GenericParam& param, ParamForm form);

// A plain trait bound on `path`: no parentheses, no `?`, no `for<..>`.
TypeParamBound trait_bound(const Path& path);

// Appends `bound` to the bounds of every type parameter whose identifier
// `applies_to` accepts, after the bounds it has. Lifetime and const
// parameters and the where clause are left alone.
Generics add_type_param_bound(Generics generics, const TypeParamBound& bound,
                              FunctionRef<bool(std::string_view)> applies_to);

}  // namespace quarvel::syntax
