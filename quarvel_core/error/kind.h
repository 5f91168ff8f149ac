// The kinds of error the engine reports about its own options, and their
// display texts: the same texts as the runtime's kinds of the same names.
// One kind is one problem, or a collection of errors (`Multiple`).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error/imports.h"

namespace quarvel::error {

class Error;

// An unknown field name and the closest known name, with its similarity
// score. Only the name of the suggestion is ever displayed.
struct ErrorUnknownField {
  std::string name;
  std::optional<std::pair<double, std::string>> did_you_mean;

  ErrorUnknownField(std::string name, std::optional<std::pair<double, std::string>> suggestion = std::nullopt)
      : name(std::move(name)), did_you_mean(std::move(suggestion)) {}

  // The suggestion is the best of `alts` by the did-you-mean rule.
  static ErrorUnknownField with_alts(std::string_view name, const std::vector<std::string_view>& alts);

  std::string to_string() const;
};

class ErrorKind {
 public:
  enum class Tag {
    Custom,
    DuplicateField,
    UnknownField,
    UnexpectedFormat,
    UnexpectedType,
    UnknownValue,
    Multiple,
  };

  static ErrorKind custom(std::string message) { return ErrorKind(Tag::Custom, std::move(message)); }
  static ErrorKind duplicate_field(std::string name) { return ErrorKind(Tag::DuplicateField, std::move(name)); }
  static ErrorKind unknown_field(ErrorUnknownField field);
  static ErrorKind unexpected_format(std::string format) { return ErrorKind(Tag::UnexpectedFormat, std::move(format)); }
  static ErrorKind unexpected_type(std::string type) { return ErrorKind(Tag::UnexpectedType, std::move(type)); }
  static ErrorKind unknown_value(std::string value) { return ErrorKind(Tag::UnknownValue, std::move(value)); }
  static ErrorKind multiple(std::vector<Error> errors);

  ErrorKind(const ErrorKind&);
  ErrorKind(ErrorKind&&) noexcept;
  ErrorKind& operator=(const ErrorKind&);
  ErrorKind& operator=(ErrorKind&&) noexcept;
  ~ErrorKind();

  Tag tag() const { return tag_; }
  // Custom: the message; UnknownField: the name; the other single-text
  // kinds: their payload.
  const std::string& text() const { return text_; }
  // Multiple: the children in order.
  const std::vector<Error>& children() const { return children_; }
  std::vector<Error>& children() { return children_; }
  // UnknownField, UnknownValue: the suggestion, as a score and a name.
  const std::optional<std::pair<double, std::string>>& did_you_mean() const { return did_you_mean_; }
  void set_did_you_mean(std::optional<std::pair<double, std::string>> suggestion) {
    did_you_mean_ = std::move(suggestion);
  }

  // The display text (see the table in kind.cpp).
  std::string to_string() const;

 private:
  ErrorKind(Tag tag, std::string text);

  Tag tag_;
  std::string text_;
  std::optional<std::pair<double, std::string>> did_you_mean_;
  std::vector<Error> children_;
};

}  // namespace quarvel::error
