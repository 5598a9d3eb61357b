#include "OrvalaKeyboard/Foundation/Candidate.h"

#include <charconv>

#include "Platform/foundation/Characters.h"

namespace orvala {

std::string Candidate::description() const {
  char digits[32];
  // The shortest decimal form that reads back as the same float.
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, score);
  return text + " : " + std::string(digits, ec == std::errc() ? end : digits);
}

bool operator==(const Candidate& a, const Candidate& b) { return platform::canonicallyEqual(a.text, b.text); }

}  // namespace orvala
