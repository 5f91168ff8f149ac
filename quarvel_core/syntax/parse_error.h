// The syntax layer's error: a message at a span range (first and last token
// of the offending syntax). Several can be combined, first one primary.
#pragma once

#include <string>
#include <vector>

#include "base/expected.h"
#include "base/ids.h"
#include "syntax/imports.h"

namespace quarvel::syntax {

struct ParseError {
  std::string message;
  SpanId start;
  SpanId end;

  ParseError(std::string m, SpanId at) : message(std::move(m)), start(at), end(at) {}
  ParseError(std::string m, SpanId first, SpanId last) : message(std::move(m)), start(first), end(last) {}
};

template <typename T>
using ParseResult = Expected<T, ParseError>;

}  // namespace quarvel::syntax
