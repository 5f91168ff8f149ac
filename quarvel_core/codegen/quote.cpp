#include "codegen/quote.h"

#include <string>

#include "base/abandon.h"
#include "syntax/compile_error.h"
#include "syntax/lexer.h"

namespace quarvel::codegen {

namespace quote_detail {
namespace {

// The values in scope: the call's bindings, and those of the repetitions
// being expanded, innermost last, which shadow them.
struct Env {
  const QuoteBinding* args;
  size_t arg_count;
  std::vector<QuoteBinding> inner;
};

class Expander {
 public:
  Expander(const Template& templ, TokenBuffer& out, SpanId span) : t_(templ), out_(out), span_(span) {}

  void expand(size_t begin, size_t end, Env& env);

 private:
  void fail(const std::string& message) const {
    abandon("quarvel internal error: in the template `" + std::string(t_.source) + "`: " + message);
  }

  bool is_punct(size_t i, char32_t ch) const {
    return i < t_.size && t_.at(i).kind == TokenKind::Punct && t_.at(i).punct() == ch;
  }
  // `#name` or `#(` at i.
  bool starts_interpolation(size_t i, size_t end) const {
    if (i + 1 >= end || !is_punct(i, '#')) return false;
    const Token& n = t_.at(i + 1);
    return n.kind == TokenKind::Ident || (n.kind == TokenKind::Open && n.delimiter() == Delimiter::Parenthesis);
  }

  const QuoteArg& lookup(const Env& env, std::string_view name) const {
    for (auto it = env.inner.rbegin(); it != env.inner.rend(); ++it)
      if (it->name == name) return it->value;
    for (size_t k = 0; k < env.arg_count; ++k)
      if (env.args[k].name == name) return env.args[k].value;
    fail("no value for #" + std::string(name));
    static const QuoteArg kNone = TokenRange{};
    return kNone;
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
  size_t repeat(size_t hash, size_t end, Env& env);

  // Every token the template writes itself is at `span_`.
  const Template& t_;
  TokenBuffer& out_;
  SpanId span_;
};

void Expander::expand(size_t begin, size_t end, Env& env) {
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
            out_.push_punct('#', n.spacing(), span_);
            i += 2;
            continue;
          }
        }
        // A punct lexed joint because `#name` follows is joint to nothing
        // once the value is in.
        Spacing spacing = t.spacing();
        if (spacing == Spacing::Joint && starts_interpolation(i + 1, end)) spacing = Spacing::Alone;
        out_.push_punct(t.punct(), spacing, span_);
        ++i;
        continue;
      }
      case TokenKind::Ident:
        out_.push_ident(t_.text_of(t), span_, t.is_raw());
        ++i;
        continue;
      case TokenKind::Literal:
        out_.push_literal(t_.text_of(t), span_);
        ++i;
        continue;
      case TokenKind::Open: {
        const TokenIndex open = out_.open_group(t.delimiter(), span_, span_);
        const size_t close = t.partner().value();
        expand(i + 1, close, env);
        out_.close_group(open, span_);
        i = close + 1;
        continue;
      }
      case TokenKind::Close: ++i; continue;
    }
  }
}

size_t Expander::repeat(size_t hash, size_t end, Env& env) {
  const size_t open = hash + 1;
  const size_t close = t_.at(open).partner().value();
  size_t star = close + 1;
  std::optional<size_t> separator;
  if (star >= end || !is_punct(star, '*')) {
    // One token between `)` and `*` separates the repetitions.
    if (star + 1 >= end || !is_punct(star + 1, '*') || t_.at(star).kind == TokenKind::Open) {
      fail("expected `*` or one separator and `*` after #(...)");
      return end;
    }
    separator = star;
    ++star;
  }
  std::vector<std::string_view> names;
  lists_in(open + 1, close, env, names);
  if (names.empty()) {
    fail("#(...) names no list");
    return end;
  }
  std::vector<QuoteArg> lists;
  lists.reserve(names.size());
  for (std::string_view n : names) lists.push_back(lookup(env, n));
  const size_t count = lists[0].size();
  for (const QuoteArg& list : lists) {
    if (list.size() != count) {
      fail("the lists in #(...) differ in length");
      return end;
    }
  }
  // The elements bound in this repetition shadow the lists of the same
  // names; they are dropped again when it ends.
  const size_t outer = env.inner.size();
  for (size_t k = 0; k < count; ++k) {
    if (k > 0 && separator) {
      const Token& s = t_.at(*separator);
      if (s.kind == TokenKind::Punct)
        out_.push_punct(s.punct(), Spacing::Alone, span_);
      else
        expand(*separator, *separator + 1, env);
    }
    env.inner.erase(env.inner.begin() + static_cast<std::ptrdiff_t>(outer), env.inner.end());
    for (size_t n = 0; n < names.size(); ++n) env.inner.push_back({names[n], lists[n][k]});
    expand(open + 1, close, env);
  }
  env.inner.erase(env.inner.begin() + static_cast<std::ptrdiff_t>(outer), env.inner.end());
  return star + 1;
}

