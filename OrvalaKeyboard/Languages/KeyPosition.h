#pragma once
// The address of a key in the key map: `row` is the definition row (2-D) or the staggering row
// 0-2 (1-D), `item` the key's index among the normal keys of that row. And the placed key that
// the key map holds at such an address, of which this code reads only the display glyph.

#include <cstddef>
#include <functional>
#include <string>

namespace orvala {

struct KeyPosition {
  int row = 0;
  int item = 0;

  bool operator==(const KeyPosition&) const = default;
  std::size_t hashValue() const { return static_cast<std::size_t>(row * 100 + item); }
};

struct KeyboardKeyItem {
  // The key's lower-case display glyph; empty for an empty key.
  std::string lowercase;
};

}  // namespace orvala

template <>
struct std::hash<orvala::KeyPosition> {
  std::size_t operator()(const orvala::KeyPosition& p) const noexcept { return p.hashValue(); }
};
