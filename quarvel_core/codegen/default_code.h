// The code-generation form of a default: where a field (or the container)
// takes its value from when it is not given. Plain data borrowed from the
// option records; the generator writes it as
//   Inherit  -> `__default.#ident`
//   Explicit -> `#path()`
//   Trait    -> `::quarvel::export::Default::default()`, every token spanned
//               at `span`
#pragma once

#include <cstdint>
#include <optional>

#include "codegen/imports.h"
#include "error/error.h"
#include "options/core.h"
#include "options/input_field.h"
#include "syntax/ast.h"

namespace quarvel::codegen {

struct DefaultCode {
  enum class Kind : uint8_t { Inherit, Explicit, Trait };

  Kind kind = Kind::Trait;
  // Inherit: the field's identifier (the same-named field of the
  // container's default value).
  const syntax::Ident* ident = nullptr;
  // Explicit: the function called with no arguments.
  const syntax::Path* path = nullptr;
  // Trait: the span of the word that asked for the type's own default (the
  // `default` word, or the `skip` item, or the `from_ident` key).
  SpanId span = SpanId::call_site();

  static DefaultCode inherit(const syntax::Ident& ident) {
    DefaultCode d;
    d.kind = Kind::Inherit;
    d.ident = &ident;
    return d;
  }
  static DefaultCode explicit_path(const syntax::Path& path) {
    DefaultCode d;
    d.kind = Kind::Explicit;
    d.path = &path;
    return d;
  }
  // The settled default of a field, borrowed from its option record; none
  // when the field has no default.
  static std::optional<DefaultCode> for_field(const options::InputField& field);
  // The container's default; `Inherit` cannot occur there.
  static std::optional<DefaultCode> for_container(const options::Core& core);

  static DefaultCode trait(SpanId span) {
    DefaultCode d;
    d.kind = Kind::Trait;
    d.span = span;
    return d;
  }
};

}  // namespace quarvel::codegen
