// The syntax layer's error: a message at one span, that of the offending
// token or node.
#pragma once

#include <string>
#include <vector>

#include "base/expected.h"
#include "base/ids.h"
#include "syntax/imports.h"

namespace quarvel::syntax {

struct ParseError {
  std::string message;
  SpanId span;

  ParseError(std::string m, SpanId at) : message(std::move(m)), span(at) {}
};

template <typename T>
using ParseResult = Expected<T, ParseError>;

}  // namespace quarvel::syntax
