#include "syntax/generics.h"

namespace quarvel::syntax {

void write_impl_generics(TokenBuffer&, const Generics&) {}
void write_type_generics(TokenBuffer&, const Generics&) {}
void write_where_clause(TokenBuffer&, const Generics&) {}
void write_generics(TokenBuffer&, const Generics&) {}
void write_generic_param(TokenBuffer&, const GenericParam&, bool) {}
TypeParamBound trait_bound(const Path& path) {
  TypeParamBound b;
  b.kind = TypeParamBoundKind::Trait;
  b.range = path.range;
  b.trait.range = path.range;
  b.trait.path = path;
  return b;
}
Generics add_type_param_bound(Generics generics, const TypeParamBound&,
                              const std::function<bool(std::string_view)>&) {
  return generics;
}

}  // namespace quarvel::syntax
