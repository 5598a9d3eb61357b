#pragma once
// How much a word's family is used: the counts of the words that share its stem. A language with
// rich inflection lists millions of forms ("vliv", "vlivu", "vlivem", …), of which the text shows
// few; among the forms the text lacks, the ones whose stem the text uses often are the ones worth
// keeping when the vocabulary is cut.
//
// The stem of a word of n characters is its first max(kMinStem, n - kEnding) characters (a word
// no longer than that is its own stem). A word counted more than `minCount` times adds its count
// to every prefix of it from max(kMinStem, n - kEnding - 1) characters on (or to itself, when shorter) (an ending of up
// to kEnding + 1 characters, so "vlivu" and "vliv" both reach the stem "vliv" of "vlivem"). A word's family count is
// the sum at its stem.
#include <cstdint>
#include <string>
#include <vector>

namespace wordloombuild {

inline constexpr size_t kMinStem = 4;  // characters
inline constexpr size_t kEnding = 2;

struct StemWord {
  const std::string& text;  // NFC, any case (folded here)
  uint64_t count;
};

// The family count of each word, in the order given.
std::vector<uint64_t> stemFamilyCounts(const std::vector<StemWord>& words, uint64_t minCount,
                                       const std::vector<std::string>& negationPrefixes = {});

}  // namespace wordloombuild
