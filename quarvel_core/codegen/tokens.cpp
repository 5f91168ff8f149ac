/*
 * Builds small token buffers for the generators: string literals, alone or separated by commas, go
 * through the template writer, and a syntax node's tokens are written out by `write_tokens`.
 */
#include "codegen/tokens.h"

#include "syntax/node_text.h"

namespace quarvel::codegen {

TokenBuffer str_lit(std::string_view text) {
  TokenBuffer out;
  quote(out, "#text", {{"text", StrLit{text}}});
  return out;
}

TokenBuffer str_lits(const std::vector<std::string_view>& names) {
  std::vector<StrLit> lits;
  lits.reserve(names.size());
  for (std::string_view name : names) lits.push_back(StrLit{name});
  TokenBuffer out;
  join(out, lits, ",");
  return out;
}

TokenBuffer node_tokens(const syntax::Node& node) {
  TokenBuffer out;
  syntax::write_tokens(out, node);
  return out;
}

}  // namespace quarvel::codegen
