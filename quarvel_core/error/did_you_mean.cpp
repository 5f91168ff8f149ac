#include "error/did_you_mean.h"

#include <algorithm>

#include "base/utf8.h"

namespace quarvel::error {

namespace {

// The scalar values of `s`; a malformed byte counts as one replacement
// character, so that any input gives a score.
std::u32string decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const Utf8Char c = decode_utf8(s, i);
    out.push_back(c.cp);
    i += c.step();
  }
  return out;
}

double jaro(const std::u32string& a, const std::u32string& b) {
  if (a.empty() && b.empty()) return 1.0;
  if (a.empty() || b.empty()) return 0.0;
  const size_t longest = std::max(a.size(), b.size());
  const size_t window = longest / 2 >= 1 ? longest / 2 - 1 : 0;
  std::vector<bool> b_used(b.size(), false);
  std::vector<char32_t> a_matched;
  std::vector<size_t> b_matched_pos;
  for (size_t i = 0; i < a.size(); ++i) {
    const size_t lo = i > window ? i - window : 0;
    const size_t hi = std::min(b.size(), i + window + 1);
    for (size_t j = lo; j < hi; ++j) {
      if (!b_used[j] && a[i] == b[j]) {
        b_used[j] = true;
        a_matched.push_back(a[i]);
        break;
      }
    }
  }
  const size_t matches = a_matched.size();
  if (matches == 0) return 0.0;
  // Transpositions: matched characters of `a` in order against matched
  // characters of `b` in order.
  size_t transpositions = 0;
  size_t k = 0;
  for (size_t j = 0; j < b.size(); ++j) {
    if (!b_used[j]) continue;
    if (a_matched[k] != b[j]) ++transpositions;
    ++k;
  }
  const double m = static_cast<double>(matches);
  const double t = static_cast<double>(transpositions / 2);
  return (m / static_cast<double>(a.size()) + m / static_cast<double>(b.size()) + (m - t) / m) / 3.0;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

}  // namespace

double jaro_winkler(std::string_view a, std::string_view b) {
  const std::u32string x = decode(a);
  const std::u32string y = decode(b);
  const double score = jaro(x, y);
  if (score <= 0.7) return score;
  size_t prefix = 0;
  while (prefix < 4 && prefix < x.size() && prefix < y.size() && x[prefix] == y[prefix]) ++prefix;
  return score + 0.1 * static_cast<double>(prefix) * (1.0 - score);
}

std::optional<std::pair<double, std::string>> did_you_mean(std::string_view name,
                                                           const std::vector<std::string_view>& alts) {
  std::optional<std::pair<double, std::string>> best;
  for (std::string_view candidate : alts) {
    // A known name that is refused (a skipped variant's) never suggests
    // itself.
    if (candidate == name) continue;
    // The same name in other case scores 1: it is always the suggestion.
    const double score = equal_ignoring_ascii_case(name, candidate) ? 1.0 : jaro_winkler(name, candidate);
    if (score > 0.8 && (!best || score > best->first)) best = {score, std::string(candidate)};
  }
  return best;
}

}  // namespace quarvel::error
