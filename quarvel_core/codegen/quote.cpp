#include "codegen/quote.h"

#include <string>

#include "base/abandon.h"
#include "syntax/compile_error.h"
#include "syntax/lexer.h"

namespace quarvel::codegen {

namespace quote_detail {
namespace {

using Env = std::vector<QuoteBinding>;

class Expander {
 public:
  Expander(const TokenBuffer& templ_tokens, std::string_view templ, TokenBuffer& out, SpanId span)
      : t_(templ_tokens), templ_(templ), out_(out), span_(span) {}

  void expand(size_t begin, size_t end, const Env& env);

 private:
  [[noreturn]] void fail(const std::string& message) const {
    abandon("quarvel internal error: in the template `" + std::string(templ_) + "`: " + message);
  }

  bool is_punct(size_t i, char32_t ch) const {
    return i < t_.size() && t_.at(i).kind == TokenKind::Punct && t_.at(i).punct() == ch;
  }
  // `#name` or `#(` at i.
  bool starts_interpolation(size_t i, size_t end) const {
    if (i + 1 >= end || !is_punct(i, '#')) return false;
    const Token& n = t_.at(i + 1);
    return n.kind == TokenKind::Ident || (n.kind == TokenKind::Open && n.delimiter() == Delimiter::Parenthesis);
  }

  const QuoteArg& lookup(const Env& env, std::string_view name) const {
    for (auto it = env.rbegin(); it != env.rend(); ++it)
      if (it->name == name) return it->value;
    fail("no value for #" + std::string(name));
  }

  // The names inside [begin, end) bound to lists, each once.
  void lists_in(size_t begin, size_t end, const Env& env, std::vector<std::string_view>& names) const {
    for (size_t i = begin; i + 1 < end; ++i) {
      if (is_punct(i, '#') && is_punct(i + 1, '#')) {
        ++i;  // ## is a literal `#`
        continue;
      }
      if (!is_punct(i, '#') || t_.at(i + 1).kind != TokenKind::Ident) continue;
      const std::string_view name = t_.text_of(t_.at(i + 1));
      if (!lookup(env, name).is_list()) continue;
      bool seen = false;
      for (std::string_view n : names) seen = seen || n == name;
      if (!seen) names.push_back(name);
    }
  }

  // #( body ) sep *: returns the index after the `*`.
  size_t repeat(size_t hash, size_t end, const Env& env);

