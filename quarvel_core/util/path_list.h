// A list of bare paths, such as `attributes(a, b::c)`.
#pragma once

#include <string>
#include <vector>

#include "from_meta/from_meta.h"
#include "syntax/path_to_string.h"
#include "util/imports.h"

namespace quarvel::util {

class PathList {
 public:
  PathList() = default;
  explicit PathList(std::vector<syntax::Path> paths) : paths_(std::move(paths)) {}

  const std::vector<syntax::Path>& paths() const { return paths_; }
  size_t size() const { return paths_.size(); }
  bool empty() const { return paths_.empty(); }
  auto begin() const { return paths_.begin(); }
  auto end() const { return paths_.end(); }

  // The text of each path, in order.
  std::vector<std::string> to_strings() const {
    std::vector<std::string> out;
    out.reserve(paths_.size());
    for (const syntax::Path& p : paths_) out.push_back(path_to_string(p));
    return out;
  }

 private:
  std::vector<syntax::Path> paths_;
};

// Words only: the first other item stops with "Unexpected type `non-word`"
// at that item, and no partial list is kept.
}  // namespace quarvel::util

namespace quarvel::from_meta {

template <>
struct FromMeta<util::PathList> : FromMetaDefaults<util::PathList> {
  static Result<util::PathList> from_list(const std::vector<NestedMeta>& items) {
    std::vector<syntax::Path> paths;
    paths.reserve(items.size());
    for (const NestedMeta& item : items) {
      const syntax::Meta* meta = item.as_meta();
      if (!meta || meta->kind != syntax::MetaKind::Path)
        return fail(Error::unexpected_type("non-word").with_span(item));
      paths.push_back(meta->path);
    }
    return util::PathList(std::move(paths));
  }
};

}  // namespace quarvel::from_meta
