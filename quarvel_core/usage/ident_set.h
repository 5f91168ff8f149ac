// Sets of identifiers keyed by their text. The usage analysis answers
// "which of these type parameters does this type mention" with them, and
// the impl wrapper bounds exactly those parameters. Order carries no
// meaning; callers that need one impose it themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "usage/imports.h"

namespace quarvel::usage {

// FNV-1a over the identifier's bytes: identifiers are short, so a simple
// non-cryptographic byte hash beats the standard library's default here.
struct IdentHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const noexcept {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
      h ^= c;
      h *= 0x100000001b3ull;
    }
    return static_cast<size_t>(h);
  }
};

// The owned form: the declared type parameters, for instance.
using IdentSet = std::unordered_set<std::string, IdentHash, std::equal_to<>>;

// References into an IdentSet: the members a node was found to use. The
// views point at the strings of the set they were taken from (stable: the
// set's nodes never move), so the result must not outlive that set.
using IdentRefSet = std::unordered_set<std::string_view, IdentHash, std::equal_to<>>;

// `left` after adding every member of `right`; merging into one growing set
// keeps the walk from building a new set at every level.
inline IdentRefSet union_in_place(IdentRefSet left, const IdentRefSet& right) {
  left.insert(right.begin(), right.end());
  return left;
}

}  // namespace quarvel::usage
