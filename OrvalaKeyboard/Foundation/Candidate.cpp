#include "OrvalaKeyboard/Foundation/Candidate.h"

#include <charconv>

#include "Platform/foundation/Characters.h"
#include "Wordloom/DisambiguatorResults.h"

namespace orvala {

std::string Candidate::description() const {
  char digits[32];
  // The shortest decimal form that reads back as the same float.
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, score);
  return text + " : " + std::string(digits, ec == std::errc() ? end : digits);
}

bool operator==(const Candidate& a, const Candidate& b) { return platform::canonicallyEqual(a.text, b.text); }

std::vector<Candidate> candidatesArray(const wordloom::DisambiguatorResults& results) {
  std::vector<Candidate> list;
  list.reserve(results.count());
  for (std::size_t i = 0; i < results.count(); ++i) {
    const auto& r = results.resultAtIndex(i);
    list.emplace_back(r.text(), static_cast<float>(r.score()), static_cast<float>(r.pW()),
                      static_cast<float>(r.pEgivenW()));
  }
  return list;
}

}  // namespace orvala
