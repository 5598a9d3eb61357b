// Tokenisers: a text split into words by ICU's word breaks.
#include "util.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include <unicode/ubrk.h>
#include <unicode/ustring.h>

#include "util_breaks.h"

// =============================================================================================
// Tokenisers

namespace {

// Has no destructor: the array and its strings pass to the caller through finish() and are
// released by feTokenArrayFree.
struct TokenList {
  char** tokens = nullptr;
  int count = 0;
  int capacity = 0;

  // Copies the bytes and terminates them, so tokens outlive the text. Capacity goes 5, 10, 20 and
  // so on.
  void append(const char* bytes, size_t length) {
    if (count == capacity) {
      capacity = capacity == 0 ? 5 : capacity * 2;
      tokens = static_cast<char**>(feRealloc(tokens, sizeof(char*) * capacity));
    }
    char* token = static_cast<char*>(feMalloc(length + 1));
    std::memcpy(token, bytes, length);
    token[length] = 0;
    tokens[count++] = token;
  }
};

bool isValidUTF8(const char* text, int32_t length) {
  UErrorCode uErr = U_ZERO_ERROR;
  int32_t needed = 0;
  // Asks only for the needed length. Without a buffer, valid non-empty text reports an overflow,
  // so that error counts as success here, while malformed bytes give a different one.
  u_strFromUTF8(nullptr, 0, &needed, text, length, &uErr);
  return uErr == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(uErr);
}

// Walks the word-break segments of a UTF-8 text; `keep` gets each segment's bytes.
template <typename Keep>
void forEachWordSegment(const char* text, Keep keep) {
  int32_t length = static_cast<int32_t>(std::strlen(text));
  UErrorCode uErr = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, text, length, &uErr);
  FE_ASSERT(U_SUCCESS(uErr));
  // This is the thread's shared iterator, so `keep` must not start another walk.
  UBreakIterator* it = feutil::wordIterator();
  ubrk_setUText(it, utext, &uErr);
  FE_ASSERT(U_SUCCESS(uErr));
  int32_t start = ubrk_first(it);
  // Boundaries are byte offsets because the UText is UTF-8. "ab cd" gives the segments 0-2, 2-3
  // and 3-5, the space included.
  for (int32_t end = ubrk_next(it); end != UBRK_DONE; start = end, end = ubrk_next(it)) {
    keep(text + start, static_cast<size_t>(end - start));
  }
  // Detach the iterator from the text before the text goes away.
  ubrk_setText(it, u"", 0, &uErr);
  utext_close(utext);
}

int finish(TokenList& list, char*** outTokens) {
  *outTokens = list.tokens;
  return list.count;
}

}  // namespace

// Keeps words and punctuation, drops spaces and turns a newline into "<p>". With the leading
// marker, "Hi, you\nBye" gives <p>, Hi, the comma, you, <p>, Bye.
int feTokenizeString(const char* text, char*** outTokens, bool leadingMarker) {
  *outTokens = nullptr;
  TokenList list;
  if (text == nullptr || !isValidUTF8(text, static_cast<int32_t>(std::strlen(text)))) {
    return 0;
  }
  if (leadingMarker) {
    list.append("<p>", 3);
  }
  forEachWordSegment(text, [&](const char* segment, size_t length) {
    unsigned char first = static_cast<unsigned char>(segment[0]);
    if (first == '\n') {
      list.append("<p>", 3);
    } else if (!std::isspace(first)) {
      list.append(segment, length);
    }
  });
  return finish(list, outTokens);
}

int feTokenizeStringIntoASCIIWordsOnly(const char* text, char*** outTokens) {
  *outTokens = nullptr;
  TokenList list;
  if (text == nullptr || !isValidUTF8(text, static_cast<int32_t>(std::strlen(text)))) {
    return 0;
  }
  forEachWordSegment(text, [&](const char* segment, size_t length) {
    unsigned char first = static_cast<unsigned char>(segment[0]);
    // Only the first byte is tested: "café" is kept whole, while "élan" and punctuation are
    // dropped.
    if (first < 0x80 && std::isalnum(first)) {
      list.append(segment, length);
    }
  });
  return finish(list, outTokens);
}

// `count` must be the number the tokeniser returned. The pointer is nulled, so a second call does
// nothing.
void feTokenArrayFree(char*** tokens, int count) {
  if (tokens == nullptr || *tokens == nullptr) {
    return;
  }
  for (int i = 0; i < count; i++) {
    std::free((*tokens)[i]);
  }
  std::free(*tokens);
  *tokens = nullptr;
}
