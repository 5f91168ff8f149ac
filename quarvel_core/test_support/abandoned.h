// The message a piece of the engine abandons with, for tests that call the
// piece directly rather than through a derive. Used by the tests only.
#pragma once

#include <string>

#include "base/abandon.h"

namespace quarvel::test_support {

// Runs `piece` as an expansion of its own; the message it abandoned with,
// or "" when it did not.
template <typename F>
std::string abandon_message(F&& piece) {
  AbandonScope scope;
  piece();
  return scope.message().value_or("");
}

}  // namespace quarvel::test_support
