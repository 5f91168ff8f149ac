// The split form of a wide list of named fields. Above `kWideFields`
// fields the code that reads the list works in chunks of at most
// `kChunkFields` fields, each in functions of its own, so that no
// generated function grows with the field count: rustc's LLVM overflows its
// stack writing the debug information of a function with a few thousand
// locals, and type and borrow checking take time beyond linear in the size
// of one function. The functions are associated functions of an inherent
// impl of the type, with the generics and bounds of the trait impl, so that
// they see the type's parameters, `Self` and every path the options name,
// as the unsplit code does. Their names begin with a prefix made from the
// trait's method (`__from_list_`), so that two derives on one type keep
// theirs apart. Each chunk keeps its fields' values in one tuple:
//
//   // in the trait's method:
//   let mut __slots_0 = Self::__from_list_slots_0();
//   ...
//   // in the reading loop, after `__name`:
//   let mut __found = false;
//   if !__found { __found = Self::__from_list_match_0(&mut __slots_0, &mut __errors, __inner, &__name); }
//   ...
//   if !__found { let __other = __name.as_str(); #handle_unknown }
//   // after the loop, after the flattened field's conversion:
//   Self::__from_list_check_0(&mut __slots_0, &mut __errors);
//   ...
//   // after the error check and the container's default:
//   let __values_0 = Self::__from_list_values_0(__slots_0, (__default.a,));
//   ...
//   ::quarvel::export::Ok(Self { a: __values_0.0, ... })
//
//   // in the inherent impl, for each chunk:
//   fn __from_list_slots_0() -> (#slot_types) { ((false, None), ...) }
//   fn __from_list_match_0(__slots_0: &mut (#slot_types), __errors: &mut ::quarvel::error::Accumulator,
//                          __inner: &::quarvel::export::syn::Meta, __name: &str) -> bool {
//     match __name { #arms _ => return false, }
//     true
//   }
//   fn __from_list_check_0(__slots_0: &mut (#slot_types), __errors: &mut ::quarvel::error::Accumulator) { #checks }
//   fn __from_list_values_0(__slots_0: (#slot_types), __default_0: (#inherited_types)) -> (#field_types) {
//     (#value, ...)
//   }
//
// The field code is that of the unsplit form, its local replaced by the
// field's slot (`__slots_0.1`). Each call stands where the statements it
// replaces stood, so errors come in the same order with the same spans,
// and an unknown name is still offered every known name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ast/data.h"
#include "codegen/field.h"
#include "codegen/imports.h"
#include "codegen/quote.h"
#include "tokens/token.h"

namespace quarvel::codegen {

// A list of more named fields than this is split.
inline constexpr size_t kWideFields = 256;
// The fields of one chunk, at most.
inline constexpr size_t kChunkFields = 64;

// The locals of chunk N: its slots `__slots_N`, the inherited defaults it
// takes `__default_N`, its fields' values `__values_N`.
inline constexpr std::string_view kSlotsLocal = "__slots_";
inline constexpr std::string_view kDefaultsLocal = "__default_";
inline constexpr std::string_view kValuesLocal = "__values_";

// Gives every field of a wide list of named fields its slot; any other
// list is left as it is.
void place_in_chunks(ast::Fields<Field>& fields);

// Whether the list's code is split (its fields have slots).
bool is_wide(const ast::Fields<Field>& fields);

// `#local#chunk.#index`, such as `__slots_3.7`.
void write_tuple_place(TokenBuffer& out, std::string_view local, uint32_t chunk, uint32_t index);

// The field's default expression; an inherited one, in the split form, is
// the value moved out of the container's default into `__default_N`.
void write_default(TokenBuffer& out, const Field& field);

// The pieces of the split form, each for a wide list (see above), whose
// functions' names begin with `prefix`.

// The slots of each chunk, then `__flatten` when a field is flattened.
void wide_declarations(TokenBuffer& out, const ast::Fields<Field>& fields, std::string_view prefix);
// The match of `__name` against each chunk's names, then `handle_unknown`
// for a name no chunk knows, with `__other` bound to it.
void wide_matches(TokenBuffer& out, const ast::Fields<Field>& fields, std::string_view prefix,
                  const QuoteArg& handle_unknown);
// Each chunk's presence checks.
void wide_presence_checks(TokenBuffer& out, const ast::Fields<Field>& fields, std::string_view prefix);
// Each chunk's values, with the inherited defaults they take.
void wide_values(TokenBuffer& out, const ast::Fields<Field>& fields, std::string_view prefix);
// The entries of the struct literal: `a: __values_0.0`, separated by
// commas.
void wide_initializers(TokenBuffer& out, const ast::Fields<Field>& fields);
// The functions the pieces above call, for the inherent impl.
void wide_functions(TokenBuffer& out, const ast::Fields<Field>& fields, std::string_view prefix);

}  // namespace quarvel::codegen
