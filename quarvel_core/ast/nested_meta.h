// One element of a meta list such as `#[quarvel(default, rename = "x")]`: a
// meta item (a word, a list with its tokens unparsed, or a name-value) or a
// bare literal.
#pragma once

#include <string>
#include <vector>

#include "ast/imports.h"
#include "base/abandon.h"
#include "syntax/ast.h"
#include "syntax/parse_error.h"
#include "tokens/cursor.h"

namespace quarvel::ast {

// A cursor over a node's tokens; used for the inside of a list.
inline Cursor cursor_of(const syntax::TokenRange& range) { return range.buffer ? Cursor(range) : Cursor(); }

class NestedMeta {
 public:
  NestedMeta(syntax::Meta meta) : is_lit_(false), meta_(std::move(meta)) {}
  NestedMeta(syntax::Lit lit) : is_lit_(true), lit_(std::move(lit)) {}

  bool is_meta() const { return !is_lit_; }
  bool is_lit() const { return is_lit_; }
  const syntax::Meta& meta() const {
    if (is_lit_) abandon("NestedMeta::meta called on a literal");
    return meta_;
  }
  const syntax::Lit& lit() const {
    if (!is_lit_) abandon("NestedMeta::lit called on a meta item");
    return lit_;
  }
  // The meta item, or nullptr for a literal.
  const syntax::Meta* as_meta() const { return is_lit_ ? nullptr : &meta_; }

  const syntax::Node& node() const {
    return is_meta() ? static_cast<const syntax::Node&>(meta()) : static_cast<const syntax::Node&>(lit());
  }
  SpanId span() const { return node().span(); }
  SpanId span_start() const { return node().span_start(); }
  SpanId span_end() const { return node().span_end(); }

  // One element at `input`: a literal (but `true`/`false` followed by `=`
  // start a name-value), else a meta item starting with an identifier
  // (keywords too) or `::`. Moves `input` past it.
  static ParseResult<NestedMeta> parse(Cursor& input);
  // Zero or more elements separated by `,`, with an optional trailing comma,
  // filling the whole of `tokens`; the first malformed element's error.
  static ParseResult<std::vector<NestedMeta>> parse_meta_list(Cursor tokens);
  // The same list element by element: a malformed element gives its error in
  // its place, and reading goes on after the next `,` of the list's level,
  // so that the elements after it are still read.
  static std::vector<ParseResult<NestedMeta>> parse_meta_list_recovering(Cursor tokens);
  // The elements read as by parse_meta_list_recovering; the error of each
  // malformed one goes into `errors`.
  static std::vector<NestedMeta> parse_meta_list_into(Cursor tokens, Accumulator& errors);

  // The node's own tokens, unchanged.
  void to_tokens(TokenBuffer& out) const;
  // `Meta(...)` or `Lit(...)`.
  std::string debug_string() const;

 private:
  // A tag and both members rather than a std::variant, which costs far more
  // compile time; the unused member is empty.
  bool is_lit_;
  syntax::Meta meta_;
  syntax::Lit lit_;
};

}  // namespace quarvel::ast
