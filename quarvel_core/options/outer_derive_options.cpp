#include "options/outer_derive_options.h"

#include "options/derive_keys.h"

namespace quarvel::options {

Result<OuterDeriveOptions> OuterDeriveOptions::make(const DeriveRow& row, const syntax::DeriveInput& input) {
  Result<OuterFrom> outer = OuterFrom::start(input);
  if (!outer) return propagate(outer);
  OuterDeriveOptions started{&row, std::move(*outer), std::monostate{}, {}};
  started.magic.resize(row.magic.size());
  Result<OuterDeriveOptions> built = build_options(Result<OuterDeriveOptions>(std::move(started)), input);
  // The value is built by field name, or, where the row reads a newtype
  // whole, from its one field: other positional fields cannot be placed.
  const bool whole_newtype = row.newtype_reads_whole && input.body.fields.fields.size() == 1;
  if (has_positional_fields(input) && !whole_newtype) {
    const char* text =
        row.newtype_reads_whole ? "Multi-field tuples are not supported" : "Tuple structs are not supported";
    return with_error(std::move(built), Error::custom(text).with_span(input.body.fields));
  }
  // Each variant is refused as it is read; an enum without variants is
  // refused as a whole, at its name.
  if (input.body.kind == syntax::BodyKind::Enum && input.body.variants.empty())
    return with_error(std::move(built), Error::custom("Core loop on enums isn't supported").with_span(input.ident));
  if (!built || row.input != DeriveInputKind::Attributes) return built;
  const ast::Data<InputVariant, InputField>& data = built->base.container.data;
  const bool newtype = data.is_struct() && data.fields().is_newtype();
  if (!newtype && built->base.attributes.empty())
    return fail(Error::custom("FromAttributes without attributes collects nothing"));
  return built;
}

// A row without `supports` words lets that key fall through to the outer options, like any other
// key it does not own.
Result<Unit> OuterDeriveOptions::parse_nested(const syntax::Meta& item) {
  // supports(struct_named, enum_unit, ...) or supports(named, newtype, ...)
  if (row->supports != SupportsWords::None && is_key(item, kSupports)) {
    if (row->supports == SupportsWords::Input) return set_last<DeriveInputShapeSet>(supports, item);
    return set_last<DataShape>(supports, item);
  }
  return suggest_container_key(base.parse_nested(item), *row);
}

Result<Unit> OuterDeriveOptions::parse_field(const syntax::Field& field) {
  if (field.ident) {
    for (size_t i = 0; i < row->magic.size(); ++i) {
      if (field.ident->name() != row->magic[i].name) continue;
      // ident: I (its helper attributes are not read)
      if (!row->magic[i].reads_with()) {
        magic[i] = ForwardedField{*field.ident, std::nullopt};
        return Unit{};
      }
      // #[quarvel(with = f)] attrs: A, a later one replacing it
      Result<ForwardedField> forwarded = ForwardedField::from_field(field);
      if (!forwarded) return propagate(forwarded);
      magic[i] = std::move(*forwarded);
      return Unit{};
    }
  }
  return base.container.parse_field(field);
}

void OuterDeriveOptions::validate_body(Accumulator& errors) const {
  base.container.validate_body(errors);
  // An `attrs` field only comes from a struct body.
  if (const ForwardedField* attrs = forwarded_field(); attrs && !base.forward_attrs)
    errors.push(Error::custom("field will not be populated because `forward_attrs` is not set on the struct")
                    .with_span(attrs->ident));
}

// Null covers two cases: the row has no such magic field, or the user's struct did not declare it.
const ForwardedField* OuterDeriveOptions::magic_field(std::string_view name) const {
  for (size_t i = 0; i < row->magic.size(); ++i)
    if (row->magic[i].name == name && magic[i]) return &*magic[i];
  return nullptr;
}

// Searches by kind, so the field's name is left to the row.
const ForwardedField* OuterDeriveOptions::forwarded_field() const {
  for (size_t i = 0; i < row->magic.size(); ++i)
    if (row->magic[i].kind == MagicKind::Forwarded && magic[i]) return &*magic[i];
  return nullptr;
}

}  // namespace quarvel::options
