// The model of one trait implementation about to be written for the user's
// type: its identifier, generics, body (code-generation fields and
// variants), container default, post-transform and whether unknown items
// are tolerated. It hands out the pieces every derive's conversion function
// is assembled from, in the order the derives rely on: local declarations
// and the error declaration, the reading loop, the missing-field checks,
// the error check, the default declaration, the initialisers, the
// post-transform call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ast/data.h"
#include "base/function_ref.h"
#include "codegen/error.h"
#include "codegen/field.h"
#include "codegen/imports.h"
#include "codegen/variant.h"
#include "codegen/variant_data.h"
#include "syntax/ast.h"
#include "usage/ident_set.h"

namespace quarvel::options {
struct Core;
}

namespace quarvel::codegen {

using FieldFilter = FunctionRef<bool(const Field&)>;
using VariantFilter = FunctionRef<bool(const Variant&)>;

struct TraitImpl {
  const syntax::Ident* ident = nullptr;
  // As written, where clause included.
  const syntax::Generics* generics = nullptr;
  ast::Data<Variant, Field> data = ast::Data<Variant, Field>::struct_of({});
  // At container level only the Explicit and Trait forms occur.
  std::optional<DefaultCode> default_expression;
  std::optional<PostfixTransform> post_transform;
  bool allow_unknown_fields = false;
  // The beginning of the names of the functions a wide struct is read with
  // (`wide_fields.h`); see `name_helpers`.
  std::string helper_prefix;

  // The model made from the container's options: each field and variant as
  // its code-generation record. It borrows from `core`.
  static TraitImpl from_core(const options::Core& core);

  // Names the functions of wide field lists after the trait's `method`:
  // `__from_list_` for the struct's own fields, `__from_list_v2_` for
  // those of the third variant.
  void name_helpers(std::string_view method);

  // The identifiers of the type parameters (not lifetimes or consts).
  IdentSet declared_type_params() const;
  // The declared parameters that the fields of non-skipped variants and the
  // non-skipped fields use: the ones to bound.
  IdentSet used_type_params() const;
  IdentSet type_params_matching(FieldFilter field_filter, VariantFilter variant_filter) const;
  static IdentSet type_params_in_fields(const ast::Fields<Field>& fields, FieldFilter field_filter,
                                        const IdentSet& declared);

  ErrorDeclaration declare_errors() const { return {}; }
  ErrorCheck check_errors() const { return {}; }
  // The pieces below append to `out`.

  // Each field's declaration; nothing for an enum.
  void local_declarations(TokenBuffer& out) const;
  // The flattened field's conversion, then each field's presence check;
  // nothing for an enum.
  void require_fields(TokenBuffer& out) const;
  // `let __default: Self = #expr;` when there is a container default.
  void fallback_decl(TokenBuffer& out) const;
  // `.map(f)` or `.and_then(f)` when the container has one; false when it
  // has none and nothing was written.
  bool post_transform_call(TokenBuffer& out) const;
  // Struct bodies only: an enum abandons the expansion.
  FieldsGen make_field_ctx() const;
  void core_loop(TokenBuffer& out) const { make_field_ctx().core_loop(out); }
  // The statements before the struct literal that the initialisers read
  // (a wide struct's values); nothing for an enum.
  void values(TokenBuffer& out) const;
  void initializers(TokenBuffer& out) const { make_field_ctx().initializers(out); }
  // The functions that wide field lists are read with, for an inherent
  // impl of the type; nothing when no list is wide.
  void helpers(TokenBuffer& out) const;
};

}  // namespace quarvel::codegen
