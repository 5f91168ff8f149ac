// The two match arms of one enum variant in a generated `FromMeta` impl:
// the unit arm of `from_string` (the variant named by a string) and the
// data arm of `from_list` (the variant as the one item of a list).
#pragma once

#include "codegen/imports.h"
#include "codegen/variant.h"
#include "tokens/token.h"

namespace quarvel::codegen {

struct UnitMatchArm {
  const Variant& variant;
  void to_tokens(TokenBuffer& out) const;
};

struct DataMatchArm {
  const Variant& variant;
  // A tuple variant with no field or several abandons the expansion; the
  // options refuse one that is not skipped.
  void to_tokens(TokenBuffer& out) const;
};

inline UnitMatchArm as_unit_match_arm(const Variant& variant) { return {variant}; }
inline DataMatchArm as_data_match_arm(const Variant& variant) { return {variant}; }

}  // namespace quarvel::codegen
