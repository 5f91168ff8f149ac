// Suggesting a known name for an unknown one by Jaro-Winkler similarity.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error/imports.h"

namespace quarvel::error {

// The Jaro-Winkler similarity of two UTF-8 texts, over Unicode scalar
// values: 1 for two empty texts, 0 when only one is empty; the prefix
// boost (up to 4 characters) applies only above a Jaro score of 0.7.
double jaro_winkler(std::string_view a, std::string_view b);

// The candidate most similar to `name` with a score above 0.8; on equal
// scores the earlier candidate. A candidate equal to `name` but for the case
// of ASCII letters scores 1, and `name` itself never qualifies. None when no
// candidate qualifies.
std::optional<std::pair<double, std::string>> did_you_mean(std::string_view name,
                                                           const std::vector<std::string_view>& alts);

}  // namespace quarvel::error
