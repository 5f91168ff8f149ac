// A converted value together with the span it was read from.
#pragma once

#include <utility>

#include "from_meta/from_meta.h"
#include "util/imports.h"

namespace quarvel::util {

template <typename T>
class SpannedValue {
 public:
  // T's default value at the call site.
  SpannedValue() = default;
  SpannedValue(T value, SpanId span) : value_(std::move(value)), span_(span) {}

  SpanId span() const { return span_; }
  const T& value() const { return value_; }
  T& value() { return value_; }
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }
  operator const T&() const { return value_; }

 private:
  T value_{};
  SpanId span_ = SpanId::call_site();
};

// The span of a converted item: the word for a word, the tokens inside the
// delimiters for a list (the whole item when they are empty), the value for
// a name-value.
inline SpanId value_span(const syntax::Meta& item) {
  switch (item.kind) {
    case syntax::MetaKind::Path: return item.path.span();
    case syntax::MetaKind::List:
      if (!item.tokens.empty()) return item.tokens.span();
      break;
    case syntax::MetaKind::NameValue:
      if (item.value) return item.value->span();
      break;
  }
  return item.span();
}

}  // namespace quarvel::util

namespace quarvel::from_meta {

template <typename T>
struct FromMeta<util::SpannedValue<T>> : FromMetaDefaults<util::SpannedValue<T>> {
  static Result<util::SpannedValue<T>> from_meta(const syntax::Meta& item) {
    Result<T> r = FromMeta<T>::from_meta(item);
    if (!r) return fail(std::move(r).error().with_span(item));
    return util::SpannedValue<T>(std::move(r).value(), util::value_span(item));
  }
};

}  // namespace quarvel::from_meta
