// The derives, one row each: what tells one derive from another. The option
// records of the outer derives (`outer_derive_options.h`), their impl
// writer (`codegen/outer_derive_impl.h`), the drivers, the C ABI's list and
// the Rust bridge's numbering all read their derive's row; adding a derive,
// or a magic field, is adding a row or an entry of one.
//
// The texts of a row that are Rust (trait paths, parameter types, the
// values of magic fields) are templates of the token builder: `#input` is
// the generated function's parameter, `#convert` a magic field's
// conversion, `#shape` the code of a `supports(...)` set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quarvel::options {

// Numbered as the derives are registered. The Rust bridge numbers them the
// same way (`quarvel_core::Derive`); its tests ask `qv_derive_name` for
// every number.
enum class DeriveId : uint32_t {
  FromMeta = 1,
  FromMetaItem = 2,
  FromAttributes = 3,
  FromDeriveInput = 4,
  FromField = 5,
  FromTypeParam = 6,
  FromVariant = 7,
};

// What the generated conversion reads.
enum class DeriveInputKind : uint8_t {
  // Nothing: the retired derive reports its replacement and reads no input.
  Retired,
  // One meta item: `FromMeta`, whose impl has a method per form of item.
  MetaItem,
  // A syntax node that carries attributes and an identifier of its own.
  Node,
  // A plain list of attributes: no identifier, and the attributes are the
  // parameter itself.
  Attributes,
};

// Which `supports(...)` words a derive takes.
enum class SupportsWords : uint8_t {
  // No `supports` key.
  None,
  // The shapes of one variant's fields: `named`, `tuple`, `newtype`,
  // `unit`, `any` (`DataShape`).
  Fields,
  // The shapes of a whole input, the words prefixed `struct_` or `enum_`,
  // or `any` (`DeriveInputShapeSet`).
  Input,
};

// How a magic field is filled.
enum class MagicKind : uint8_t {
  // Copied from the node by `value`; the field's own `#[quarvel(...)]` is
  // not read.
  Copied,
  // `value` calls `#convert`: the field's `with = path`, else `convert`.
  Converted,
  // The forwarded attributes (`forward_attrs`), or what its `with` makes
  // of them.
  Forwarded,
};

// A field of the user's struct that is magic by its name alone: it is not
// an option field, but filled from the input.
struct MagicField {
  std::string_view name;
  // The types the field may have, as the derive's reference names them
  // (its table of magic fields, links aside).
  std::string_view accepts;
  MagicKind kind;
  // The field's value (Copied, Converted), written at the field's
  // identifier so that a field of the wrong type is reported there.
  std::string_view value = {};
  // The conversion of a Converted field without `with`.
  std::string_view convert = {};
  // `value` gives a `Result`: it is read before the error check, into a
  // local named as the field, so that its errors join the options'.
  bool fallible = false;

  // Whether the field's own attributes are read, for their `with` key.
  constexpr bool reads_with() const { return kind != MagicKind::Copied; }
};

struct DeriveRow {
  DeriveId id;
  // The trait's name, as the derive is written: `FromMeta`.
  std::string_view name;
  // The trait implemented.
  std::string_view trait_path = {};
  // The one method the impl writes, `fn #method(#param: #param_type) ->
  // ::quarvel::Result<Self>`; empty for FromMeta, whose methods all have
  // defaults, and for the retired derive.
  std::string_view method = {};
  std::string_view param = {};
  std::string_view param_type = {};
  DeriveInputKind input = DeriveInputKind::Retired;
  // The container keys of this derive tried before the shared ones (the
  // outer keys of an outer derive, then the core keys).
  std::span<const std::string_view> own_keys = {};
  SupportsWords supports = SupportsWords::None;
  // What checks the input's shape against `supports`: the items written
  // first (`supports_setup`), then the check itself (`supports_check`), an
  // expression giving `::quarvel::Result<()>`.
  std::string_view supports_setup = {};
  std::string_view supports_check = {};
  // A newtype struct hands the whole input to its inner type.
  bool newtype_reads_whole = false;
  // The value is built as `Name { ... }`, not as `Self { ... }`.
  bool builds_by_name = false;
  // The magic fields, in the order the struct literal lists them.
  std::span<const MagicField> magic = {};

