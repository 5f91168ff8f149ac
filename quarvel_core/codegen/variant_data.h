// `FieldsGen`: the code that reads a list of named fields out of a meta
// list: the locals, the loop over `__items` with its handling of unknown
// names and stray literals, the checks for missing fields and the
// initialisers. It serves the container's own fields and the fields of a
// struct-style enum variant alike.
#pragma once

#include <string_view>

#include "ast/data.h"
#include "codegen/field.h"
#include "codegen/imports.h"
#include "tokens/token.h"

namespace quarvel::codegen {

class FieldsGen {
 public:
  // `helper_prefix` begins the names of a wide list's functions
  // (`wide_fields.h`).
  FieldsGen(const ast::Fields<Field>& field_list, bool allow_unknown_fields, std::string_view helper_prefix = {})
      : field_list_(field_list), allow_unknown_fields_(allow_unknown_fields), helper_prefix_(helper_prefix) {}

  // Each appends its piece to `out`.

  // Struct style only; any other style abandons the expansion.
  void declarations(TokenBuffer& out) const;
  // `for __item in __items { ... }`
  void core_loop(TokenBuffer& out) const;
  // Struct style only: the flattened field's conversion of the unclaimed
  // items (when a field is flattened), then each field's presence check.
  void require_fields(TokenBuffer& out) const;
  // The same for a field list of any style (the container's own fields).
  void presence_checks(TokenBuffer& out) const;
  // The statements that compute the fields' values before the struct
  // literal: nothing unless the list is wide (`wide_fields.h`).
  void values(TokenBuffer& out) const;
  // The entries of the struct literal, separated by commas.
  void initializers(TokenBuffer& out) const;

 private:
  const ast::Fields<Field>& field_list_;
  bool allow_unknown_fields_;
  std::string_view helper_prefix_;
};

}  // namespace quarvel::codegen
