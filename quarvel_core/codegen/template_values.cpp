#include "codegen/template_values.h"

#include "syntax/node_text.h"

namespace quarvel::codegen {

TokenBuffer str_lit(std::string_view text) {
  TokenBuffer out;
  quote(out, "#text"_q, {{"text", StrLit{text}}});
  return out;
}

TokenBuffer str_lits(const std::vector<std::string_view>& names) {
  std::vector<StrLit> lits;
  lits.reserve(names.size());
  for (std::string_view name : names) lits.push_back(StrLit{name});
  TokenBuffer out;
  join(out, lits, ","_q);
  return out;
}

TokenBuffer name_pattern(std::string_view name, const std::vector<std::string_view>& aliases) {
  std::vector<StrLit> lits{StrLit{name}};
  for (std::string_view alias : aliases) lits.push_back(StrLit{alias});
  TokenBuffer out;
  join(out, lits, "|"_q);
  return out;
}

void NodeTokens::to_tokens(TokenBuffer& out) const {
  const size_t start = out.size();
  syntax::write_tokens(out, *node);
  // A node's last punctuation may be joined to what followed it in the
  // input (`>` of `Vec<u8>,`); in the output something else follows it.
  if (out.size() == start) return;
  const auto last = TokenIndex(static_cast<uint32_t>(out.size() - 1));
  if (out[last].kind == TokenKind::Punct && out[last].spacing() == Spacing::Joint)
    out.set_spacing(last, Spacing::Alone);
}

}  // namespace quarvel::codegen
