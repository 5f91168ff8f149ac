/*
 * Appends each segment's name in order, so a path without segments gives an empty string.
 */
#include "syntax/path_to_string.h"

#include "syntax/ast.h"

namespace quarvel::syntax {

std::string path_to_string(const Path& path) {
  std::string out;
  for (size_t i = 0; i < path.segments.size(); ++i) {
    if (i) out += "::";
    out += path.segments[i].ident.name();
  }
  return out;
}

}  // namespace quarvel::syntax