  // The derives whose options are the outer options (`OuterFrom`).
  constexpr bool is_outer() const { return input == DeriveInputKind::Node || input == DeriveInputKind::Attributes; }
};

namespace derive_table_detail {

inline constexpr std::string_view kSupportsKey[] = {"supports"};
inline constexpr std::string_view kFromMetaKeys[] = {"from_word", "from_none"};

inline constexpr MagicField kIdent{"ident", "`syn::Ident`", MagicKind::Copied, "#input.ident.clone()"};
inline constexpr MagicField kAttrs{"attrs", "`Vec<syn::Attribute>`, or a type made by its `with`",
                                   MagicKind::Forwarded};
inline constexpr MagicField kVis{"vis", "`syn::Visibility`", MagicKind::Copied, "#input.vis.clone()"};

inline constexpr MagicField kInputMagic[] = {
    kIdent,
    {"generics",
     "any `FromGenerics` type, such as `syn::Generics`",
     MagicKind::Copied,
     "::quarvel::FromGenerics::from_generics(&#input.generics)",
     {},
     true},
    kVis,
    kAttrs,
    {"data", "`ast::Data<V, F>`, with `V:` `FromVariant` and `F:` `FromField`, or a type made by its `with`",
     MagicKind::Converted, "#convert(&#input.data)", "::quarvel::ast::Data::try_from", true},
};
inline constexpr MagicField kFieldMagic[] = {
    {"ident", "`Option<syn::Ident>`", MagicKind::Copied, "#input.ident.clone()"},
    {"ty", "`syn::Type`", MagicKind::Copied, "#input.ty.clone()"},
    kVis,
    kAttrs,
};
inline constexpr MagicField kTypeParamMagic[] = {
    kIdent,
    {"bounds", "`Vec<syn::TypeParamBound>`", MagicKind::Copied,
     "#input.bounds.clone().into_iter().collect::<Vec<_>>()"},
    {"default", "`Option<syn::Type>`", MagicKind::Copied, "::quarvel::export::type_param_default(#input)"},
    kAttrs,
};
inline constexpr MagicField kVariantMagic[] = {
    kIdent,
    // The discriminant is stored with its `=`; only the expression is kept.
    {"discriminant", "`Option<syn::Expr>`", MagicKind::Copied,
     "#input.discriminant.as_ref().map(|(_, expr)| expr.clone())"},
    kAttrs,
    {"fields",
     "`ast::Fields<F>` with `F:` `FromField`",
     MagicKind::Copied,
     "::quarvel::ast::Fields::try_from(&#input.fields)",
     {},
     true},
};
// The input has no identifier, so a field named `ident` is an option.
inline constexpr MagicField kAttributesMagic[] = {kAttrs};

}  // namespace derive_table_detail

