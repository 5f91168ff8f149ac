#include "options/from_derive.h"

namespace quarvel::options {

Result<Unit> FdiOptions::parse_nested(const syntax::Meta& item) {
  // supports(struct_named, enum_unit, ...): the last one wins
  if (is_key(item, kSupports)) return set_last<DeriveInputShapeSet>(supports, item);
  return base.parse_nested(item);
}

Result<Unit> FdiOptions::parse_field(const syntax::Field& field) {
  // vis: V
  if (take_magic_field(field, kVisField, vis)) return Unit{};
  // #[quarvel(with = f)] data: D
  if (std::optional<Result<Unit>> taken = take_forwarded_field(field, kDataField, data)) return std::move(*taken);
  // generics: G
  if (take_magic_field(field, kGenericsField, generics)) return Unit{};
  return base.parse_field(field);
}

}  // namespace quarvel::options
