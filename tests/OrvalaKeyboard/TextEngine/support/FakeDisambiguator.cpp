/*
 * Stands in for the word engine by recording calls and holding back the answers to disambiguation
 * requests. A request waits in a list until the test calls answer() or answerInput(), which reach
 * the delegate before they return. Emoji and next-word predictions are answered at once from
 * preset results.
 */
#include "FakeDisambiguator.h"

namespace orvala::testing {

std::shared_ptr<wordloom::DisambiguatorResults> makeResults(const std::vector<std::string>& texts,
                                                            const std::string& literal, double literalScore) {
  std::vector<wordloom::DisambiguatorResult> list;
  double score = 1.0;
  for (const auto& text : texts) {
    list.emplace_back(text, score, 0.1, 0.2);
    // Halving keeps the order strict: three texts score 1, 0.5 and 0.25.
    score /= 2;
  }
  return std::make_shared<wordloom::DisambiguatorResults>(std::move(list),
                                                          wordloom::DisambiguatorResult(literal, literalScore, 0, 0));
}

void FakeDisambiguator::disambiguateWithInput(std::shared_ptr<wordloom::DisambiguatorInput> input,
                                              const std::string& context, double aspectRatio, bool smartSpace,
                                              bool includeEmoji) {
  requests.push_back({std::move(input), context, aspectRatio, smartSpace, includeEmoji});
}

void FakeDisambiguator::predictEmojiFromInput(const std::string& text, wordloom::EmojiCompletionHandler completion) {
  emojiInputs.push_back(text);
  // The completion runs before this call returns, and gets null when the fake is not loaded or no
  // emoji results were set.
  if (completion) completion(loaded ? emoji : nullptr);
}

std::shared_ptr<wordloom::DisambiguatorResults> FakeDisambiguator::predictNext(const std::string& context) {
  nextWordContexts.push_back(context);
  return loaded ? nextWords : nullptr;
}

bool FakeDisambiguator::answer(const std::vector<std::string>& texts, const std::string& literal) {
  if (requests.empty()) return false;
  // The request stays in the list, so a test can answer the same one twice.
  return answerInput(requests.back().input, makeResults(texts, literal));
}

bool FakeDisambiguator::answerInput(const std::shared_ptr<wordloom::DisambiguatorInput>& input,
                                    std::shared_ptr<wordloom::DisambiguatorResults> results) {
  auto target = delegate_.lock();
  if (!target) return false;
  target->disambiguator(*this, input, results);
  return true;
}

}  // namespace orvala::testing
