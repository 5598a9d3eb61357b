#pragma once
// The address of a key: `row` is the definition row (2-D) or the staggering row 0-2 (1-D),
// `item` the key's index among the normal keys of that row (2-D) or among the keys of its
// staggering row (1-D). Positions are equal when both fields are; the hash, row * 100 + item,
// is shared by positions such as (0, 100) and (1, 0), which stay different keys.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace orvala {

// The positions the key view has a key view for: rows 0 to 2, items 0 to 11. Definitions are
// held to them when they load, so that no key the word engine reads goes unseen.
inline constexpr std::int64_t kKeyViewRows = 3;
inline constexpr std::int64_t kKeyViewKeysPerRow = 12;

struct KeyPosition {
  std::int64_t row = 0;
  std::int64_t item = 0;

  bool operator==(const KeyPosition&) const = default;
  std::size_t hashValue() const { return static_cast<std::size_t>(row * 100 + item); }
  // "KeyPosition row: <row>, item: <item>".
  std::string description() const {
    return "KeyPosition row: " + std::to_string(row) + ", item: " + std::to_string(item);
  }
};

}  // namespace orvala

template <>
struct std::hash<orvala::KeyPosition> {
  std::size_t operator()(const orvala::KeyPosition& p) const noexcept { return p.hashValue(); }
};
