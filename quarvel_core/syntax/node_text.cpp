#include "syntax/node_text.h"

namespace quarvel::syntax {

void write_tokens(TokenBuffer&, const TokenRange&) {}
std::string to_text(const TokenRange&) { return {}; }
std::string debug_string(const Lit&) { return "Lit"; }
std::string debug_string(const Expr&) { return "Expr"; }
std::string debug_string(const Type&) { return "Type"; }
std::string debug_string(const Path&) { return "Path"; }
std::string debug_string(const Meta&) { return "Meta"; }
std::string debug_string(const Attribute&) { return "Attribute"; }
std::string debug_string(const TypeParamBound&) { return "TypeParamBound"; }
std::string debug_string(const GenericParam&) { return "GenericParam"; }
std::string debug_string(const WherePredicate&) { return "WherePredicate"; }

}  // namespace quarvel::syntax