void run(TokenBuffer& out, SpanId span, const Template& templ, QuoteArgs args) {
  Env env{args.begin(), args.size(), {}};
  Expander(templ, out, span).expand(0, templ.size, env);
}

// Text lexed at the call, for templates made at run time.
void run_text(TokenBuffer& out, SpanId span, std::string_view text, QuoteArgs args) {
  auto lexed = lex_at(text, span);
  if (!lexed)
    return abandon("quarvel internal error: the template `" + std::string(text) +
                   "` does not lex: " + lexed.error().message);
  const Template templ{lexed->tokens().data(), lexed->size(), lexed->text()};
  run(out, span, templ, args);
}

// CMake's builds, which run the tests, check every compile-time lexed
// template against the run-time lexer when it is used, so each test that
// writes code tests the compile-time lexer on the engine's own templates.
const Template& checked(const Template& templ) {
#ifdef QUARVEL_CHECK_TEMPLATES
  if (!lexes_the_same(templ))
    abandon("quarvel internal error: the template `" + std::string(templ.source) +
            "` is lexed differently at compile time");
#endif
  return templ;
}

}  // namespace
}  // namespace quote_detail

bool lexes_the_same(const Template& templ) {
  auto lexed = lex_at(templ.source, SpanId::call_site());
  if (!lexed || lexed->size() != templ.size) return false;
  for (size_t i = 0; i < templ.size; ++i) {
    const Token& want = lexed->at(i);
    const Token& got = templ.at(i);
    if (want.kind != got.kind || want.flags != got.flags) return false;
    switch (want.kind) {
      case TokenKind::Ident:
      case TokenKind::Literal:
        if (lexed->text_of(want) != templ.text_of(got)) return false;
        break;
      case TokenKind::Punct:
        if (want.punct() != got.punct()) return false;
        break;
      case TokenKind::Open:
      case TokenKind::Close:
        if (want.partner() != got.partner()) return false;
        break;
    }
  }
  return true;
}

void QuoteArg::write(TokenBuffer& out, SpanId span) const {
  switch (kind_) {
    case Kind::Tokens:
      if (!tokens_.buffer) return;
      if (tokens_.begin > tokens_.end || tokens_.end.value() > tokens_.buffer->size())
        return abandon("quarvel internal error: a token range past the end of its buffer");
      // Copying half a group would leave a delimiter without its partner.
      for (uint32_t i = tokens_.begin.value(); i < tokens_.end.value(); ++i) {
        const Token& t = tokens_.buffer->at(i);
        if ((t.kind == TokenKind::Open && t.partner() >= tokens_.end) ||
            (t.kind == TokenKind::Close && t.partner() < tokens_.begin))
          return abandon("quarvel internal error: a token range that splits a group");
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

void quote(TokenBuffer& out, const Template& templ, QuoteArgs args) {
  quote_detail::run(out, SpanId::call_site(), quote_detail::checked(templ), args);
}

void quote_spanned(TokenBuffer& out, SpanId span, const Template& templ, QuoteArgs args) {
  quote_detail::run(out, span, quote_detail::checked(templ), args);
}

void quote(TokenBuffer& out, std::string_view templ, QuoteArgs args) {
  quote_detail::run_text(out, SpanId::call_site(), templ, args);
}

void quote_spanned(TokenBuffer& out, SpanId span, std::string_view templ, QuoteArgs args) {
  quote_detail::run_text(out, span, templ, args);
}

void join(TokenBuffer& out, const QuoteArg& list, const Template& separator, SpanId span) {
  if (!list.is_list()) return abandon("quarvel internal error: join needs a list");
  for (size_t k = 0; k < list.size(); ++k) {
    if (k > 0) quote_detail::run(out, span, quote_detail::checked(separator), {});
    list[k].write(out, span);
  }
}

}  // namespace quarvel::codegen
