/*
 * Upper-cases the first grapheme and appends the remaining bytes unchanged; empty text comes back
 * empty.
 */
#include "OrvalaKeyboard/TextEngine/TextCasing.h"

#include "Platform/foundation/CaseMapping.h"
#include "Platform/foundation/Characters.h"

namespace orvala {

std::string capitalizedFirstCharacter(std::string_view text, const platform::Locale& locale) {
  const auto characters = platform::graphemes(text);
  if (characters.empty()) return std::string(text);
  const std::string_view first = characters.front();
  std::string out = platform::uppercased(first, locale);
  // Cuts by the original character's length, because its upper-case form may take more or fewer
  // bytes.
  out.append(text.substr(first.size()));
  return out;
}

}  // namespace orvala
