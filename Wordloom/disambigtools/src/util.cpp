// Shared engine services: errors and allocation, value types, ICU data and SQLite, candidate id
// lists. Unicode, chunks, tokenisers, variation selectors, buffers and MessagePack have files of
// their own beside this one (util_*.cpp), all declared in util.h.
#include "util.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include <sqlite3.h>
#include <unicode/putil.h>

#include "Platform/foundation/Log.h"

// =============================================================================================
// Errors and allocation

namespace {

// Indexed by code.
const char* const kErrorMessages[] = {
    "There was no error!",
    "Error opening file",
    "Error writing to file",
    "Error reading from file",
    "SQLite DB is broken",
    "File for DB was not found or couldn't be opened",
    "Backup DB was malformed.",
    "Couldn't update schema",
    "Version file was malformed",
    "The version supplied is unsupported",
    "Malformed Hasher",
    "The ngram store file was malformed",
    "SQLite DB is locked by another process",
    "SQLite DB cannot be written (the disk may be full)",
};
// The count is derived from the table, so feErrorString's bounds check follows it when a message
// is added. With the 14 entries here, codes 0 to 13 are valid; the order must stay, because the
// code is the index.
constexpr int kErrorMessageCount = sizeof(kErrorMessages) / sizeof(kErrorMessages[0]);

}  // namespace

// Answers a string literal that the caller must not free. Negative codes and codes past the table
// get the fallback text instead of an out-of-bounds read.
const char* feErrorString(int code) {
  if (code < 0 || code >= kErrorMessageCount) {
    return "Unknown error. Did you initialize your error?";
  }
  return kErrorMessages[code];
}

void feAssertFailed(const char* condition, const char* file, int line) {
  platform::fatalError(std::string("Wordloom: assertion failed: (") + condition + "), " + file + ":" +
                       std::to_string(line));
}

void* feMalloc(size_t size) {
  // malloc(0) may answer NULL without being out of memory, which would trip the assertion below.
  // Asking for at least one byte means a NULL here is a real failure, and callers never need to
  // test the result.
  void* out = std::malloc(size == 0 ? 1 : size);
  FE_ASSERT(out != NULL);
  return out;
}

void* feCalloc(size_t count, size_t size) {
  // Both factors are raised to 1 for the same reason: a group of 0 taps still gets a non-NULL
  // array that can be freed.
  void* out = std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
  FE_ASSERT(out != NULL);
  return out;
}

void* feRealloc(void* pointer, size_t size) {
  // A size of 0 could make realloc free the block and answer NULL; one byte keeps the block alive.
  // A NULL pointer acts as a plain allocation, which is how feMergeResults can start from a NULL
  // list.
  void* out = std::realloc(pointer, size == 0 ? 1 : size);
  FE_ASSERT(out != NULL);
  return out;
}

// NULL passes through as NULL rather than failing, so an input group can be created without a
// context.
char* feStrdup(const char* text) {
  if (text == nullptr) {
    return nullptr;
  }
  size_t n = std::strlen(text) + 1;
  char* out = static_cast<char*>(feMalloc(n));
  std::memcpy(out, text, n);
  return out;
}

// =============================================================================================
// Value types

void feInputModifierClear(FeInputModifier* modifier) { modifier->shifted = 0; }

// Builds a group from three allocations (struct, text copy, taps) that feUserInputGroupFree
// releases together. The taps start off the layout with no character, so one that is never filled
// in does not pass for a key press.
FeUserInputGroup* feUserInputGroupCreate(int count, const char* context) {
  FE_ASSERT(count >= 0);
  auto* group = static_cast<FeUserInputGroup*>(feMalloc(sizeof(FeUserInputGroup)));
  group->text = feStrdup(context);
  group->count = count;
  group->inputs = static_cast<FeUserInput*>(feCalloc(count, sizeof(FeUserInput)));
  for (int i = 0; i < count; i++) {
    group->inputs[i].pos = FE_POSITION_NOT_ON_LAYOUT;
    group->inputs[i].preciseChar = 0;
    group->inputs[i].spaceWeight = 0;
    feInputModifierClear(&group->inputs[i].modifier);
  }
  return group;
}

void feUserInputGroupFree(FeUserInputGroup** group) {
  if (group == nullptr || *group == nullptr) {
    return;
  }
  std::free((*group)->text);
  std::free((*group)->inputs);
  std::free(*group);
  *group = nullptr;
}

FeUserInputGroup* feCopyAndTruncateInputGroup(const FeUserInputGroup* group, int first, int end) {
  // The range is half-open: from a group of 5, first 2 and end 5 copy taps 2, 3 and 4. An empty
  // range answers NULL, as does one outside the group, so callers must test the result.
  if (group == nullptr || first < 0 || first >= group->count || first >= end || end > group->count) {
    return nullptr;
  }
  // The context is not carried over: the new group's text is NULL.
  FeUserInputGroup* out = feUserInputGroupCreate(end - first, nullptr);
  std::memcpy(out->inputs, group->inputs + first, sizeof(FeUserInput) * (end - first));
  return out;
}

