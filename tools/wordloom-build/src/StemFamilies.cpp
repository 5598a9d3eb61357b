/*
 * Sums word counts under prefixes in a first pass over the words, then looks up each word's stem
 * in those sums in a second. Words at or below minCount add nothing but still get a result.
 * Lengths are in characters, which characterEnds maps to byte offsets so that no cut falls inside
 * a character.
 */
#include "tools/wordloom-build/src/StemFamilies.h"

#include <algorithm>
#include <unordered_map>

#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {
namespace {

// The byte offset after each character of valid UTF-8 text.
std::vector<size_t> characterEnds(const std::string& utf8) {
  std::vector<size_t> ends;
  // Bytes of the form 10xxxxxx continue a character, so "może" gives 1, 2, 4, 5, and ends[k - 1]
  // is the byte length of the first k characters.
  for (size_t i = 0; i < utf8.size(); ++i)
    if (i + 1 == utf8.size() || (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) != 0x80) ends.push_back(i + 1);
  return ends;
}

std::string stemOf(const std::string& folded, const std::vector<size_t>& ends) {
  const size_t n = ends.size();
  // The test of n keeps the unsigned subtraction from wrapping round for short words.
  const size_t length = std::max(kMinStem, n > kEnding ? n - kEnding : 0);
  return length >= n ? folded : folded.substr(0, ends[length - 1]);
}

}  // namespace

std::vector<uint64_t> stemFamilyCounts(const std::vector<StemWord>& words, uint64_t minCount,
                                       const std::vector<std::string>& negationPrefixes) {
  std::unordered_map<std::string, uint64_t> byPrefix;
  for (const StemWord& w : words) {
    if (w.count <= minCount) continue;
    const std::string folded = foldCase(w.text);
    const std::vector<size_t> ends = characterEnds(folded);
    const size_t n = ends.size();
    const size_t shortest = std::min(n, std::max(kMinStem, n > kEnding + 1 ? n - kEnding - 1 : 0));
    // A word of 8 characters adds to its prefixes of 5 to 8; one of 3 adds only to itself.
    for (size_t length = shortest; length <= n; ++length) byPrefix[folded.substr(0, ends[length - 1])] += w.count;
  }
  std::vector<uint64_t> family;
  family.reserve(words.size());
  const auto familyAt = [&byPrefix](const std::string& folded) -> uint64_t {
    auto it = byPrefix.find(stemOf(folded, characterEnds(folded)));
    return it == byPrefix.end() ? 0 : it->second;
  };
  for (const StemWord& w : words) {
    const std::string folded = foldCase(w.text);
    uint64_t count = familyAt(folded);
    for (const std::string& prefix : negationPrefixes) {
      if (!folded.starts_with(prefix)) continue;
      const std::string rest = folded.substr(prefix.size());
      // The larger of the two families is taken, not their sum, and a remainder under kMinStem
      // characters is not looked up.
      if (characterEnds(rest).size() >= kMinStem) count = std::max(count, familyAt(rest));
    }
    family.push_back(count);
  }
  return family;
}

}  // namespace wordloombuild
