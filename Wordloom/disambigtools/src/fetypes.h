// The engine's shared value types: tap positions, taps and tap groups, n-gram keys, byte arrays and
// candidate word ids. Every later engine file scores or searches with these.
//
// Ownership: every `…Create` returns a new value owned by the caller; the matching `…Free` takes
// the address of the pointer, frees everything the value owns and sets the pointer to NULL
// (a NULL pointer or a pointer to NULL is accepted). Allocation failure is fatal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Positions

// A point on a 1-D layout (x along the line, y ignored) or a 2-D layout (the unit square, x to the
// right, y downwards). Coordinates lie in [0, 1).
struct FePosition {
  bool is2d;
  float x;
  float y;
};

// The value lookups write when a character is not on a layout: 1-D with x = -1.
inline constexpr FePosition FE_POSITION_NOT_ON_LAYOUT = {false, -1.0f, 0.0f};

inline bool fePositionIsNotOnLayout(FePosition p) { return !p.is2d && p.x == -1.0f; }

// ---------------------------------------------------------------------------------------------
// Taps

// Modifier bits of one tap; today only the shift bit.
struct FeInputModifier {
  unsigned shifted : 1;
};

void feInputModifierClear(FeInputModifier* modifier);

// One tap: a position (not on the layout when the tap names its character), the code point the
// tap names exactly (0 = none), how likely it was meant as a space, and the modifier.
struct FeUserInput {
  FePosition pos;
  int preciseChar;
  float spaceWeight;
  FeInputModifier modifier;
};

// The taps of one word in progress and the text before it (UTF-8, owned, may be NULL).
struct FeUserInputGroup {
  char* text;
  int count;
  FeUserInput* inputs;
};

// A group of `count` taps (count >= 0), each with the not-on-the-layout position, preciseChar 0,
// spaceWeight 0 and the modifier cleared. `context` is copied (NULL for none).
FeUserInputGroup* feUserInputGroupCreate(int count, const char* context);
void feUserInputGroupFree(FeUserInputGroup** group);

// A new group holding the taps [first, end) of `group` and no context; NULL when the range is
// empty or does not lie within the group (first < 0, first >= count, first >= end, end > count).
FeUserInputGroup* feCopyAndTruncateInputGroup(const FeUserInputGroup* group, int first, int end);

// ---------------------------------------------------------------------------------------------
// N-gram keys

// An n-gram key: element 0 holds n, elements 1..n the word ids, oldest word first.
using FeNgram = uint32_t;

// A zeroed n-gram of length n with element 0 set to n.
FeNgram* feNgramCreate(uint32_t n);
void feNgramFree(FeNgram** ngram);
inline uint32_t feNgramLength(const FeNgram* ngram) { return ngram[0]; }

// ---------------------------------------------------------------------------------------------
// Byte arrays

// A length and that many bytes; `bytes` points into the same allocation.
struct FeByteArray {
  uint32_t length;
  uint8_t* bytes;
};

// A zero-filled array of `length` bytes.
FeByteArray* feByteArrayCreate(uint32_t length);
void feByteArrayFree(FeByteArray** array);

// ---------------------------------------------------------------------------------------------
// Candidate word ids (answered by the word-shape index queries, merged by feMergeResults)

struct FeUnigramResult {
  int32_t wordId;
};

FeUnigramResult* feUnigramResultCreate(int32_t wordId);
FeUnigramResult* feUnigramResultClone(const FeUnigramResult* result);
void feUnigramResultFree(FeUnigramResult** result);
// Frees each result of the array and the array; sets the pointer to NULL.
void feUnigramResultArrayFree(FeUnigramResult*** results, int count);

// A set of word ids as one bit per id: a search adds thousands of ids, and a node per id (as a
// hash set allocates) cost more than the search's own work on them.
class FeIdSet {
 public:
  // True when the id was not in the set yet (negative ids are never held).
  bool insert(int32_t id) {
    if (id < 0) return false;
    const size_t word = static_cast<size_t>(id) / 64;
    if (word >= bits_.size()) bits_.resize(word + 1 + word / 2, 0);
    const uint64_t bit = uint64_t{1} << (id % 64);
    if ((bits_[word] & bit) != 0) return false;
    bits_[word] |= bit;
    return true;
  }
  bool contains(int32_t id) const {
    if (id < 0) return false;
    const size_t word = static_cast<size_t>(id) / 64;
    return word < bits_.size() && (bits_[word] & (uint64_t{1} << (id % 64))) != 0;
  }

 private:
  std::vector<uint64_t> bits_;
};
