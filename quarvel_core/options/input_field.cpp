#include "options/input_field.h"

#include "options/core.h"

namespace quarvel::options {

namespace {

Result<Unit> conflict_with_flatten(std::string_view key) {
  return fail(Error::custom("`flatten` and `" + std::string(key) + "` cannot be used together"));
}

bool is_true(const std::optional<bool>& v) { return v.value_or(false); }
bool is_true(const std::optional<SpannedValue<bool>>& v) { return v && v->value(); }

std::shared_ptr<const TokenBuffer> unnamed_ident_tokens() {
  auto buffer = std::make_shared<TokenBuffer>();
  buffer->push_ident(InputField::kUnnamed, SpanId::call_site());
  return buffer;
}

}  // namespace

Result<Unit> set_post_transform(std::optional<PostTransform>& slot, const syntax::Meta& item) {
  const syntax::Ident& key = item.path.segments.front().ident;
  // Tested before the value is read: after `map = f`, `and_then = g` fails naming `and_then` first
  // and `map` second, and the slot keeps `f`.
  if (slot) {
    if (slot->transformer.name() == key.name()) return duplicate(item);
    return fail(Error::custom("Options `" + std::string(key.name()) + "` and `" +
                              std::string(slot->transformer.name()) + "` are mutually exclusive"));
  }
  Result<OwnedPath> function = from_meta::from_meta<OwnedPath>(item);
  if (!function) return propagate(function);
  slot = PostTransform{key, std::move(*function)};
  return Unit{};
}

InputField InputField::make(syntax::Ident ident, syntax::Type ty) {
  InputField f;
  f.ident = std::move(ident);
  f.ty = std::move(ty);
  return f;
}

Result<InputField> InputField::from_field(const syntax::Field& field, const Core* parent) {
  InputField record;
  if (field.ident) {
    record = make(*field.ident, field.ty);
  } else {
    std::shared_ptr<const TokenBuffer> tokens = unnamed_ident_tokens();
    syntax::Ident unnamed;
    // The identifier is a range over `tokens`, so the buffer must live as long as the record.
    unnamed.range = TokenRange::whole(*tokens);
    record = make(unnamed, field.ty);
    // Set after `make`, which returns a fresh record; moving the shared pointer leaves the buffer
    // itself where it is, so the range still holds.
    record.ident_tokens = std::move(tokens);
  }
  Result<InputField> parsed = parse_attributes(std::move(record), field.attrs);
  if (!parsed || !parent) return parsed;
  return std::move(*parsed).with_inherited(*parent);
}

Result<Unit> InputField::parse_nested(const syntax::Meta& item) { return at_item(apply(item), item); }

Result<Unit> InputField::apply(const syntax::Meta& item) {
  // rename = "name"
  if (is_key(item, kRename)) {
    if (Result<Unit> r = set_once(attribute_name, item); !r) return r;
    rename_span = util::value_span(item);
    return flatten.is_present() ? conflict_with_flatten(kRename) : Unit{};
  }
  // default, default = path, default = "path"
  if (is_key(item, kDefault)) return set_once(default_, item);
  // with = path, with = |meta| ...
  if (is_key(item, kWith)) {
    if (Result<Unit> r = set_once(with, item); !r) return r;
    return flatten.is_present() ? conflict_with_flatten(kWith) : Unit{};
  }
  // skip, skip = bool
  if (is_key(item, kSkip)) {
    if (Result<Unit> r = set_once(skip, item); !r) return r;
    return is_true(skip) && flatten.is_present() ? conflict_with_flatten(kSkip) : Unit{};
  }
  // map = path, and_then = path
  if (is_key(item, kMap) || is_key(item, kAndThen)) return set_post_transform(post_transform, item);
  // multiple, multiple = bool
  if (is_key(item, kMultiple)) {
    if (Result<Unit> r = set_once(multiple, item); !r) return r;
    return is_true(multiple) && flatten.is_present() ? conflict_with_flatten(kMultiple) : Unit{};
  }
  // flatten
  if (is_key(item, kFlatten)) return apply_flatten(item);
  return fail(Error::unknown_field_path_with_alts(item.path, {std::begin(kKeys), std::end(kKeys)}));
}

// Stored first, then checked against everything set before it: one error
// per conflict, all at the `flatten` item.
Result<Unit> InputField::apply_flatten(const syntax::Meta& item) {
  if (flatten.is_present()) return duplicate(item);
  Result<Flag> flag = from_meta::from_meta<Flag>(item);
  if (!flag) return propagate(flag);
  // Stored even when a check below fails, so a second `flatten` is still a duplicate and later
  // options still see it.
  flatten = *flag;
  // Each error is located here: a span given to the gathered errors as a
  // whole would be lost when they are taken apart.
  Accumulator errors;
  auto check = [&](bool conflict, std::string_view key) {
    if (conflict) errors.handle(at_item(conflict_with_flatten(key), item));
  };
  check(is_true(multiple), kMultiple);
  // An inherited name can't trigger this: `with_inherited` runs after the attributes are read, so
  // a name found here came from `rename`.
  check(attribute_name.has_value(), kRename);
  check(with.has_value(), kWith);
  check(is_true(skip), kSkip);
  return std::move(errors).finish();
}

InputField InputField::with_inherited(const Core& parent) && {
  if (!attribute_name) attribute_name = apply_to_field(parent.rename_all, ident.name());
  if (!default_) {
    // With no container default and `skip` absent or false, `default_` stays empty.
    if (parent.default_)
      default_ = DefaultOption(DefaultOption::Inherit{});
    else if (is_true(skip))
      default_ = DefaultOption(DefaultOption::Trait{skip->span()});
  }
  return std::move(*this);
}

}  // namespace quarvel::options
