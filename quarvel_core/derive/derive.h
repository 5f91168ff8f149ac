// The derive entry of the engine: one call per use of a derive, input tokens
// in, output tokens out. The drivers run the stages in their fixed order; an
// abandoned expansion leaves as an Abandon exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "derive/imports.h"
#include "syntax/parse_error.h"
#include "tokens/token.h"

namespace quarvel::derive {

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

struct DeriveEntry {
  DeriveId id;
  // The trait's name, as the derive is written: `FromMeta`.
  std::string_view name;
};

// Every derive, in the order of registration: the list the bridge, the
// tools and the harness read.
inline constexpr DeriveEntry kDerives[] = {
    {DeriveId::FromMeta, "FromMeta"},
    {DeriveId::FromMetaItem, "FromMetaItem"},
    {DeriveId::FromAttributes, "FromAttributes"},
    {DeriveId::FromDeriveInput, "FromDeriveInput"},
    {DeriveId::FromField, "FromField"},
    {DeriveId::FromTypeParam, "FromTypeParam"},
    {DeriveId::FromVariant, "FromVariant"},
};

// The entry of number `n` is at position n - 1.
constexpr bool numbered_in_order() {
  for (size_t i = 0; i < std::size(kDerives); ++i)
    if (static_cast<size_t>(kDerives[i].id) != i + 1) return false;
  return true;
}
static_assert(numbered_in_order(), "kDerives lists the derives by their numbers");

// The derive numbered `number`, or none.
constexpr std::optional<DeriveId> derive_numbered(uint32_t number) {
  if (number < 1 || number > std::size(kDerives)) return std::nullopt;
  return kDerives[number - 1].id;
}

constexpr std::string_view derive_name(DeriveId derive) { return kDerives[static_cast<size_t>(derive) - 1].name; }

// The derive whose trait is called `name`, or none.
constexpr std::optional<DeriveId> derive_named(std::string_view name) {
  for (const DeriveEntry& d : kDerives)
    if (d.name == name) return d.id;
  return std::nullopt;
}

// What one expansion produced: the generated implementation, or the compile
// errors (one per leaf error, in order) with `tokens` holding their
// compile-error rendering.
struct Expansion {
  TokenBuffer tokens;
  std::vector<ParseError> errors;
};

// Parses the input as a derive input and runs the derive's driver. A parse
// failure comes back as errors; so do option errors. Throws Abandon.
Expansion run(DeriveId derive, const TokenBuffer& input);

// The output tokens of `run`.
inline TokenBuffer expand(DeriveId derive, const TokenBuffer& input) { return run(derive, input).tokens; }

}  // namespace quarvel::derive
