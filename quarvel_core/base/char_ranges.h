// Sets of characters as sorted, disjoint, inclusive ranges of scalar values,
// the form of the generated Unicode tables (identifier characters, upper
// case).
#pragma once

#include <cstddef>

namespace quarvel {

struct CharRange {
  char32_t first;
  char32_t last;
};

// Whether `c` lies in one of the ranges of `table`, by binary search.
template <size_t N>
constexpr bool in_ranges(const CharRange (&table)[N], char32_t c) {
  size_t lo = 0, hi = N;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (c < table[mid].first) {
      hi = mid;
    } else if (c > table[mid].last) {
      lo = mid + 1;
    } else {
      return true;
    }
  }
  return false;
}

}  // namespace quarvel
