#include "codegen/template_values.h"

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
  TokenBuffer tokens;
  syntax::write_tokens(tokens, node);
  // A node's last punctuation may be joined to what followed it in the
  // input (`>` of `Vec<u8>,`); in the output something else follows it.
  if (tokens.empty() || tokens.tokens().back().kind != TokenKind::Punct ||
      tokens.tokens().back().spacing() != Spacing::Joint)
    return tokens;
  TokenBuffer out;
  const Token& last = tokens.tokens().back();
  out.append(TokenRange::of(tokens, 0, static_cast<uint32_t>(tokens.size() - 1)));
  out.push_punct(last.punct(), Spacing::Alone, last.span_id());
  return out;
}

}  // namespace quarvel::codegen
