// Which of a node's attributes the outer derives hand over, untouched, to
// the user's `attrs` field: `forward_attrs` alone forwards all of them,
// `forward_attrs(a, b::c)` only those whose path is listed.
#pragma once

#include <vector>

#include "from_meta/from_meta.h"
#include "options/imports.h"
#include "util/path_list.h"

namespace quarvel::options {

class ForwardAttrsFilter {
 public:
  enum class Kind { All, Only };

  static ForwardAttrsFilter all() { return ForwardAttrsFilter(Kind::All, {}); }
  static ForwardAttrsFilter only(PathList paths) { return ForwardAttrsFilter(Kind::Only, std::move(paths)); }

  Kind kind() const { return kind_; }
  bool is_all() const { return kind_ == Kind::All; }
  // The listed paths; empty for All.
  const PathList& paths() const { return paths_; }
  // Whether nothing is forwarded: never for All; for Only, an empty list.
  bool is_empty() const { return kind_ == Kind::Only && paths_.empty(); }

 private:
  ForwardAttrsFilter(Kind kind, PathList paths) : kind_(kind), paths_(std::move(paths)) {}

  Kind kind_;
  PathList paths_;
};

}  // namespace quarvel::options

namespace quarvel::from_meta {

template <>
struct FromMeta<options::ForwardAttrsFilter> : FromMetaDefaults<options::ForwardAttrsFilter> {
  // forward_attrs
  static Result<options::ForwardAttrsFilter> from_word() { return options::ForwardAttrsFilter::all(); }
  // forward_attrs(path, ...)
  static Result<options::ForwardAttrsFilter> from_list(const std::vector<NestedMeta>& items) {
    Result<util::PathList> paths = FromMeta<util::PathList>::from_list(items);
    if (!paths) return propagate(paths);
    return options::ForwardAttrsFilter::only(std::move(*paths));
  }
};

}  // namespace quarvel::from_meta
