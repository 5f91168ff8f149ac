// An option that is either written or not (`#[quarvel(flatten)]`), and
// remembers where it was written.
#pragma once

#include <optional>

#include "from_meta/from_meta.h"
#include "util/imports.h"

namespace quarvel::util {

class Flag {
 public:
  Flag() = default;
  static Flag present(SpanRange span) {
    Flag f;
    f.span_ = span;
    return f;
  }

  bool is_present() const { return span_.has_value(); }
  // Where the flag was written; the call site when it was not.
  SpanRange span() const { return span_.value_or(SpanRange::call_site()); }

 private:
  std::optional<SpanRange> span_;
};

// `flatten`: the unit value's conversion, which takes a word only.
}  // namespace quarvel::util

namespace quarvel::from_meta {

template <>
struct FromMeta<util::Flag> : FromMetaDefaults<util::Flag> {
  static Result<util::Flag> from_meta(const syntax::Meta& item) {
    Result<std::monostate> unit = FromMeta<std::monostate>::from_meta(item);
    if (!unit) return propagate(unit);
    return util::Flag::present(SpanRange(item.span_start(), item.span_end()));
  }
};

}  // namespace quarvel::from_meta
