// What the outer derives forward to the user's `attrs` field, borrowed
// from their options (`ForwardAttrs::from_options`). The generators of
// the attribute walk (the forwarding declaration, match arms, value
// populator and initializer) are built over it.
#pragma once

#include "codegen/imports.h"
#include "options/forward_attrs.h"
#include "options/forwarded_field.h"
#include "options/outer_from.h"

namespace quarvel::codegen {

struct ForwardAttrs {
  // Borrows from `outer`.
  static ForwardAttrs from_options(const options::OuterFrom& outer) {
    return ForwardAttrs{outer.forward_attrs ? &*outer.forward_attrs : nullptr, outer.attrs ? &*outer.attrs : nullptr};
  }

  // Which attributes are forwarded; null when `forward_attrs` is not given.
  const options::ForwardAttrsFilter* filter = nullptr;
  // The field that receives them; null when the type has no `attrs` field.
  const options::ForwardedField* field = nullptr;

  // A filter that selects something, and a field to receive it.
  bool will_forward_any() const { return filter != nullptr && !filter->is_empty() && field != nullptr; }
};

}  // namespace quarvel::codegen
