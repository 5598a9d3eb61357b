#include "OrvalaKeyboard/Foundation/LexiconManager.h"

#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Log.h"

namespace orvala {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return platform::canonicallyEqual(platform::lowercased(a), platform::lowercased(b));
}

}  // namespace

std::string LexiconManager::lookup(std::string_view word) const {
  for (const auto& entry : lexicon.entries) {
    if (!equalIgnoringCase(entry.userInput, word)) continue;
    if (equalIgnoringCase(entry.documentText, word)) return std::string(word);
    return entry.documentText;
  }
  return std::string();
}

void LexiconManager::printlex() const {
  for (const auto& entry : lexicon.entries) {
    platform::systemLog("UserInput: " + entry.userInput + " DocumentText: " + entry.documentText);
  }
}

}  // namespace orvala
