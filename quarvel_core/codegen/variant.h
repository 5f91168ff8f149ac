// The code-generation record of one enum variant, made from the variant's
// option record by `Variant::from_options`. It borrows from the option records
// and lives only while one impl is written; the unit and data match arms
// and the fields generator are built over it.
#pragma once

#include <string>
#include <string_view>

#include "ast/data.h"
#include "codegen/field.h"
#include "codegen/imports.h"
#include "options/input_variant.h"
#include "syntax/ast.h"

namespace quarvel::codegen {

struct Variant {
  // Borrows from `variant` and from `enum_ident`.
  static Variant from_options(const options::InputVariant& variant, const syntax::Ident& enum_ident);

  // The name written inside attributes: `rename`, else the identifier under
  // the container's `rename_all` rule.
  std::string attribute_name;
  // The variant's identifier, used to build the value.
  const syntax::Ident* variant_name = nullptr;
  // The identifier of the enum being derived.
  const syntax::Ident* enum_name = nullptr;
  // The variant's fields with their style.
  ast::Fields<Field> field_list;
  bool skip = false;
  // The container's `allow_unknown_fields`, as inherited.
  bool allow_unknown_fields = false;
  // The beginning of the names of the functions a wide list of fields is
  // read with (`wide_fields.h`), given by `TraitImpl::name_helpers`.
  std::string helper_prefix;

  // The name offered among the alternatives of the enum's unknown-variant
  // error; skipped variants are offered too.
  std::string_view as_name() const { return attribute_name; }
};

}  // namespace quarvel::codegen
