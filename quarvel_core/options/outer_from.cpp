#include "options/outer_from.h"

namespace quarvel::options {

Result<OuterFrom> OuterFrom::start(const syntax::DeriveInput& input) {
  Result<Core> core = Core::start(input);
  if (!core) return propagate(core);
  return OuterFrom{std::move(*core), std::nullopt, std::nullopt, PathList(), std::nullopt, false};
}

Result<Unit> OuterFrom::parse_nested(const syntax::Meta& item) {
  // attributes(path, ...): the last one wins
  if (is_key(item, kAttributes)) return set_last<PathList>(attributes, item);
  // forward_attrs, forward_attrs(path, ...): the last one wins
  if (is_key(item, kForwardAttrs)) return set_last<ForwardAttrsFilter>(forward_attrs, item);
  // from_ident, from_ident = bool: the container's default becomes the
  // type's own default, replacing an earlier one. `from_ident = false`
  // asks for nothing (it does not switch the option on).
  if (is_key(item, kFromIdent)) {
    Result<bool> on = from_meta::from_meta<bool>(item);
    if (!on) return propagate(on);
    if (!*on) return Unit{};
    from_ident = true;
    container.default_ = DefaultOption(DefaultOption::Trait{item.path.span()});
    return Unit{};
  }
  return container.parse_nested(item);
}

Result<Unit> OuterFrom::parse_field(const syntax::Field& field) {
  // ident: I (its helper attributes are not read)
  if (take_magic_field(field, kIdentField, ident)) return Unit{};
  // #[quarvel(with = f)] attrs: A
  if (std::optional<Result<Unit>> taken = take_forwarded_field(field, kAttrsField, attrs)) return std::move(*taken);
  return container.parse_field(field);
}

void OuterFrom::validate_body(Accumulator& errors) const {
  container.validate_body(errors);
  // An `attrs` field only comes from a struct body.
  if (attrs && !forward_attrs)
    errors.push(Error::custom("field will not be populated because `forward_attrs` is not set on the struct")
                    .with_span(attrs->ident));
}

std::optional<Result<Unit>> take_forwarded_field(const syntax::Field& field, std::string_view name,
                                                 std::optional<ForwardedField>& slot) {
  if (!field.ident || field.ident->name() != name) return std::nullopt;
  Result<ForwardedField> forwarded = ForwardedField::from_field(field);
  if (!forwarded) return Result<Unit>(propagate(forwarded));
  slot = std::move(*forwarded);
  return Result<Unit>(Unit{});
}

}  // namespace quarvel::options