  const TokenBuffer& t_;
  std::string_view templ_;
  TokenBuffer& out_;
  SpanId span_;
};

void Expander::expand(size_t begin, size_t end, const Env& env) {
  size_t i = begin;
  while (i < end) {
    const Token& t = t_.at(i);
    switch (t.kind) {
      case TokenKind::Punct: {
        if (t.punct() == '#' && i + 1 < end) {
          const Token& n = t_.at(i + 1);
          if (n.kind == TokenKind::Ident) {
            // #name
            lookup(env, t_.text_of(n)).write(out_, span_);
            i += 2;
            continue;
          }
          if (n.kind == TokenKind::Open && n.delimiter() == Delimiter::Parenthesis) {
            // #( ... ) sep *
            i = repeat(i, end, env);
            continue;
          }
          if (is_punct(i + 1, '#')) {
            // ## is one literal `#`.
            out_.push_punct('#', n.spacing(), n.span_id());
            i += 2;
            continue;
          }
        }
        // A punct lexed joint because `#name` follows is joint to nothing
        // once the value is in.
        Spacing spacing = t.spacing();
        if (spacing == Spacing::Joint && starts_interpolation(i + 1, end)) spacing = Spacing::Alone;
        out_.push_punct(t.punct(), spacing, t.span_id());
        ++i;
        continue;
      }
      case TokenKind::Ident:
        out_.push_ident(t_.text_of(t), t.span_id(), t.is_raw());
        ++i;
        continue;
      case TokenKind::Literal:
        out_.push_literal(t_.text_of(t), t.span_id());
        ++i;
        continue;
      case TokenKind::Open: {
        const TokenIndex open = out_.open_group(t.delimiter(), t.span_id(), t.whole_span());
        const size_t close = t.partner().value();
        expand(i + 1, close, env);
        out_.close_group(open, t_.at(close).span_id());
        i = close + 1;
        continue;
      }
      case TokenKind::Close:
        ++i;
        continue;
    }
  }
}

size_t Expander::repeat(size_t hash, size_t end, const Env& env) {
  const size_t open = hash + 1;
  const size_t close = t_.at(open).partner().value();
  size_t star = close + 1;
  std::optional<size_t> separator;
  if (star >= end || !is_punct(star, '*')) {
    // One token between `)` and `*` separates the repetitions.
    if (star + 1 >= end || !is_punct(star + 1, '*') || t_.at(star).kind == TokenKind::Open)
      fail("expected `*` or one separator and `*` after #(...)");
    separator = star;
    ++star;
  }
  std::vector<std::string_view> names;
  lists_in(open + 1, close, env, names);
  if (names.empty()) fail("#(...) names no list");
  const size_t count = lookup(env, names[0]).size();
  for (std::string_view n : names)
    if (lookup(env, n).size() != count) fail("the lists in #(...) differ in length");
  Env inner = env;
  for (size_t k = 0; k < count; ++k) {
    if (k > 0 && separator) {
      const Token& s = t_.at(*separator);
      if (s.kind == TokenKind::Punct)
        out_.push_punct(s.punct(), Spacing::Alone, s.span_id());
      else
        expand(*separator, *separator + 1, env);
    }
    inner.erase(inner.begin() + static_cast<std::ptrdiff_t>(env.size()), inner.end());
    for (std::string_view n : names) inner.push_back({n, lookup(env, n)[k]});
    expand(open + 1, close, inner);
  }
  return star + 1;
}

void run(TokenBuffer& out, SpanId span, std::string_view templ, QuoteArgs args) {
  auto lexed = lex_at(templ, span);
  if (!lexed) abandon("quarvel internal error: the template `" + std::string(templ) + "` does not lex: " + lexed.error().message);
  Env env(args.begin(), args.end());
  Expander(*lexed, templ, out, span).expand(0, lexed->size(), env);
}

}  // namespace
}  // namespace quote_detail

void QuoteArg::write(TokenBuffer& out, SpanId span) const {
  switch (kind_) {
    case Kind::Tokens:
      if (!tokens_.buffer) return;
      if (tokens_.begin > tokens_.end || tokens_.end.value() > tokens_.buffer->size())
        abandon("quarvel internal error: a token range past the end of its buffer");
      // Copying half a group would leave a delimiter without its partner.
      for (uint32_t i = tokens_.begin.value(); i < tokens_.end.value(); ++i) {
        const Token& t = tokens_.buffer->at(i);
        if ((t.kind == TokenKind::Open && t.partner() >= tokens_.end) ||
            (t.kind == TokenKind::Close && t.partner() < tokens_.begin))
          abandon("quarvel internal error: a token range that splits a group");
      }
      out.append(tokens_);
      // A last punct joint to what followed it in its source is joint to
      // nothing here: left joint, `Vec<u8>` before `=` would glue into `>=`.
      // A lifetime's `'` stays joint to its name.
      if (!tokens_.empty()) {
        const Token& last = out.at(out.size() - 1);
        if (last.kind == TokenKind::Punct && last.spacing() == Spacing::Joint && last.punct() != '\'')
          out.set_spacing(TokenIndex(static_cast<uint32_t>(out.size() - 1)), Spacing::Alone);
      }
      return;
    case Kind::Ident: out.push_ident(text_, span_.value_or(span), raw_); return;
    case Kind::Str: out.push_literal(string_literal(text_), span_.value_or(span)); return;
    case Kind::Lit: out.push_literal(text_, span_.value_or(span)); return;
    case Kind::Node: write_(object_, out); return;
    case Kind::List: abandon("quarvel internal error: a list is written with #(...)* or join");
  }
}

void quote(TokenBuffer& out, std::string_view templ, QuoteArgs args) {
  quote_detail::run(out, SpanId::call_site(), templ, args);
}

void quote_spanned(TokenBuffer& out, SpanId span, std::string_view templ, QuoteArgs args) {
  quote_detail::run(out, span, templ, args);
}

void join(TokenBuffer& out, const QuoteArg& list, std::string_view separator, SpanId span) {
  auto sep = lex_at(separator, span);
  if (!sep) abandon("quarvel internal error: the separator `" + std::string(separator) + "` does not lex");
  if (!list.is_list()) abandon("quarvel internal error: join needs a list");
  for (size_t k = 0; k < list.size(); ++k) {
    if (k > 0) out.append(*sep);
    list[k].write(out, span);
  }
}

}  // namespace quarvel::codegen
