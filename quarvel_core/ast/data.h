// The body of a type at every stage of the pipeline: `Data` (the variants
// of an enum, or the fields of a struct), `Fields` (a field list with its
// style) and `Style`. Mapping keeps the shape: no element is reordered,
// dropped or added, and styles and spans are kept.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "ast/imports.h"
#include "base/abandon.h"
#include "error/error.h"
#include "syntax/ast.h"

namespace quarvel::ast {

enum class Style {
  Tuple,   // ( ... )
  Struct,  // { ... }
  Unit,    // no field list
};

inline bool is_unit(Style s) { return s == Style::Unit; }
inline bool is_struct(Style s) { return s == Style::Struct; }
inline bool is_tuple(Style s) { return s == Style::Tuple; }

inline Style style_from(const syntax::FieldList& fields) {
  switch (fields.style) {
    case syntax::FieldsStyle::Named: return Style::Struct;
    case syntax::FieldsStyle::Unnamed: return Style::Tuple;
    case syntax::FieldsStyle::Unit: break;
  }
  return Style::Unit;
}

template <typename T>
struct Fields {
  Style style = Style::Unit;
  std::vector<T> fields;
  // Where the field list stands in the source; never set within the macro.
  std::optional<SpanId> span;

  Fields() = default;
  Fields(Style style, std::vector<T> fields) : style(style), fields(std::move(fields)) {}

  // The style of `list`, with no elements.
  static Fields empty_from(const syntax::FieldList& list) { return Fields(style_from(list), {}); }

  bool is_newtype() const { return style == Style::Tuple && fields.size() == 1; }
  bool is_unit() const { return style == Style::Unit; }
  bool is_struct() const { return style == Style::Struct; }
  size_t len() const { return fields.size(); }
  bool empty() const { return fields.empty(); }
  auto begin() const { return fields.begin(); }
  auto end() const { return fields.end(); }
  auto begin() { return fields.begin(); }
  auto end() { return fields.end(); }

  // The elements by reference (pointers), same style and span.
  Fields<const T*> as_ref() const {
    std::vector<const T*> refs;
    refs.reserve(fields.size());
    for (const T& f : fields) refs.push_back(&f);
    Fields<const T*> out(style, std::move(refs));
    out.span = span;
    return out;
  }

  // Applies `f` to each element in order; style and span kept.
  template <typename F>
  auto map(F&& f) && -> Fields<std::invoke_result_t<F&, T&&>> {
    using U = std::invoke_result_t<F&, T&&>;
    std::vector<U> mapped;
    mapped.reserve(fields.size());
    for (T& x : fields) mapped.push_back(f(std::move(x)));
    Fields<U> out(style, std::move(mapped));
    out.span = span;
    return out;
  }
};

// A body: the variants of an enum or the field list of a struct.
template <typename V, typename F>
class Data {
 public:
  static Data enum_of(std::vector<V> variants) { return Data(true, std::move(variants), {}); }
  static Data struct_of(Fields<F> fields) { return Data(false, {}, std::move(fields)); }

  // An empty container shaped like the parsed body; a union is refused.
  static Result<Data> try_empty_from(const syntax::Body& body) {
    switch (body.kind) {
      case syntax::BodyKind::Enum: return enum_of({});
      case syntax::BodyKind::Struct: return struct_of(Fields<F>::empty_from(body.fields));
      case syntax::BodyKind::Union: break;
    }
    return fail(Error::custom("Unions are not supported"));
  }

  bool is_enum() const { return is_enum_; }
  bool is_struct() const { return !is_enum_; }
  // Enum only.
  const std::vector<V>& variants() const {
    expect_enum(true);
    return variants_;
  }
  std::vector<V>& variants() {
    expect_enum(true);
    return variants_;
  }
  // Struct only.
  const Fields<F>& fields() const {
    expect_enum(false);
    return fields_;
  }
  Fields<F>& fields() {
    expect_enum(false);
    return fields_;
  }

  Data<const V*, const F*> as_ref() const {
    if (is_struct()) return Data<const V*, const F*>::struct_of(fields().as_ref());
    std::vector<const V*> refs;
    refs.reserve(variants().size());
    for (const V& v : variants()) refs.push_back(&v);
    return Data<const V*, const F*>::enum_of(std::move(refs));
  }

  // Applies `f` to each variant of an enum; a struct passes through.
  template <typename Fn>
  auto map_enum_variants(Fn&& f) && -> Data<std::invoke_result_t<Fn&, V&&>, F> {
    using U = std::invoke_result_t<Fn&, V&&>;
    if (is_struct()) return Data<U, F>::struct_of(std::move(fields()));
    std::vector<U> mapped;
    mapped.reserve(variants().size());
    for (V& v : variants()) mapped.push_back(f(std::move(v)));
    return Data<U, F>::enum_of(std::move(mapped));
  }

  // Applies `f` to each field of a struct; an enum passes through.
  template <typename Fn>
  auto map_struct_fields(Fn&& f) && -> Data<V, std::invoke_result_t<Fn&, F&&>> {
    using U = std::invoke_result_t<Fn&, F&&>;
    if (is_enum()) return Data<V, U>::enum_of(std::move(variants()));
    return Data<V, U>::struct_of(std::move(fields()).map(f));
  }

 private:
  Data(bool is_enum, std::vector<V> variants, Fields<F> fields)
      : is_enum_(is_enum), variants_(std::move(variants)), fields_(std::move(fields)) {}

  // Asking an enum for its fields or a struct for its variants is a fault
  // of the engine, not of the input.
  void expect_enum(bool is_enum) const {
    if (is_enum != is_enum_) abandon("ast::Data: the variants of a struct or the fields of an enum were asked for");
  }

  // A tag and both members rather than a std::variant: the body is
  // instantiated for several record types, and the variant machinery costs
  // far more compile time than it saves here. The unused member is empty.
  bool is_enum_;
  std::vector<V> variants_;
  Fields<F> fields_;
};

}  // namespace quarvel::ast
