#include "options/outer_from.h"

namespace quarvel {

Result<OuterFrom> OuterFrom::start(const syntax::DeriveInput& input) {
  Result<Core> core = Core::start(input);
  if (!core) return fail(std::move(core).error());
  return OuterFrom{std::move(*core), std::nullopt, std::nullopt, PathList(), std::nullopt, false};
}

Result<Unit> OuterFrom::parse_nested(const syntax::Meta& item) {
  // attributes(path, ...): the last one wins
  if (is_key(item, kAttributes)) {
    Result<PathList> paths = from_meta<PathList>(item);
    if (!paths) return fail(std::move(paths).error());
    attributes = std::move(*paths);
    return Unit{};
  }
  // forward_attrs, forward_attrs(path, ...): the last one wins
  if (is_key(item, kForwardAttrs)) {
    Result<ForwardAttrsFilter> filter = from_meta<ForwardAttrsFilter>(item);
    if (!filter) return fail(std::move(filter).error());
    forward_attrs = std::move(*filter);
    return Unit{};
  }
  // from_ident: a value written with it is not read. The container's
  // default becomes the type's own default, replacing an earlier one.
  if (is_key(item, kFromIdent)) {
    from_ident = true;
    container.default_ = DefaultExpression(DefaultExpression::Trait{SpanRange(item.path.span_start(), item.path.span_end())});
    return Unit{};
  }
  return container.parse_nested(item);
}

Result<Unit> OuterFrom::parse_field(const syntax::Field& field) {
  if (field.ident && field.ident->name() == kIdentField) {
    ident = *field.ident;
    return Unit{};
  }
  if (field.ident && field.ident->name() == kAttrsField) {
    Result<ForwardedField> forwarded = ForwardedField::from_field(field);
    if (!forwarded) return fail(std::move(forwarded).error());
    attrs = std::move(*forwarded);
    return Unit{};
  }
  return container.parse_field(field);
}

void OuterFrom::validate_body(Accumulator& errors) const {
  container.validate_body(errors);
  // An `attrs` field only comes from a struct body.
  if (attrs && !forward_attrs)
    errors.push(Error::custom("field will not be populated because `forward_attrs` is not set on the struct")
                    .with_span(attrs->ident));
}

codegen::ForwardAttrs OuterFrom::as_forward_attrs() const {
  return codegen::ForwardAttrs{forward_attrs ? &*forward_attrs : nullptr, attrs ? &*attrs : nullptr};
}

}  // namespace quarvel
