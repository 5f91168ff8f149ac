// The walk over the attributes of the node an outer derive reads: an
// attribute named in `attributes(...)` is parsed as a meta list and its
// items go to the fields' reading loop; one selected by `forward_attrs` is
// copied into the `attrs` field's list; any other is skipped. Each derive
// supplies its parameter, names, forwarding and loop; `extractor` writes
// the walk from them.
#pragma once

#include <string_view>

#include "codegen/attrs_field.h"
#include "tokens/token.h"
#include "util/path_list.h"

namespace quarvel::codegen {

class ExtractAttribute {
 public:
  virtual ~ExtractAttribute() = default;

  // The names of the attributes read (`attributes(...)`).
  virtual const PathList& attr_names() const = 0;
  virtual const ForwardAttrs& forward_attrs() const = 0;
  // The generated function's parameter that holds the node: `__di`,
  // `__field`, ...
  virtual std::string_view param_name() const = 0;
  // The node's attributes: `&#param.attrs`.
  virtual void attrs_accessor(TokenBuffer& out) const;
  // The fields' reading loop over `__items`.
  virtual void core_loop(TokenBuffer& out) const = 0;
  virtual void local_declarations(TokenBuffer& out) const = 0;

  // The declarations, then the walk when there is anything to read or to
  // forward, then the move of the forwarded list into the field.
  void extractor(TokenBuffer& out) const;
};

}  // namespace quarvel::codegen
