#pragma once
// The engine as the keyboard holds it: the interface `Disambiguator` of the engine object
// (CDisambiguator.h), the delegate that receives search results, and the values of a load.
//
// Every operation that queues work runs it on the engine object's serial work queue, in the order
// sent, and returns at once; results and completions always arrive on the main queue. Searches
// and predictions that a newer request, a reload or entering the background makes obsolete are
// cancelled; queued learning, forgetting and recent emoji always run.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Wordloom/DisambiguatorInput.h"
#include "Wordloom/DisambiguatorLayout.h"
#include "Wordloom/DisambiguatorResults.h"

namespace wordloom {

class Disambiguator;

// How a load ended: `error` 0 when the language is loaded; otherwise an engine error code
// (feerror.h) and a message that says what failed. A failed load leaves the object not loaded,
// and every request then does nothing until a reload succeeds.
struct LoadResult {
  int error = 0;
  std::string message;
  bool loaded() const { return error == 0; }
};

using CompletionHandler = std::function<void(const LoadResult&)>;
// Called with the results, or nullptr when the prediction was cancelled, no language is loaded
// or nothing was predicted.
using EmojiCompletionHandler = std::function<void(std::shared_ptr<DisambiguatorResults>)>;

// Receives the results of disambiguation requests, always on the main thread.
class DisambiguationDelegate {
 public:
  virtual ~DisambiguationDelegate() = default;
  // `didFinishDisambiguatingInput` is the very input object of the request; only the latest
  // request's results are delivered.
  virtual void disambiguator(Disambiguator& disambiguator,
                             const std::shared_ptr<DisambiguatorInput>& didFinishDisambiguatingInput,
                             const std::shared_ptr<DisambiguatorResults>& withResults) = 0;
};

class Disambiguator {
 public:
  virtual ~Disambiguator() = default;

  // Searches the best words for the taps within 0.1 s of processor time; stops a running search
  // and cancels the previous request. The results go to the delegate; a request that was
  // cancelled, stopped by a newer one, or sent while no language is loaded delivers nothing.
  virtual void disambiguateWithInput(std::shared_ptr<DisambiguatorInput> input, const std::string& context,
                                     double aspectRatio, bool smartSpace, bool includeEmoji) = 0;
  // Each space-separated word gains (learn) or loses (unlearn, never below 0) one use. Without
  // preservingCase a capitalised word the lexicon knows in lower case is learned in that form.
  virtual void learn(const std::string& text, bool preservingCase) = 0;
  virtual void unlearn(const std::string& text, bool preservingCase) = 0;
  // Loads another language or layout: cancels queued searches and predictions, marks the object
  // not loaded, and queues the load, which ends with the completion on the main queue.
  virtual void reloadWithReferenceDir(std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
                                      std::shared_ptr<DisambiguatorLayout> layout,
                                      CompletionHandler completionHandler) = 0;
  virtual void reloadWithReferenceDir(std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
                                      std::shared_ptr<DisambiguatorLayout> layout) = 0;
  // Up to 10 emoji for the text; the completion always runs on the main queue.
  virtual void predictEmojiFromInput(const std::string& text, EmojiCompletionHandler completionHandler) = 0;
  // The likely next words after `context`, or nullptr: at once when not loaded, after at most
  // 0.5 s when the prediction does not finish in time. Blocks the calling thread while it waits.
  virtual std::shared_ptr<DisambiguatorResults> predictNext(const std::string& context) = 0;
  virtual void addRecentEmoji(const std::string& emoji) = 0;
  // Each space-separated word is marked deleted (as given, lower-case or capitalised).
  virtual void forget(const std::string& text) = 0;
  // The loaded language's layout is 2-D.
  virtual bool is2d() const = 0;
  // Stops the flush timer and any running search and cancels queued searches and predictions.
  virtual void enteringBackground() = 0;
  // Starts the repeating flush of the word-shape caches.
  virtual void enteringForeground() = 0;
  virtual bool isLoaded() const = 0;

  // The delegate is held weakly: the engine never keeps it alive.
  virtual std::shared_ptr<DisambiguationDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<DisambiguationDelegate> delegate) = 0;
};

}  // namespace wordloom
