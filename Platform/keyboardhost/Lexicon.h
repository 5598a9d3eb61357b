#pragma once
// The supplementary lexicon the system offers a custom keyboard: text replacements and contact
// names, as pairs of what the user types and what goes into the document, in the system's order.

#include <string>
#include <vector>

namespace platform {

struct LexiconEntry {
  std::string userInput;
  std::string documentText;
};

struct Lexicon {
  std::vector<LexiconEntry> entries;
};

}  // namespace platform