FeNgram* feNgramCreate(uint32_t n) {
  // Slot 0 holds the length and the ids follow it, hence n + 1 slots. For n = 3 the array starts
  // as 3, 0, 0, 0, and the caller fills slots 1 to 3.
  auto* ngram = static_cast<FeNgram*>(feCalloc(n + 1, sizeof(FeNgram)));
  ngram[0] = n;
  return ngram;
}

void feNgramFree(FeNgram** ngram) {
  if (ngram == nullptr) {
    return;
  }
  std::free(*ngram);
  *ngram = nullptr;
}

FeByteArray* feByteArrayCreate(uint32_t length) {
  // Header and payload share one zeroed block, and `bytes` points just behind the header. It must
  // therefore never be freed or reallocated by itself; feByteArrayFree releases both with one
  // call.
  auto* array = static_cast<FeByteArray*>(feCalloc(1, sizeof(FeByteArray) + length));
  array->length = length;
  array->bytes = reinterpret_cast<uint8_t*>(array + 1);
  return array;
}

void feByteArrayFree(FeByteArray** array) {
  if (array == nullptr) {
    return;
  }
  std::free(*array);
  *array = nullptr;
}

FeUnigramResult* feUnigramResultCreate(int32_t wordId) {
  auto* result = static_cast<FeUnigramResult*>(feMalloc(sizeof(FeUnigramResult)));
  result->wordId = wordId;
  return result;
}

FeUnigramResult* feUnigramResultClone(const FeUnigramResult* result) { return feUnigramResultCreate(result->wordId); }

void feUnigramResultFree(FeUnigramResult** result) {
  if (result == nullptr) {
    return;
  }
  std::free(*result);
  *result = nullptr;
}

// `count` must be the number of filled entries, since each one is freed before the array itself.
// NULL entries are harmless.
void feUnigramResultArrayFree(FeUnigramResult*** results, int count) {
  if (results == nullptr || *results == nullptr) {
    return;
  }
  for (int i = 0; i < count; i++) {
    feUnigramResultFree(&(*results)[i]);
  }
  std::free(*results);
  *results = nullptr;
}

// =============================================================================================
// ICU data and SQLite

std::atomic<bool> icuWasLoaded{false};

void feSetICUDataDirectory(const char* path) {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  // Tested under the lock, so two threads arriving together cannot both set the directory; the
  // loser finds the flag set and leaves.
  if (icuWasLoaded.load()) {
    return;
  }
  u_setDataDirectory(path != nullptr ? path : "");
  // Stored last, so a thread that reads true without taking the lock knows the directory has been
  // set.
  icuWasLoaded.store(true);
}

// =============================================================================================
// Candidate id lists

int feMergeResults(FeUnigramResult*** list, int count, FeUnigramResult* const* newList, int newCount, bool unique) {
  if (newCount <= 0) {
    return count;
  }
  *list = static_cast<FeUnigramResult**>(feRealloc(*list, sizeof(FeUnigramResult*) * (count + newCount)));
  // The search merges thousands of ids per query: past a few comparisons a hash set of the ids
  // held before the call replaces the scan of the whole list for every new id.
  const bool hashed = unique && static_cast<int64_t>(count) * newCount > 1024;
  // Filled only when the scan would exceed 1024 comparisons: 32 held ids against 32 new ones are
  // still scanned, 33 against 32 (1056) are hashed. The product is taken in 64 bits so that large
  // lists cannot overflow it.
  std::unordered_set<int32_t> held;
  if (hashed) {
    held.reserve(static_cast<size_t>(count));
    // Only ids held before the call go in, and appended ones are not added later. Repeats inside
    // newList therefore survive: merging 7, 7, 5 into a list holding 5 gives 5, 7, 7.
    for (int i = 0; i < count; i++) {
      held.insert((*list)[i]->wordId);
    }
  }
  int total = count;
  for (int j = 0; j < newCount; j++) {
    if (unique) {
      bool seen = false;
      if (hashed) {
        seen = held.count(newList[j]->wordId) != 0;
      } else {
        // Stops at `count`, not `total`, so that the scan gives the same answer as the hash set.
        for (int i = 0; i < count && !seen; i++) {
          seen = (*list)[i]->wordId == newList[j]->wordId;
        }
      }
      if (seen) {
        continue;
      }
    }
    (*list)[total++] = feUnigramResultClone(newList[j]);
  }
  // The list was grown for the case that everything is new; when duplicates were dropped, the
  // unused tail is given back.
  if (total > 0 && total < count + newCount) {
    *list = static_cast<FeUnigramResult**>(feRealloc(*list, sizeof(FeUnigramResult*) * total));
  }
  return total;
}

// =============================================================================================
// Debugging aids

void fePrintfVector(int count, const float* values) {
  std::printf("(");
  for (int i = 0; i < count; i++) {
    std::printf(i == 0 ? "%f" : ", %f", values[i]);
  }
  std::printf(")\n");
}

bool feIsNDKDebug(void) { return false; }

bool feIsAndroidDebug(void) { return false; }
