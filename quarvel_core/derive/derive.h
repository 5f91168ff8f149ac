// The derive entry of the engine: one call per use of a derive, input tokens
// in, output tokens out. The drivers below run the stages in their fixed
// order; an abandoned expansion leaves as an Abandon exception.
#pragma once

#include <cstdint>

#include "tokens/token.h"

namespace quarvel {

// Numbered as the derives are registered.
enum class DeriveId : uint32_t {
  FromMeta = 1,
  FromMetaItem = 2,
  FromAttributes = 3,
  FromDeriveInput = 4,
  FromField = 5,
  FromTypeParam = 6,
  FromVariant = 7,
};

// Parses the input as a derive input and runs the derive's driver. A parse
// failure comes back as compile-error tokens; so do option errors.
TokenBuffer expand(DeriveId derive, const TokenBuffer& input);

}  // namespace quarvel