// Every derive, in the order of registration. The option record and the
// impl writer of an outer derive (`FdiOptions` and `FromDeriveInputImpl`,
// `FromFieldOptions` and `FromFieldImpl`, ...) are OuterDeriveOptions and
// OuterDeriveImpl reading its row.
inline constexpr DeriveRow kDerives[] = {
    {
        .id = DeriveId::FromMeta,
        .name = "FromMeta",
        .trait_path = "::quarvel::FromMeta",
        .input = DeriveInputKind::MetaItem,
        .own_keys = derive_table_detail::kFromMetaKeys,
    },
    // Retired: its trait is gone, and it only names its replacement.
    {
        .id = DeriveId::FromMetaItem,
        .name = "FromMetaItem",
    },
    {
        .id = DeriveId::FromAttributes,
        .name = "FromAttributes",
        .trait_path = "::quarvel::FromAttributes",
        .method = "from_attributes",
        .param = "__di",
        .param_type = "&[::quarvel::export::syn::Attribute]",
        .input = DeriveInputKind::Attributes,
        .newtype_reads_whole = true,
        .builds_by_name = true,
        .magic = derive_table_detail::kAttributesMagic,
    },
    {
        .id = DeriveId::FromDeriveInput,
        .name = "FromDeriveInput",
        .trait_path = "::quarvel::FromDeriveInput",
        .method = "from_derive_input",
        .param = "__di",
        .param_type = "&::quarvel::export::syn::DeriveInput",
        .input = DeriveInputKind::Node,
        .own_keys = derive_table_detail::kSupportsKey,
        .supports = SupportsWords::Input,
        // `#shape` defines the function `__validate_body`.
        .supports_setup = "#shape",
        .supports_check = "__validate_body(&#input.data)",
        .newtype_reads_whole = true,
        .builds_by_name = true,
        .magic = derive_table_detail::kInputMagic,
    },
    {
        .id = DeriveId::FromField,
        .name = "FromField",
        .trait_path = "::quarvel::FromField",
        .method = "from_field",
        .param = "__field",
        .param_type = "&::quarvel::export::syn::Field",
        .input = DeriveInputKind::Node,
        .magic = derive_table_detail::kFieldMagic,
    },
    {
        .id = DeriveId::FromTypeParam,
        .name = "FromTypeParam",
        .trait_path = "::quarvel::FromTypeParam",
        .method = "from_type_param",
        .param = "__type_param",
        .param_type = "&::quarvel::export::syn::TypeParam",
        .input = DeriveInputKind::Node,
        .magic = derive_table_detail::kTypeParamMagic,
    },
    {
        .id = DeriveId::FromVariant,
        .name = "FromVariant",
        .trait_path = "::quarvel::FromVariant",
        .method = "from_variant",
        .param = "__variant",
        .param_type = "&::quarvel::export::syn::Variant",
        .input = DeriveInputKind::Node,
        .own_keys = derive_table_detail::kSupportsKey,
        .supports = SupportsWords::Fields,
        // `#shape` is an expression of the runtime's `ShapeSet`.
        .supports_check = "#shape.check(&#input.fields)",
        .magic = derive_table_detail::kVariantMagic,
    },
};

// The row of number `n` is at position n - 1.
constexpr bool numbered_in_order() {
  for (size_t i = 0; i < std::size(kDerives); ++i)
    if (static_cast<size_t>(kDerives[i].id) != i + 1) return false;
  return true;
}
static_assert(numbered_in_order(), "kDerives lists the derives by their numbers");

// Every magic field of a row has a distinct name; at most one receives the
// forwarded attributes; a Copied or Converted field has a value.
constexpr bool magic_fields_well_formed() {
  for (const DeriveRow& row : kDerives) {
    size_t forwarded = 0;
    for (size_t i = 0; i < row.magic.size(); ++i) {
      const MagicField& m = row.magic[i];
      if (m.kind == MagicKind::Forwarded) ++forwarded;
      if (m.kind != MagicKind::Forwarded && m.value.empty()) return false;
      if (m.kind == MagicKind::Converted && m.convert.empty()) return false;
      for (size_t j = 0; j < i; ++j)
        if (row.magic[j].name == m.name) return false;
    }
    if (forwarded > 1) return false;
    if (!row.magic.empty() && !row.is_outer()) return false;
    if ((row.supports == SupportsWords::None) != row.supports_check.empty()) return false;
  }
  return true;
}
static_assert(magic_fields_well_formed(), "a row's magic fields are distinct and complete");

constexpr const DeriveRow& derive_row(DeriveId derive) { return kDerives[static_cast<size_t>(derive) - 1]; }

// The derive numbered `number`, or none.
constexpr std::optional<DeriveId> derive_numbered(uint32_t number) {
  if (number < 1 || number > std::size(kDerives)) return std::nullopt;
  return kDerives[number - 1].id;
}

constexpr std::string_view derive_name(DeriveId derive) { return derive_row(derive).name; }

// The derive whose trait is called `name`, or none.
constexpr std::optional<DeriveId> derive_named(std::string_view name) {
  for (const DeriveRow& d : kDerives)
    if (d.name == name) return d.id;
  return std::nullopt;
}

}  // namespace quarvel::options
