#include "options/forwarded_field.h"

namespace quarvel::options {

Result<ForwardedField> ForwardedField::from_field(const syntax::Field& field) {
  if (!field.ident) return fail(Error::custom("forwarded field must be named field").with_span(field));
  return parse_attributes(ForwardedField{*field.ident, field.ty, std::nullopt}, field.attrs);
}

Result<Unit> ForwardedField::parse_nested(const syntax::Meta& item) {
  // with = path, with = "path"
  if (is_key(item, kWith)) return at_item(set_once(with, item), item);
  const std::vector<std::string_view> alternatives{kWith};
  return fail(Error::unknown_field_path_with_alts(item.path, alternatives).with_span(item));
}

}  // namespace quarvel::options
