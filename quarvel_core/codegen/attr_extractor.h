// The walk over the attributes of the node an outer derive reads: an
// attribute named in `attributes(...)` is parsed as a meta list and its
// items go to the fields' reading loop; one selected by `forward_attrs` is
// copied into the `attrs` field's list; any other is skipped.
#pragma once

#include "codegen/attrs_field.h"
#include "codegen/quote.h"
#include "tokens/token.h"
#include "util/path_list.h"

namespace quarvel::codegen {

// What the walk is written from. It refers to what it was made from.
struct AttributeWalk {
  // The names of the attributes read (`attributes(...)`).
  const PathList& attr_names;
  const ForwardAttrs& forward_attrs;
  // The node's attributes: `&__field.attrs`, or the parameter itself when
  // it is the list.
  QuoteArg attrs;
  // The fields' declarations, and their reading loop over `__items`.
  QuoteArg local_declarations;
  QuoteArg core_loop;
};

// The declarations, then the walk when there is anything to read or to
// forward, then the move of the forwarded list into the field.
void extractor(TokenBuffer& out, const AttributeWalk& walk);

}  // namespace quarvel::codegen
