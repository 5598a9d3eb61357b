#pragma once
// What the engine hands back: one ranked word (`DisambiguatorResult`) and the ranked list of a
// search or prediction (`DisambiguatorResults`), with the literal reading of the taps.
//
// Both are immutable values. The engine object hands out results as
// std::shared_ptr<DisambiguatorResults>; the receiver owns what it gets. The engine's own C list
// (FeDisambiguatorResults) never leaves the library's object layer: disambiguatorResultsFromC
// copies what it needs and leaves the list to its owner.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct FeDisambiguatorResults;

namespace wordloom {

class DisambiguatorResult {
 public:
  DisambiguatorResult() = default;
  DisambiguatorResult(std::string text, double score, double pW, double pEgivenW);

  const std::string& text() const { return text_; }
  // Ranking score (higher is better).
  double score() const { return score_; }
  // The word's probability in its context.
  double pW() const { return pW_; }
  // The likelihood of the taps given the word.
  double pEgivenW() const { return pEgivenW_; }

 private:
  std::string text_;
  double score_ = 0;
  double pW_ = 0;
  double pEgivenW_ = 0;
};

class DisambiguatorResults {
 public:
  // The results in the order given, and the literal reading.
  DisambiguatorResults(std::vector<DisambiguatorResult> resultsArray, DisambiguatorResult originalEntry);
  // One result per string (score, pW and pEgivenW 0); the literal reading is `originalEntry`
  // with zeros.
  DisambiguatorResults(const std::vector<std::string>& stringArray, const std::string& originalEntry);

  // The engine's list in its order: text, score, pW and the tap likelihood of each entry; the
  // original entry is the literal reading ("" when there is none) with its likelihood as score.
  static std::shared_ptr<DisambiguatorResults> disambiguatorResultsFromC(const FeDisambiguatorResults* results);

  size_t count() const { return results_.size(); }
  // The result at `index`, best first. `index` must be below count() (std::out_of_range).
  const DisambiguatorResult& resultAtIndex(size_t index) const { return results_.at(index); }
  // The literal reading of the taps: the nearest key of each tap, always present.
  const DisambiguatorResult& originalEntry() const { return originalEntry_; }

 private:
  std::vector<DisambiguatorResult> results_;
  DisambiguatorResult originalEntry_;
};

}  // namespace wordloom
