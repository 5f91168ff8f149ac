/*
 * Builds the kinds that carry more than a single text and renders each kind as its display text.
 * Stored texts pass through the message-text helpers, and a suggestion is appended when one is
 * set. A `Multiple` holds whole errors, so its text comes from calling back into
 * `Error::to_string` for each child.
 */
#include "error/kind.h"

#include "base/abandon.h"
#include "base/message_text.h"
#include "error/did_you_mean.h"
#include "error/error.h"

namespace quarvel::error {

ErrorUnknownField ErrorUnknownField::with_alts(std::string_view name, const std::vector<std::string_view>& alts) {
  return ErrorUnknownField(std::string(name), quarvel::error::did_you_mean(name, alts));
}

std::string ErrorUnknownField::to_string() const {
  std::string out = "Unknown field: `" + quoted_text(name) + "`";
  // The suggestion is a name the author declared.
  if (did_you_mean) out += ". Did you mean `" + whole_text(did_you_mean->second) + "`?";
  return out;
}

ErrorKind::ErrorKind(Tag tag, std::string text) : tag_(tag), text_(std::move(text)) {}
// Defined here, where `Error` is complete: the header only declares it, yet copying, moving or
// destroying `children_` needs its full definition.
ErrorKind::ErrorKind(const ErrorKind&) = default;
ErrorKind::ErrorKind(ErrorKind&&) noexcept = default;
ErrorKind& ErrorKind::operator=(const ErrorKind&) = default;
ErrorKind& ErrorKind::operator=(ErrorKind&&) noexcept = default;
ErrorKind::~ErrorKind() = default;

ErrorKind ErrorKind::unknown_field(ErrorUnknownField field) {
  ErrorKind k(Tag::UnknownField, std::move(field.name));
  k.did_you_mean_ = std::move(field.did_you_mean);
  return k;
}

ErrorKind ErrorKind::multiple(std::vector<Error> errors) {
  ErrorKind k(Tag::Multiple, {});
  k.children_ = std::move(errors);
  return k;
}

std::string ErrorKind::to_string() const {
  // Names and values the macro's user wrote are quoted_text (cut when very
  // long); the author's texts are never cut.
  switch (tag_) {
    // The author's own message: its lines stay.
    case Tag::Custom: return escaped_text(text_);
    case Tag::DuplicateField: return "Duplicate field `" + quoted_text(text_) + "`";
    // Rebuilt as an `ErrorUnknownField` so that the wording is kept in one place.
    case Tag::UnknownField: return ErrorUnknownField(text_, did_you_mean_).to_string();
    case Tag::UnexpectedFormat: return "Unexpected meta-item format `" + whole_text(text_) + "`";
    case Tag::UnexpectedType: return "Unexpected type `" + whole_text(text_) + "`";
    case Tag::UnknownValue: {
      std::string out = "Unknown literal value `" + quoted_text(text_) + "`";
      // The suggestion is a value the author declared.
      if (did_you_mean_) out += ". Did you mean `" + whole_text(did_you_mean_->second) + "`?";
      return out;
    }
    case Tag::Multiple: {
      // One child is shown without the wrapper. Two children with the texts `A` and `B` give
      // `Multiple errors: (A, B)`.
      if (children_.size() == 1) return children_[0].to_string();
      std::string out = "Multiple errors: (";
      for (size_t i = 0; i < children_.size(); ++i) {
        if (i) out += ", ";
        out += children_[i].to_string();
      }
      return out + ")";
    }
  }
  // Each case above returns, so this is reached only with a tag value outside the enum.
  abandon("internal error: entered unreachable code");
  return {};
}

}  // namespace quarvel::error
