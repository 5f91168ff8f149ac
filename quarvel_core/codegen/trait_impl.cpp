#include "codegen/trait_impl.h"

#include "base/abandon.h"
#include "codegen/field_gen.h"
#include "codegen/wide_fields.h"
#include "options/core.h"
#include "usage/type_params.h"

namespace quarvel::codegen {

TraitImpl TraitImpl::from_core(const options::Core& core) {
  TraitImpl out;
  out.ident = &core.ident;
  out.generics = &core.generics;
  if (core.data.is_struct()) {
    const ast::Fields<options::InputField>& fields = core.data.fields();
    std::vector<Field> records;
    records.reserve(fields.len());
    for (const options::InputField& f : fields) records.push_back(Field::from_options(f));
    ast::Fields<Field> list(fields.style, std::move(records));
    place_in_chunks(list);
    out.data = ast::Data<Variant, Field>::struct_of(std::move(list));
  } else {
    std::vector<Variant> records;
    records.reserve(core.data.variants().size());
    for (const options::InputVariant& v : core.data.variants()) records.push_back(Variant::from_options(v, core.ident));
    out.data = ast::Data<Variant, Field>::enum_of(std::move(records));
  }
  out.default_expression = DefaultCode::for_container(core);
  if (core.post_transform) out.post_transform = PostfixTransform::from_options(*core.post_transform);
  out.allow_unknown_fields = core.allow_unknown_fields.value_or(false);
  return out;
}

IdentSet TraitImpl::declared_type_params() const {
  IdentSet out;
  for (const syntax::TypeParam* p : generics->type_params()) out.insert(std::string(p->ident.name()));
  return out;
}

IdentSet TraitImpl::type_params_in_fields(const ast::Fields<Field>& fields, FieldFilter field_filter,
                                          const IdentSet& declared) {
  // `field_filter` runs before usage is looked up, so a parameter used only by rejected fields is
  // left out.
  std::vector<const Field*> kept;
  for (const Field& f : fields)
    if (field_filter(f)) kept.push_back(&f);
  IdentSet out;
  for (const Field* f : kept) {
    for (std::string_view used : codegen::uses_type_params(*f, Purpose::ForBounds, declared))
      out.insert(std::string(used));
  }
  return out;
}

// For a struct `variant_filter` is not consulted. For an enum the sets of the accepted variants
// are merged, so a parameter shared by two variants appears once.
IdentSet TraitImpl::type_params_matching(FieldFilter field_filter, VariantFilter variant_filter) const {
  const IdentSet declared = declared_type_params();
  if (data.is_struct()) return type_params_in_fields(data.fields(), field_filter, declared);
  IdentSet out;
  for (const Variant& v : data.variants()) {
    if (!variant_filter(v)) continue;
    IdentSet found = type_params_in_fields(v.field_list, field_filter, declared);
    out.insert(found.begin(), found.end());
  }
  return out;
}

IdentSet TraitImpl::used_type_params() const {
  // Skipped fields and variants do not count, so with `a: T` and a skipped `b: U` only `T` is
  // returned.
  return type_params_matching([](const Field& f) { return !f.skip; }, [](const Variant& v) { return !v.skip; });
}

void TraitImpl::name_helpers(std::string_view method) {
  helper_prefix = std::string("__").append(method).append("_");
  if (!data.is_enum()) return;
  uint32_t index = 0;
  for (Variant& v : data.variants()) v.helper_prefix = helper_prefix + "v" + std::to_string(index++) + "_";
}

void TraitImpl::helpers(TokenBuffer& out) const {
  if (data.is_struct()) {
    if (is_wide(data.fields())) wide_functions(out, data.fields(), helper_prefix);
    return;
  }
  for (const Variant& v : data.variants())
    if (!v.skip && is_wide(v.field_list)) wide_functions(out, v.field_list, v.helper_prefix);
}

void TraitImpl::local_declarations(TokenBuffer& out) const {
  if (!data.is_struct()) return;
  if (is_wide(data.fields())) return wide_declarations(out, data.fields(), helper_prefix);
  for (const Field& f : data.fields()) as_declaration(f).to_tokens(out);
}

void TraitImpl::values(TokenBuffer& out) const {
  if (data.is_struct()) FieldsGen(data.fields(), allow_unknown_fields, helper_prefix).values(out);
}

void TraitImpl::require_fields(TokenBuffer& out) const {
  if (data.is_struct()) FieldsGen(data.fields(), allow_unknown_fields, helper_prefix).presence_checks(out);
}

void TraitImpl::fallback_decl(TokenBuffer& out) const {
  if (default_expression) as_declaration(*default_expression).to_tokens(out);
}

// The result tells the caller whether anything was written; on false `out` is unchanged.
bool TraitImpl::post_transform_call(TokenBuffer& out) const {
  if (!post_transform) return false;
  to_tokens(out, *post_transform);
  return true;
}

FieldsGen TraitImpl::make_field_ctx() const {
  if (data.is_enum()) abandon("Core loop on enums isn't supported");
  return FieldsGen(data.fields(), allow_unknown_fields, helper_prefix);
}

}  // namespace quarvel::codegen
