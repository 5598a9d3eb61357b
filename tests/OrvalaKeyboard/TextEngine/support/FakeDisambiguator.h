#pragma once
// A word engine for text-engine tests: it records what it is asked, and answers only when the
// test says so, so a test can place the engine's answers between key events.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Wordloom/Disambiguator.h"

namespace orvala::testing {

struct SentRequest {
  std::shared_ptr<wordloom::DisambiguatorInput> input;
  std::string context;
  double aspectRatio = 0;
  bool smartSpace = false;
  bool includeEmoji = false;
};

// Results with the texts in order (scores descending from 1) and a literal reading.
std::shared_ptr<wordloom::DisambiguatorResults> makeResults(const std::vector<std::string>& texts,
                                                            const std::string& literal = "", double literalScore = 0.5);

class FakeDisambiguator : public wordloom::Disambiguator {
 public:
  void disambiguateWithInput(std::shared_ptr<wordloom::DisambiguatorInput> input, const std::string& context,
                             double aspectRatio, bool smartSpace, bool includeEmoji) override;
  void learn(const std::string& text, bool) override { learned.push_back(text); }
  void unlearn(const std::string& text, bool) override { unlearned.push_back(text); }
  void reloadWithReferenceDir(std::optional<std::string>, std::optional<std::string>,
                              std::shared_ptr<wordloom::DisambiguatorLayout>, wordloom::CompletionHandler) override {
    loaded = false;
  }
  void reloadWithReferenceDir(std::optional<std::string>, std::optional<std::string>,
                              std::shared_ptr<wordloom::DisambiguatorLayout>) override {
    loaded = false;
  }
  void predictEmojiFromInput(const std::string& text, wordloom::EmojiCompletionHandler completion) override;
  std::shared_ptr<wordloom::DisambiguatorResults> predictNext(const std::string& context) override;
  void addRecentEmoji(const std::string& emoji) override { recentEmoji.push_back(emoji); }
  void forget(const std::string& text) override { forgotten.push_back(text); }
  bool is2d() const override { return true; }
  void enteringBackground() override {}
  void enteringForeground() override {}
  bool isLoaded() const override { return loaded; }
  std::shared_ptr<wordloom::DisambiguationDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<wordloom::DisambiguationDelegate> delegate) override { delegate_ = delegate; }

  // Delivers results for the latest request (or for `input`) to the delegate, as the engine does
  // on the main queue. False when there is no request or no delegate.
  bool answer(const std::vector<std::string>& texts, const std::string& literal = "");
  bool answerInput(const std::shared_ptr<wordloom::DisambiguatorInput>& input,
                   std::shared_ptr<wordloom::DisambiguatorResults> results);

  bool loaded = true;
  std::vector<SentRequest> requests;
  std::vector<std::string> learned, unlearned, forgotten, recentEmoji;
  std::vector<std::string> nextWordContexts;
  std::vector<std::string> emojiInputs;
  // What the predictions answer (none by default).
  std::shared_ptr<wordloom::DisambiguatorResults> nextWords;
  std::shared_ptr<wordloom::DisambiguatorResults> emoji;

 private:
  std::weak_ptr<wordloom::DisambiguationDelegate> delegate_;
};

}  // namespace orvala::testing
