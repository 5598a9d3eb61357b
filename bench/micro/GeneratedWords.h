#pragma once
// A made-up lexicon for the engine's micro-benchmarks: distinct words drawn letter by letter with
// English letter frequencies, of minLength to 14 letters peaking at 6 to 8, so that word shapes
// crowd the trees the way a real lexicon does. The same count, seed and minLength give the same
// words in the same order (the order can serve as a Zipf rank).

#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace microbench {

inline std::vector<std::string> generateWords(int count, unsigned seed, int minLength) {
  static const char letters[] = "etaoinshrdlcumwfgypbvkjxqz";
  static const double weights[] = {12.7, 9.1, 8.2, 7.5, 7.0, 6.7, 6.3, 6.1, 6.0, 4.3, 4.0, 2.8, 2.8,
                                   2.4,  2.4, 2.2, 2.0, 2.0, 1.9, 1.5, 1.0, 0.8, 0.2, 0.2, 0.1, 0.1};
  std::vector<double> lengthWeights = {0, 1, 3, 6, 9, 11, 12, 12, 11, 9, 7, 5, 3, 2, 1};
  for (int n = 0; n < minLength && n < static_cast<int>(lengthWeights.size()); n++) {
    lengthWeights[n] = 0;
  }
  std::mt19937 rng(seed);
  std::discrete_distribution<int> letter(std::begin(weights), std::end(weights));
  std::discrete_distribution<int> length(lengthWeights.begin(), lengthWeights.end());
  std::set<std::string> seen;
  std::vector<std::string> words;
  while (static_cast<int>(words.size()) < count) {
    std::string word;
    for (int n = length(rng); n > 0; n--) word.push_back(letters[letter(rng)]);
    if (seen.insert(word).second) words.push_back(word);
  }
  return words;
}

}  // namespace microbench
