#include "options/outer_from.h"

namespace quarvel::options {

Result<OuterFrom> OuterFrom::start(const syntax::DeriveInput& input) {
  Result<Core> core = Core::start(input);
  if (!core) return propagate(core);
  return OuterFrom{std::move(*core), PathList(), std::nullopt, false};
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

}  // namespace quarvel::options
