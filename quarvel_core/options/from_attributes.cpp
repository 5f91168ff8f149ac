/*
 * Builds the shared outer options, then runs one more check on the finished record, so errors from
 * the build return without it.
 */
#include "options/from_attributes.h"

namespace quarvel::options {

Result<FromAttributesOptions> FromAttributesOptions::make(const syntax::DeriveInput& input) {
  Result<FromAttributesOptions> built = build_outer_options<FromAttributesOptions>(input);
  if (!built) return built;
  const ast::Data<InputVariant, InputField>& data = built->base.container.data;
  // `is_struct()` is tested first so that `fields()` is not called for an enum.
  const bool newtype = data.is_struct() && data.fields().is_newtype();
  if (!newtype && built->base.attributes.empty())
    return fail(Error::custom("FromAttributes without attributes collects nothing"));
  return built;
}

}  // namespace quarvel::options
