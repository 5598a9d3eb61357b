// Variation selectors: emoji whose default presentation is text get U+FE0F.
#include "util.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <unicode/utf8.h>

// =============================================================================================
// Variation selectors

const char emojiVariationSelectorUTF8[4] = {'\xEF', '\xB8', '\x8F', '\0'};

namespace {

// Emoji whose default presentation is text, ascending.
const UChar32 kVariationSelectorTable[] = {
    0xA9,    0xAE,    0x203C,  0x2049,  0x2122,  0x2139,  0x2194,  0x2195,  0x2196,  0x2197, 0x2198, 0x2199,
    0x21A9,  0x21AA,  0x231A,  0x231B,  0x24C2,  0x25AA,  0x25AB,  0x25B6,  0x25C0,  0x25FB, 0x25FC, 0x25FD,
    0x25FE,  0x2600,  0x2601,  0x260E,  0x2611,  0x2614,  0x2615,  0x261D,  0x263A,  0x2648, 0x2649, 0x264A,
    0x264B,  0x264C,  0x264D,  0x264E,  0x264F,  0x2650,  0x2651,  0x2652,  0x2653,  0x2660, 0x2663, 0x2665,
    0x2666,  0x2668,  0x267B,  0x267F,  0x2693,  0x26A0,  0x26A1,  0x26AA,  0x26AB,  0x26BD, 0x26BE, 0x26C4,
    0x26C5,  0x26D4,  0x26EA,  0x26F2,  0x26F3,  0x26F5,  0x26FA,  0x26FD,  0x2702,  0x2708, 0x2709, 0x270C,
    0x270F,  0x2712,  0x2714,  0x2716,  0x2733,  0x2734,  0x2744,  0x2747,  0x2757,  0x2764, 0x27A1, 0x2934,
    0x2935,  0x2B05,  0x2B06,  0x2B07,  0x2B1B,  0x2B1C,  0x2B50,  0x2B55,  0x3030,  0x303D, 0x3297, 0x3299,
    0x1F004, 0x1F170, 0x1F171, 0x1F17E, 0x1F17F, 0x1F202, 0x1F21A, 0x1F22F, 0x1F237,
};
// The count guards against an entry lost or added by accident; it does not check the order, which
// the binary search below depends on.
static_assert(sizeof(kVariationSelectorTable) / sizeof(kVariationSelectorTable[0]) == 105);

}  // namespace

// Answers by binary search, so a new table entry must go in at its sorted place or lookups can
// miss it and its neighbours.
bool feNeedsVariationSelector(UChar32 c) {
  return std::binary_search(std::begin(kVariationSelectorTable), std::end(kVariationSelectorTable), c);
}

// Copies the text code point by code point and inserts the selector where it is missing. The bytes
// E2 9D A4 (U+2764) come out as E2 9D A4 EF B8 8F. Null text leaves *outText null and answers 0.
int feAddVariationSelectors(const char* text, char** outText) {
  *outText = nullptr;
  if (text == nullptr) {
    return 0;
  }
  int32_t length = static_cast<int32_t>(std::strlen(text));
  FeBufferWriteInfo* out = feBufferWriteInfoCreate(8);
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT(text, i, length, c);
    // U8_NEXT gives a negative value for ill-formed bytes. The replacement character takes their
    // place, because U8_APPEND_UNSAFE checks nothing and needs a valid code point.
    if (c < 0) {
      c = 0xFFFD;
    }
    uint8_t bytes[U8_MAX_LENGTH];
    int32_t n = 0;
    U8_APPEND_UNSAFE(bytes, n, c);
    bufferWriter(out, bytes, n);
    if (feNeedsVariationSelector(c)) {
      // Stays -1 at the end of the text, so an emoji in last place still gets its selector.
      UChar32 next = -1;
      if (i < length) {
        // Looks ahead with a copy of the index; the next round must still read and copy that code
        // point itself.
        int32_t peek = i;
        U8_NEXT(text, peek, length, next);
      }
      if (next != emojiVariationSelector) {
        bufferWriter(out, emojiVariationSelectorUTF8, 3);
      }
    }
  }
  // The one byte of the empty literal is its NUL, which terminates the result.
  bufferWriter(out, "", 1);
  size_t written = 0;
  *outText = reinterpret_cast<char*>(feBufferWriteInfoTakeData(out, &written));
  feBufferWriteInfoFree(&out);
  return static_cast<int>(written);
}
