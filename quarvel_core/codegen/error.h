// The two statements that open and finish the error accumulator `__errors`
// of every generated conversion function.
#pragma once

#include <optional>
#include <string_view>

#include "codegen/imports.h"
#include "tokens/token.h"

namespace quarvel::codegen {

// `let mut __errors = ::quarvel::Error::accumulator();`
struct ErrorDeclaration {
  void to_tokens(TokenBuffer& out) const;
};

// `__errors.finish()?;`, or with a location
// `__errors.finish().map_err(|e| e.at("loc"))?;`.
struct ErrorCheck {
  std::optional<std::string_view> location;

  static ErrorCheck with_location(std::string_view location) { return ErrorCheck{location}; }
  void to_tokens(TokenBuffer& out) const;
};

}  // namespace quarvel::codegen
