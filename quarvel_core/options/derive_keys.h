// The keys valid inside `#[quarvel(...)]` at each place of a derive's
// input, which an unknown key is compared with for a suggestion: on the
// container, the derive's own keys (its row's), then for an outer derive
// the outer keys, then the core keys; on a field the field keys and on a
// variant the variant keys, the same for every derive.
#pragma once

#include <string_view>
#include <vector>

#include "options/core.h"
#include "options/derive_table.h"
#include "options/framework.h"
#include "options/imports.h"
#include "options/outer_from.h"

namespace quarvel::options {

// In the order the keys are tried.
inline std::vector<std::string_view> container_keys(const DeriveRow& row) {
  std::vector<std::string_view> keys(row.own_keys.begin(), row.own_keys.end());
  if (row.is_outer()) keys.insert(keys.end(), std::begin(OuterFrom::kKeys), std::end(OuterFrom::kKeys));
  keys.insert(keys.end(), std::begin(Core::kKeys), std::end(Core::kKeys));
  return keys;
}

// A container item's result, an unknown key in it with the suggestion
// from every container key of the derive.
[[nodiscard]] inline Result<Unit> suggest_container_key(Result<Unit> applied, const DeriveRow& row) {
  if (applied) return applied;
  return fail(std::move(applied).error().add_sibling_alts_for_unknown_field(container_keys(row)));
}

}  // namespace quarvel::options
