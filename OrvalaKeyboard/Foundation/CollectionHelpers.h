#pragma once
// Small generic operations on arrays and numbers used across the keyboard.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

namespace orvala {

// At least one element equals `element`.
template <class T>
bool contains(const std::vector<T>& array, const T& element) {
  for (const auto& e : array) {
    if (e == element) return true;
  }
  return false;
}

// The element at `index`, or nothing when the index is negative or not below the count.
template <class T>
std::optional<T> get(const std::vector<T>& array, std::int64_t index) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= array.size()) return std::nullopt;
  return array[static_cast<std::size_t>(index)];
}

// The first index, in the collection's order, whose element satisfies the predicate.
template <class Collection, class Predicate>
std::optional<std::size_t> findMatching(const Collection& collection, Predicate predicate) {
  std::size_t index = 0;
  for (const auto& element : collection) {
    if (predicate(element)) return index;
    ++index;
  }
  return std::nullopt;
}

// Truncation toward zero to a 64-bit integer (so -1.5 gives -1, one more than the mathematical
// floor). Named apart from std::floor, which rounds down and returns a float. The value must be
// finite and fit; anything else stops the process, as an impossible conversion would.
std::int64_t floorToInt(double value);
std::int64_t floorToInt(float value);

// minVal when the value is below it, else the smaller of the value and maxVal.
inline std::int64_t clip(std::int64_t value, std::int64_t minVal, std::int64_t maxVal) {
  if (value < minVal) return minVal;
  return value < maxVal ? value : maxVal;
}

}  // namespace orvala
