#pragma once
// The emoji the user picked on the emoji board, the most recent first, without repeats and
// bounded in length; the list behind the board's "recent" category. It is kept from one showing
// of the keyboard to the next in the keyboard's own standard defaults (not the suite shared with
// the app), under "com.feldane.commonEmojiArray", as one array of strings in list order, written
// whole after every add and read only when a list is made.
//
// Until the user has picked anything the list is a seed of 58 common emoji
// (PLACEHOLDER_COMMON_EMOJI). A stored value that is not an array of strings is passed over (the
// seed is used) and left in place until the next add replaces it.
//
// Bounds: adding puts the emoji at the front (moving it there when it is in the list) and then
// drops the one last member when the list is longer than its capacity, so a list that is over
// its capacity (a long stored array, the seed) shrinks by one per add. The capacity is never
// lowered: a list starts at the larger of the asked capacity and the stored array's length, and
// `setMinCapacity` only raises it. Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/UserDefaults.h"

namespace orvala {

// A list of at most about `capacity` members, the most recently added first.
template <class T>
struct FixedLengthList {
  explicit FixedLengthList(std::size_t capacity) : capacity(capacity) {}

  std::size_t capacity;
  std::vector<T> members;

  // Moves or inserts `member` to the front, then drops the last member when over capacity.
  void add(const T& member) {
    for (auto it = members.begin(); it != members.end(); ++it) {
      if (*it == member) {
        members.erase(it);
        break;
      }
    }
    members.insert(members.begin(), member);
    if (members.size() > capacity) members.pop_back();
  }
  void updateMinimumCapacity(std::size_t minimum) {
    if (minimum > capacity) capacity = minimum;
  }
};

class MostUsedEmoji {
 public:
  static constexpr const char* EMOJI_SERIALIZATION_KEY = "com.feldane.commonEmojiArray";
  static constexpr std::size_t kDefaultCapacity = 50;

  // Loads the stored list from the keyboard's standard defaults.
  explicit MostUsedEmoji(std::size_t capacity = kDefaultCapacity);
  // The same from another store (tests).
  MostUsedEmoji(std::size_t capacity, std::shared_ptr<platform::UserDefaults> defaults);

  // The members, most recent first.
  const std::vector<std::string>& emoji() const { return _emojiCounter.members; }
  // All members joined with nothing between them.
  std::string description() const;
  std::size_t minCapacity() const { return _emojiCounter.capacity; }
  // Raises the capacity to `capacity` when that is larger; writes nothing.
  void setMinCapacity(std::size_t capacity) { _emojiCounter.updateMinimumCapacity(capacity); }

  // Records one use of the emoji and stores the list.
  void add(const std::string& emoji);

 private:
  std::shared_ptr<platform::UserDefaults> defaults_;
  FixedLengthList<std::string> _emojiCounter;
};

}  // namespace orvala
