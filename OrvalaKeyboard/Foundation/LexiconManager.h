#pragma once
// Looks words up in the system's supplementary lexicon (text replacements and contact names).

#include <string>
#include <string_view>

#include "Platform/keyboardhost/Lexicon.h"

namespace orvala {

class LexiconManager {
 public:
  explicit LexiconManager(platform::Lexicon lex) : lexicon(std::move(lex)) {}

  platform::Lexicon lexicon;

  // For the first entry whose user input equals the word ignoring case: the word itself, with
  // the caller's capitals, when the entry's document text also equals it ignoring case, else the
  // document text. The empty string when no entry matches.
  std::string lookup(std::string_view word) const;

  // One system-log line per entry (a development aid).
  void printlex() const;
};

}  // namespace orvala
