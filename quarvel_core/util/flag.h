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
  static Flag present(SpanId span) {
    Flag f;
    f.span_ = span;
    return f;
  }

  bool is_present() const { return span_.has_value(); }
  // Where the flag was written; the call site when it was not.
  SpanId span() const { return span_.value_or(SpanId::call_site()); }

 private:
  std::optional<SpanId> span_;
};

// `flatten`: the unit value's conversion, which takes a word only.
}  // namespace quarvel::util

namespace quarvel::from_meta {

template <>
struct FromMeta<util::Flag> : FromMetaDefaults<util::Flag> {
  static Result<util::Flag> from_meta(const syntax::Meta& item) {
    Result<std::monostate> unit = FromMeta<std::monostate>::from_meta(item);
    if (!unit) return propagate(unit);
    return util::Flag::present(item.span());
  }
};

}  // namespace quarvel::from_meta
