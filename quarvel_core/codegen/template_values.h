// Small helpers shared by the generators: the values they interpolate into
// their templates, on top of the token builder.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "codegen/imports.h"
#include "codegen/quote.h"
#include "syntax/ast.h"

namespace quarvel::codegen {

// A string literal denoting `text`, at the call site.
TokenBuffer str_lit(std::string_view text);

// The string literals of `names`, separated by commas.
TokenBuffer str_lits(const std::vector<std::string_view>& names);

// The match pattern of a name and its aliases: `"name" | "alias" | ...`,
// at the call site.
TokenBuffer name_pattern(std::string_view name, const std::vector<std::string_view>& aliases);

// The tokens of a node, each with its own span, written straight into the
// template's output where they are interpolated; a buffer of them where
// one is kept.
struct NodeTokens {
  const syntax::Node* node;
  void to_tokens(TokenBuffer& out) const;
  operator TokenBuffer() const {
    TokenBuffer tokens;
    to_tokens(tokens);
    return tokens;
  }
};

inline NodeTokens node_tokens(const syntax::Node& node) { return NodeTokens{&node}; }

// A piece of code interpolated by writing itself straight into the
// template's output when the template reaches it, so that large pieces
// (the reading loop, a method body) are not built apart and then copied.
template <typename Write>
struct Piece {
  Write write;
  void to_tokens(TokenBuffer& out) const { write(out); }
};

template <typename Write>
Piece<Write> piece(Write write) {
  return Piece<Write>{std::move(write)};
}

}  // namespace quarvel::codegen
