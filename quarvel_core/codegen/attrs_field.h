// What the outer derives forward to the user's `attrs` field, borrowed
// from their options (`OuterFrom::as_forward_attrs`). The generators of
// the attribute walk (the forwarding declaration, match arms, value
// populator and initializer) are built over it.
#pragma once

#include "options/forward_attrs.h"
#include "options/forwarded_field.h"

namespace quarvel::codegen {

struct ForwardAttrs {
  // Which attributes are forwarded; null when `forward_attrs` is not given.
  const ForwardAttrsFilter* filter = nullptr;
  // The field that receives them; null when the type has no `attrs` field.
  const ForwardedField* field = nullptr;

  // A filter that selects something, and a field to receive it.
  bool will_forward_any() const { return filter != nullptr && !filter->is_empty() && field != nullptr; }
};

}  // namespace quarvel::codegen
