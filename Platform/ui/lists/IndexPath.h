#pragma once
// A position in a sectioned list: the section and the item (a table's row) within it.

#include <compare>
#include <string>

namespace platform {

struct IndexPath {
  int section = 0;
  int item = 0;

  static IndexPath forItem(int item, int section) { return {section, item}; }
  static IndexPath forRow(int row, int section) { return {section, row}; }
  int row() const { return item; }
  // "[section, item]".
  std::string description() const { return "[" + std::to_string(section) + ", " + std::to_string(item) + "]"; }

  friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

}  // namespace platform
