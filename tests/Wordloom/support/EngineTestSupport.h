// Owning wrappers and small conversions for tests of the engine's C-style core.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <unicode/utypes.h>

#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/owners.h"
#include "Wordloom/disambigtools/src/util.h"

namespace enginetest {

using Layout = fe::Owned<FeKeyboardLayout>;
using Group = fe::Owned<FeUserInputGroup>;
using Chunked = fe::Owned<FeChunkedString>;
using Positioned = fe::Owned<FePositionedChunkedString>;
using WriteBuffer = fe::Owned<FeBufferWriteInfo>;
template <typename T>
using Owned = fe::Malloced<T>;

// UTF-16 text of an engine result as a std::u16string (empty for NULL).
inline std::u16string u16(const UChar* text) { return text == nullptr ? std::u16string() : std::u16string(text); }

inline std::string takeUTF8(UChar* text);

// UTF-8 of a UTF-16 text that stays with its owner.
inline std::string utf8Of(const UChar* text) { return takeUTF8(transliteratorNorm(nullptr, text)); }

// Takes ownership of an engine UTF-16 result and answers it as UTF-8 ("<null>" for NULL).
inline std::string takeUTF8(UChar* text) {
  if (text == nullptr) {
    return "<null>";
  }
  Owned<char> utf8(feUTF16ToUTF8(text));
  std::free(text);
  return utf8.get();
}

// Takes ownership of an engine UTF-8 result ("<null>" for NULL).
inline std::string take(char* text) {
  if (text == nullptr) {
    return "<null>";
  }
  std::string out(text);
  std::free(text);
  return out;
}

// UTF-16 of a UTF-8 literal, owned.
inline Owned<UChar> utf16(const char* utf8) { return Owned<UChar>(feUTF16FromUTF8(utf8)); }

}  // namespace enginetest
