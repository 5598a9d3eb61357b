#include "OrvalaKeyboard/TextEngine/Autocapitalization.h"

#include "OrvalaKeyboard/Foundation/StringClassification.h"

namespace orvala {

bool shouldAutoshift(platform::TextAutocapitalizationType mode, const TextManipulator& text) {
  using Type = platform::TextAutocapitalizationType;
  switch (mode) {
    case Type::None:
      return false;
    case Type::Words: {
      if (text.textBefore().empty()) return true;
      auto before = text.getCharacterBefore();
      return before && isDelimiter(*before);
    }
    case Type::Sentences:
    case Type::AllCharacters: {
      if (text.textBefore().empty()) return true;
      auto delimiter = text.getFirstConnectedDelimiter();
      auto before = text.getCharacterBefore();
      return delimiter && isSentenceDelimiter(*delimiter) && !(before && *before == ".");
    }
  }
  return false;
}

}  // namespace orvala
