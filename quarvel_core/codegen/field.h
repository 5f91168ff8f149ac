// The code-generation record of one field, made from the field's option
// record by `Field::from_options`. It borrows from the InputField (and so
// from the derive input) and lives only while one impl is written. The
// generators (declaration, match arm, presence check, initializer, flatten
// initializer) are built over it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codegen/default_code.h"
#include "codegen/imports.h"
#include "codegen/postfix_transform.h"
#include "options/input_field.h"
#include "syntax/ast.h"
#include "usage/type_params.h"

namespace quarvel::codegen {

// Where the split form of a wide field list (`wide_fields.h`) keeps a
// field while it is read: its value at `value` in the tuple local
// `__slots_#chunk`, a `multiple` field's count of items at `seen` there,
// and an inherited default at `inherited` in `__default_#chunk`.
struct FieldSlot {
  uint32_t chunk = 0;
  uint32_t value = 0;
  uint32_t seen = 0;
  uint32_t inherited = 0;
};

struct Field {
  // Borrows from `field`.
  static Field from_options(const options::InputField& field);

  // The name written inside the attribute (after `rename` or the
  // container's `rename_all`).
  std::string attribute_name;
  // The field's identifier; also the name of the generated local. For a
  // positional field it is `__unnamed` at the call site.
  const syntax::Ident* ident = nullptr;
  const syntax::Type* ty = nullptr;
  // The default after inheritance; always present when `skip` is true.
  std::optional<DefaultCode> default_expression;
  // The `with` expression (a path or a closure). Null means the default
  // conversion `::quarvel::FromMeta::from_meta`, written with every token
  // spanned at `ty` so that a type without the conversion is reported there.
  const syntax::Expr* with_callable = nullptr;
  std::optional<PostfixTransform> post_transform;
  bool skip = false;
  bool multiple = false;
  // Never together with rename, with, multiple or skip.
  bool flatten = false;
  // Set on every field of a wide list; none keeps the field in a local
  // named as the field.
  std::optional<FieldSlot> slot;

  // The name offered among the alternatives of an unknown-field error:
  // none for a skipped or flattened field.
  std::optional<std::string_view> as_name() const {
    if (skip || flatten) return std::nullopt;
    return std::string_view(attribute_name);
  }
};

// A code-generation field uses what its type uses.
inline IdentRefSet uses_type_params(const Field& node, UsageOptions options, const IdentSet& type_set) {
  return node.ty ? usage::uses_type_params(*node.ty, options, type_set) : IdentRefSet{};
}

}  // namespace quarvel::codegen
