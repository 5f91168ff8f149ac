// The token builder: generated code written as the Rust it produces.
//
//   quote(out, "let mut #ident: #ty = ::quarvel::export::Default::default();",
//         {{"ident", field_ident}, {"ty", field.ty}});
//
// The template is Rust text; `#name` is replaced by the value bound to
// `name`. `#` before `[` or `!` is a literal `#` (`#[automatically_derived]`,
// `#![...]`), and `##` writes one `#`. `#(...)*` repeats its contents once
// per element of the lists bound to the names inside it, all lists in step;
// one token between `)` and `*` is written between repetitions:
// `#(#names: #tys),*`.
//
// Spans: the template's own tokens take the call site, or in
// `quote_spanned` the given span; interpolated tokens and nodes keep their
// own spans, so a type error in `#ty` lands on the user's type.
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "codegen/imports.h"
#include "codegen/lexed_template.h"
#include "tokens/token.h"

namespace quarvel::codegen {

// An identifier made from text; without a span it takes the template's.
struct IdentText {
  std::string_view name;
  std::optional<SpanId> span = std::nullopt;
  bool raw = false;
};

// A string literal with the given value (escaped as needed).
struct StrLit {
  std::string_view value;
  std::optional<SpanId> span = std::nullopt;
};

// A literal as written: `0`, `1usize`, `'c'`.
struct LitText {
  std::string_view text;
  std::optional<SpanId> span = std::nullopt;
};

// Generator records interpolate by writing themselves.
template <typename T>
concept ToTokens = requires(const T& node, TokenBuffer& out) {
  node.to_tokens(out);
};

// A syntax node keeps its tokens in a `range` member; it interpolates them
// as they are, as a TokenRange does (which must hold whole token trees).
template <typename T>
concept HasTokenRange = requires(const T& node) {
  { node.range } -> std::convertible_to<const TokenRange&>;
};

class QuoteArg;

// What a list may hold: values, nodes and lists of them.
template <typename T>
inline constexpr bool kQuotable =
    std::same_as<T, TokenBuffer> || std::same_as<T, TokenRange> || std::same_as<T, IdentText> ||
    std::same_as<T, StrLit> || std::same_as<T, LitText> || std::same_as<T, QuoteArg> || ToTokens<T> || HasTokenRange<T>;
template <typename T>
inline constexpr bool kQuotable<std::vector<T>> = kQuotable<T>;

template <typename T>
concept Quotable = kQuotable<T>;

// A value bound to a template name. It refers to what it was made from,
// which must outlive the call (temporaries in the argument list do).
class QuoteArg {
 public:
  QuoteArg(TokenRange t) : kind_(Kind::Tokens), tokens_(t) {}
  QuoteArg(const TokenBuffer& b) : QuoteArg(TokenRange::whole(b)) {}
  QuoteArg(IdentText i) : kind_(Kind::Ident), text_(i.name), span_(i.span), raw_(i.raw) {}
  QuoteArg(StrLit s) : kind_(Kind::Str), text_(s.value), span_(s.span) {}
  QuoteArg(LitText l) : kind_(Kind::Lit), text_(l.text), span_(l.span) {}

  template <ToTokens T>
    requires(!std::same_as<T, QuoteArg>)
  QuoteArg(const T& node)
      : kind_(Kind::Node),
        object_(&node),
        write_([](const void* p, TokenBuffer& out) { static_cast<const T*>(p)->to_tokens(out); }) {}

  template <typename T>
    requires(!ToTokens<T> && HasTokenRange<T>)
  QuoteArg(const T& node) : QuoteArg(TokenRange(node.range)) {}

  // A list, for repetitions and `join`.
  template <Quotable T>
  QuoteArg(const std::vector<T>& list)
      : kind_(Kind::List),
        object_(&list),
        size_(list.size()),
        element_([](const void* p, size_t i) { return QuoteArg((*static_cast<const std::vector<T>*>(p))[i]); }) {}

  bool is_list() const { return kind_ == Kind::List; }
  size_t size() const { return size_; }
  QuoteArg operator[](size_t i) const { return element_(object_, i); }

  // Appends the value; made tokens without a span of their own take
  // `span`. A list cannot be written whole.
  void write(TokenBuffer& out, SpanId span) const;

 private:
  enum class Kind : uint8_t { Tokens, Ident, Str, Lit, Node, List };

  Kind kind_;
  TokenRange tokens_{};
  std::string_view text_{};
  std::optional<SpanId> span_{};
  bool raw_ = false;
  const void* object_ = nullptr;
  size_t size_ = 0;
  void (*write_)(const void*, TokenBuffer&) = nullptr;
  QuoteArg (*element_)(const void*, size_t) = nullptr;
};

struct QuoteBinding {
  std::string_view name;
  QuoteArg value;
};

using QuoteArgs = std::initializer_list<QuoteBinding>;

// Appends the template's tokens, at the call site, to `out`. A malformed
// template or a name without a value abandons the expansion: templates are
// the engine's own text, so that is a bug, never the user's input.
//
// A template is written `"..."_q`, lexed by the compiler; text made at run
// time (`std::string_view`) is lexed at every call.
void quote(TokenBuffer& out, const Template& templ, QuoteArgs args = {});
void quote(TokenBuffer& out, std::string_view templ, QuoteArgs args = {});

// The same with the template's own tokens at `span`.
void quote_spanned(TokenBuffer& out, SpanId span, const Template& templ, QuoteArgs args = {});
void quote_spanned(TokenBuffer& out, SpanId span, std::string_view templ, QuoteArgs args = {});

// Appends the elements of a list with the template `separator` (such as
// ","_q) between them, the separator's tokens at `span`.
void join(TokenBuffer& out, const QuoteArg& list, const Template& separator, SpanId span = SpanId::call_site());

// Whether the compile-time records of `templ` are those the run-time lexer
// makes of its text (spans aside).
bool lexes_the_same(const Template& templ);

}  // namespace quarvel::codegen
