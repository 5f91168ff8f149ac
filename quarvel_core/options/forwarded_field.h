// The user's field that receives the forwarded attributes (`attrs`), with
// its one option: `with = path`, a function that converts the list.
#pragma once

#include <optional>

#include "from_meta/from_meta.h"
#include "options/framework.h"
#include "options/imports.h"
#include "syntax/ast.h"

namespace quarvel::options {

struct ForwardedField {
  // The one option key.
  static constexpr std::string_view kWith = "with";

  syntax::Ident ident;
  // The field's type: what the body's extraction reads the element types
  // of (`ast::Data<V, F>`, `ast::Fields<F>`).
  syntax::Type ty;
  std::optional<OwnedPath> with;

  // A named field only ("forwarded field must be named field"), then its
  // helper attributes.
  [[nodiscard]] static Result<ForwardedField> from_field(const syntax::Field& field);

  [[nodiscard]] Result<Unit> parse_nested(const syntax::Meta& item);
};

}  // namespace quarvel::options
