#pragma once
// An ordered list with a current position that moves forward and wraps around; the keyboard
// keeps its enabled languages in one and steps through them.

#include <algorithm>
#include <vector>

namespace orvala {

template <typename Item>
class CyclableGroup {
 public:
  explicit CyclableGroup(std::vector<Item> items) : _items(std::move(items)) {}

  const std::vector<Item>& items() const { return _items; }
  int count() const { return static_cast<int>(_items.size()); }
  // The group must not be empty.
  const Item& current() const { return _items[static_cast<size_t>(currentIndex)]; }

  // Moves to the next item (the first after the last) and returns it.
  const Item& next() {
    currentIndex += 1;
    if (currentIndex >= count()) currentIndex = 0;
    return current();
  }

  // Makes the first equal item current; an item not in the group changes nothing.
  void setCurrentItem(const Item& item) {
    auto found = std::find(_items.begin(), _items.end(), item);
    if (found != _items.end()) currentIndex = static_cast<int>(found - _items.begin());
  }

  int currentIndex = 0;

 private:
  std::vector<Item> _items;
};

}  // namespace orvala
