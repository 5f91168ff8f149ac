// Settings of the type-parameter usage analysis.
#pragma once

#include "usage/imports.h"

namespace quarvel::usage {

// What the result of the analysis is for.
enum class Purpose {
  // The result becomes trait bounds on a generated impl: the qualified-self
  // part of `<T as Trait>::Item` is not examined.
  ForBounds,
  // The qualified-self part is examined too.
  ForDeclarations,
};

class UsageOptions {
 public:
  constexpr UsageOptions(Purpose purpose) : purpose_(purpose) {}  // NOLINT: made from a purpose
  constexpr Purpose purpose() const { return purpose_; }
  constexpr bool include_type_path_qself() const { return purpose_ == Purpose::ForDeclarations; }

 private:
  Purpose purpose_;
};

}  // namespace quarvel::usage
