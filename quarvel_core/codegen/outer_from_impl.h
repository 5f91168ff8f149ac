// The impl block around a derive's methods: the trait, the bound given to
// the type parameters the fields use, and the type with its generics.
#pragma once

#include <string_view>

#include "codegen/imports.h"
#include "codegen/quote.h"
#include "codegen/trait_impl.h"
#include "options/derive_table.h"
#include "syntax/ast.h"
#include "tokens/token.h"
#include "usage/ident_set.h"

namespace quarvel::codegen {

// The bound added to the type parameters the fields use: the fields are
// read with FromMeta, whatever the trait.
inline constexpr std::string_view kFieldBound = "::quarvel::FromMeta";

// `generics` with `bound` appended to the bounds of every type parameter in
// `applies_to`. Lifetimes, consts, other parameters and the where clause
// are left as written.
syntax::Generics compute_impl_bounds(const syntax::Path& bound, syntax::Generics generics, const IdentSet& applies_to);

// `#[automatically_derived] #[allow(...)] impl<..> #trait_path for Name<..>
// where .. { #body }`, for the type of `model`.
void wrap(const TraitImpl& model, std::string_view trait_path, const QuoteArg& body, TokenBuffer& out);

// `fn #method(#param: #param_type) -> ::quarvel::Result<Self>`: the head of
// the one method of `row`'s trait.
void method_signature(const options::DeriveRow& row, TokenBuffer& out);

// An impl of `row`'s trait for the input's type that is written beside
// option errors, so that the macro's crate sees the trait implemented and
// reports only those errors, not each call of a method it lacks: the
// type's own generics, with no bound added, and a method whose body never
// runs (the crate does not compile). FromMeta's methods all have defaults,
// so its impl is empty; the retired derive has no trait and writes none.
// The outer derives' `ExtractAttributes` is written beside, naming no
// attribute.
void stand_in_impl(const options::DeriveRow& row, const syntax::DeriveInput& input, TokenBuffer& out);

}  // namespace quarvel::codegen
