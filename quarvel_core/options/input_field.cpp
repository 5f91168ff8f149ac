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

Result<Unit> add_bound(std::optional<Bounds>& slot, const syntax::Meta& item) {
  Result<OwnedWherePredicates> predicates = from_meta::from_meta<OwnedWherePredicates>(item);
  if (!predicates) return propagate(predicates);
  if (!slot) slot.emplace();
  slot->push_back(std::move(*predicates));
  return Unit{};
}

Result<Unit> add_alias(Aliases& aliases, const syntax::Meta& item) {
  Result<SpannedValue<std::string>> name = from_meta::from_meta<SpannedValue<std::string>>(item);
  if (!name) return propagate(name);
  aliases.push_back(std::move(*name));
  return Unit{};
}

const std::string* NameSet::owner_of(std::string_view name) const {
  for (const auto& [seen, owner] : seen_)
    if (seen == name) return &owner;
  return nullptr;
}

void NameSet::insert(std::string_view name, std::string owner) {
  if (!owner_of(name)) seen_.emplace_back(name, std::move(owner));
}

void NameSet::check_aliases(const Aliases& aliases, const std::string& owner, Accumulator& errors) {
  for (const SpannedValue<std::string>& alias : aliases) {
    if (const std::string* taken = owner_of(alias.value())) {
      errors.push(Error::custom(std::string(label_) + " `" + alias.value() + "` is already used by " +
                                std::string(element_) + " `" + *taken + "`")
                      .with_span(alias.span()));
      continue;
    }
    seen_.emplace_back(alias.value(), owner);
  }
}

void check_unique_names(const ast::Fields<InputField>& fields, Accumulator& errors) {
  NameSet names("Key", "field");
  auto answers = [](const InputField& f) { return !is_true(f.skip) && !f.flatten.is_present(); };
  for (const InputField& f : fields)
    if (answers(f) && f.attribute_name) names.insert(*f.attribute_name, f.ident.text());
  for (const InputField& f : fields)
    if (answers(f)) names.check_aliases(f.aliases, f.ident.text(), errors);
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
    unnamed.range = TokenRange::whole(*tokens);
    record = make(unnamed, field.ty);
    record.ident_tokens = std::move(tokens);
  }
  Result<InputField> parsed = parse_attributes(std::move(record), field.attrs);
  if (!parsed || !parent) return parsed;
  return std::move(*parsed).with_inherited(*parent);
}

Result<Unit> InputField::parse_nested(const syntax::Meta& item) {
  for (std::string_view key : kKeys)
    if (is_key(item, key)) keys_written.emplace_back(key, item.span());
  return at_item(apply(item), item);
}

void check_positional(const ast::Fields<InputField>& fields, Accumulator& errors) {
  for (const InputField& f : fields) {
    if (!f.positional.is_present()) continue;
    auto check = [&](bool conflict, std::string_view key) {
      if (conflict)
        errors.push(Error::custom("`positional` and `" + std::string(key) + "` cannot be used together")
                        .with_span(f.positional.span()));
    };
    check(is_true(f.skip), InputField::kSkip);
    check(is_true(f.multiple), InputField::kMultiple);
    // A positional value is a literal, which a `with` function (of a meta
    // item) cannot take.
    check(f.with.has_value(), InputField::kWith);
  }
}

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
  // bound = "T: Trait, ...": repeated keys add up
  if (is_key(item, kBound)) return add_bound(bound, item);
  // positional
  if (is_key(item, kPositional)) {
    if (positional.is_present()) return duplicate(item);
    Result<Flag> flag = from_meta::from_meta<Flag>(item);
    if (!flag) return propagate(flag);
    positional = *flag;
    return flatten.is_present() ? conflict_with_flatten(kPositional) : Unit{};
  }
  // alias = "name", repeatable
  if (is_key(item, kAlias)) {
    if (Result<Unit> r = add_alias(aliases, item); !r) return r;
    return flatten.is_present() ? conflict_with_flatten(kAlias) : Unit{};
  }
  return fail(Error::unknown_field_path_with_alts(item.path, {std::begin(kKeys), std::end(kKeys)}));
}

// Stored first, then checked against everything set before it: one error
// per conflict, all at the `flatten` item.
Result<Unit> InputField::apply_flatten(const syntax::Meta& item) {
  if (flatten.is_present()) return duplicate(item);
  Result<Flag> flag = from_meta::from_meta<Flag>(item);
  if (!flag) return propagate(flag);
  flatten = *flag;
  // Each error is located here: a span given to the gathered errors as a
  // whole would be lost when they are taken apart.
  Accumulator errors;
  auto check = [&](bool conflict, std::string_view key) {
    if (conflict) errors.handle(at_item(conflict_with_flatten(key), item));
  };
  check(is_true(multiple), kMultiple);
  check(attribute_name.has_value(), kRename);
  check(with.has_value(), kWith);
  check(is_true(skip), kSkip);
  check(!aliases.empty(), kAlias);
  check(positional.is_present(), kPositional);
  return std::move(errors).finish();
}

InputField InputField::with_inherited(const Core& parent) && {
  if (!attribute_name) attribute_name = apply_to_field(parent.rename_all, ident.name());
  if (!default_) {
    if (parent.default_)
      default_ = DefaultOption(DefaultOption::Inherit{});
    else if (is_true(skip))
      default_ = DefaultOption(DefaultOption::Trait{skip->span()});
  }
  return std::move(*this);
}

}  // namespace quarvel::options
