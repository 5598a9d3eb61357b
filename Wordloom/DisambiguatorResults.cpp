/*
 * Builds the result values, either from plain strings with zero scores or from the engine's C
 * list. Each text is copied into a std::string, so converted results stay valid after the C list
 * is freed.
 */
#include "Wordloom/DisambiguatorResults.h"

#include <utility>

#include "Wordloom/disambigtools/src/disambiguator.h"
#include "Wordloom/disambigtools/src/vocab.h"

namespace wordloom {

DisambiguatorResult::DisambiguatorResult(std::string text, double score, double pW, double pEgivenW)
    : text_(std::move(text)), score_(score), pW_(pW), pEgivenW_(pEgivenW) {}

DisambiguatorResults::DisambiguatorResults(std::vector<DisambiguatorResult> resultsArray,
                                           DisambiguatorResult originalEntry)
    : results_(std::move(resultsArray)), originalEntry_(std::move(originalEntry)) {}

DisambiguatorResults::DisambiguatorResults(const std::vector<std::string>& stringArray,
                                           const std::string& originalEntry)
    : originalEntry_(originalEntry, 0, 0, 0) {
  results_.reserve(stringArray.size());
  for (const std::string& text : stringArray) results_.emplace_back(text, 0, 0, 0);
}

std::shared_ptr<DisambiguatorResults> DisambiguatorResults::disambiguatorResultsFromC(
    const FeDisambiguatorResults* results) {
  std::vector<DisambiguatorResult> converted;
  converted.reserve(static_cast<size_t>(results->count));
  for (int i = 0; i < results->count; ++i) {
    const FeDisambiguatorResult* result = results->results[i];
    // A result without an entry or text is kept with an empty text instead of being dropped, so
    // index i here is still index i of the C list.
    const char* text = result->entry != nullptr && result->entry->text != nullptr ? result->entry->text : "";
    converted.emplace_back(text, result->score, result->pW, result->pEgivenW);
  }
  // The likelihood of the literal reading is stored as its score; pW and pEgivenW stay 0, so read
  // score() for this entry, not pEgivenW().
  DisambiguatorResult original(results->literalText != nullptr ? results->literalText : "", results->literalScore, 0,
                               0);
  return std::make_shared<DisambiguatorResults>(std::move(converted), std::move(original));
}

}  // namespace wordloom
