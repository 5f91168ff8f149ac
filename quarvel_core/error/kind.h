// The kinds of error and their display texts. One kind is one problem, or a
// collection of errors (`Multiple`).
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
    MissingField,
    UnsupportedShape,
    UnknownField,
    UnexpectedFormat,
    UnexpectedType,
    UnknownValue,
    TooFewItems,
    TooManyItems,
    Multiple,
    // Never built; displaying it is an internal error.
    NonExhaustive,
  };

  static ErrorKind custom(std::string message) { return ErrorKind(Tag::Custom, std::move(message)); }
  static ErrorKind duplicate_field(std::string name) { return ErrorKind(Tag::DuplicateField, std::move(name)); }
  static ErrorKind missing_field(std::string name) { return ErrorKind(Tag::MissingField, std::move(name)); }
  static ErrorKind unsupported_shape(std::string observed, std::optional<std::string> expected);
  static ErrorKind unknown_field(ErrorUnknownField field);
  static ErrorKind unexpected_format(std::string format) { return ErrorKind(Tag::UnexpectedFormat, std::move(format)); }
  static ErrorKind unexpected_type(std::string type) { return ErrorKind(Tag::UnexpectedType, std::move(type)); }
  static ErrorKind unknown_value(std::string value) { return ErrorKind(Tag::UnknownValue, std::move(value)); }
  static ErrorKind too_few_items(size_t min);
  static ErrorKind too_many_items(size_t max);
  static ErrorKind multiple(std::vector<Error> errors);
  // The hidden marker; exists only so that tests can reach its failure.
  static ErrorKind non_exhaustive() { return ErrorKind(Tag::NonExhaustive, {}); }

  ErrorKind(const ErrorKind&);
  ErrorKind(ErrorKind&&) noexcept;
  ErrorKind& operator=(const ErrorKind&);
  ErrorKind& operator=(ErrorKind&&) noexcept;
  ~ErrorKind();

  Tag tag() const { return tag_; }
  // Custom: the message; UnsupportedShape: the observed shape; UnknownField:
  // the name; the other single-text kinds: their payload.
  const std::string& text() const { return text_; }
  // UnsupportedShape: the expected shapes, when given.
  const std::optional<std::string>& expected() const { return expected_; }
  // UnknownField: the suggestion, when one qualified.
  const std::optional<std::pair<double, std::string>>& did_you_mean() const { return did_you_mean_; }
  void set_did_you_mean(std::optional<std::pair<double, std::string>> s) { did_you_mean_ = std::move(s); }
  // TooFewItems / TooManyItems: the bound.
  size_t count() const { return count_; }
  // Multiple: the children in order.
  const std::vector<Error>& children() const { return children_; }
  std::vector<Error>& children() { return children_; }

  // The display text (see the table in kind.cpp). Throws Abandon for the
  // hidden marker.
  std::string to_string() const;

 private:
  ErrorKind(Tag tag, std::string text);

  Tag tag_;
  std::string text_;
  std::optional<std::string> expected_;
  std::optional<std::pair<double, std::string>> did_you_mean_;
  size_t count_ = 0;
  std::vector<Error> children_;
};

}  // namespace quarvel::error
