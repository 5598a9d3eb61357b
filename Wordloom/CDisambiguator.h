#pragma once
// The engine object: one per process (sharedDisambiguatorWithReferenceDir), owning the engine of
// one language and layout, with its own serial work queue.
//
// Threads: call it from the main thread (reloads and requests may also come from other threads).
// The engine value is used only on the work queue, except its termination flag, which a new
// request, entering the background or a reload set to stop a running search. The engine pointer
// is swapped under the object's lock, so those writers never touch a freed engine.
//
// Files of a load: the reference folder (read-only) holds "reference.db", "reference.ver" and
// the n-gram files "ngrams…"; the mutable folder (created when missing) gets "main.db",
// "main.ver", "cache.db" and "emojirecents.db".
//
// Cancellation: a newer request cancels the older one and stops it if it runs; entering the
// background and reloading cancel searches and predictions. Learning, forgetting and recent
// emoji are the user's data: once queued they always run, and destroying the object waits for
// them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Mutex.h"
#include "Wordloom/Disambiguator.h"

struct FeDisambiguator;

namespace platform {
class BlockOperation;
class OperationQueue;
class Timer;
}  // namespace platform

namespace wordloom {

class CDisambiguator final : public Disambiguator, public std::enable_shared_from_this<CDisambiguator> {
 public:
  // The process-wide engine object, never nullptr. The first call creates it and starts loading.
  // A later call with the same two folders and a layout that matchesLayout the current one only
  // calls the completion on the main queue (when the current load has ended); any other call
  // reloads with the new arguments.
  static std::shared_ptr<CDisambiguator> sharedDisambiguatorWithReferenceDir(
      std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
      std::shared_ptr<DisambiguatorLayout> layout, CompletionHandler completionHandler);
  static std::shared_ptr<CDisambiguator> sharedDisambiguatorWithReferenceDir(
      std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
      std::shared_ptr<DisambiguatorLayout> layout);

  // Deletes one layout's cached word-shape trees from the cache database at `path` (a file that
  // cannot be opened is deleted). Runs on the calling thread.
  static void purgeCachesAtPath(const std::string& path, const std::string& layoutName, const std::string& lang,
                                bool is2D);

  // Whether a reference folder holds files a load can use, checked as a load reads them (its
  // version file, its lexicon, its n-gram files), without touching any user data: for an
  // installer, before a pack counts as installed. Runs on the calling thread.
  static LoadResult checkReferenceDir(const std::string& referenceDir);

  // A new engine object of its own (not the shared one) that starts loading at once.
  static std::shared_ptr<CDisambiguator> initWithReferenceDir(std::optional<std::string> referenceDir,
                                                              std::optional<std::string> mutableDir,
                                                              std::shared_ptr<DisambiguatorLayout> layout,
                                                              CompletionHandler completionHandler = nullptr);

  // Stops the flush timer, cancels searches and predictions, lets queued learning, forgetting
  // and recent emoji finish, then frees the engine.
  ~CDisambiguator() override;
  CDisambiguator(const CDisambiguator&) = delete;
  CDisambiguator& operator=(const CDisambiguator&) = delete;

  void disambiguateWithInput(std::shared_ptr<DisambiguatorInput> input, const std::string& context, double aspectRatio,
                             bool smartSpace, bool includeEmoji) override;
  void learn(const std::string& text, bool preservingCase) override;
  void unlearn(const std::string& text, bool preservingCase) override;
  void reloadWithReferenceDir(std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
                              std::shared_ptr<DisambiguatorLayout> layout,
                              CompletionHandler completionHandler) override;
  void reloadWithReferenceDir(std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
                              std::shared_ptr<DisambiguatorLayout> layout) override;
  void predictEmojiFromInput(const std::string& text, EmojiCompletionHandler completionHandler) override;
  std::shared_ptr<DisambiguatorResults> predictNext(const std::string& context) override;
  void addRecentEmoji(const std::string& emoji) override;
  void forget(const std::string& text) override;
  bool is2d() const override;
  // Also interrupts the lexicon statements of a running search or prediction (never those of
  // learning or forgetting); the interrupted search ends as cancelled.
  void enteringBackground() override;
  // (Re)starts a repeating timer on the main run loop that calls doFlush every 10 s.
  void enteringForeground() override;
  bool isLoaded() const override;
  std::shared_ptr<DisambiguationDelegate> delegate() const override;
  void setDelegate(std::weak_ptr<DisambiguationDelegate> delegate) override;

  // Queues writing every changed word-shape index to the cache database.
  void doFlush();

  // Diagnostics for benchmarks: candidates the searches of the loaded engine have scored so far
  // (0 without an engine). Read it once a request's results have arrived and before the next
  // request, when no search is running: the difference is that request's count.
  int64_t candidatesEvaluated() const;

  // The serial work queue every engine operation runs on (tests use it to wait for the work).
  platform::OperationQueue& queue() const { return *queue_; }

  // How long predictNext waits for its result, in seconds.
  static constexpr double kPredictTimeout = 0.5;
  // Processor time of one search, in seconds.
  static constexpr double kSearchBudget = 0.1;
  // The budget of the searches started from now on (kSearchBudget unless set). Benchmarks set a
  // budget so large that no search is cut, to compare what two builds compute.
  void setSearchBudget(double seconds) { searchBudget_.store(seconds); }
  // Period of the cache flush, in seconds.
  static constexpr double kFlushInterval = 10.0;

 private:
  struct LoadSettings {
    std::optional<std::string> referenceDir;
    std::optional<std::string> mutableDir;
    std::shared_ptr<DisambiguatorLayout> layout;
  };

  CDisambiguator();

  bool sameLoad(const LoadSettings& settings) const;
  // Registers the completion for the current load: called when it ends, or on the next
  // main-queue turn when it has ended already.
  void addCompletion(CompletionHandler completionHandler);
  // The work of a load, on the queue: frees the old engine, then opens the new one.
  void runLoad(uint64_t generation, const LoadSettings& settings);
  static LoadResult openEngine(const LoadSettings& settings, FeDisambiguator** out);
  void finishLoad(uint64_t generation, FeDisambiguator* engine, const LoadResult& result);

  void runDisambiguation(const std::weak_ptr<platform::BlockOperation>& operation,
                         const std::shared_ptr<DisambiguatorInput>& input, const std::vector<FeUserInput>& taps,
                         const std::string& context, double aspectRatio, bool smartSpace, bool includeEmoji);
  void deliverResults(const std::shared_ptr<platform::BlockOperation>& operation,
                      const std::shared_ptr<DisambiguatorInput>& input,
                      const std::shared_ptr<DisambiguatorResults>& results);

  // Searches and predictions: cancelled by newer requests, reloads and the background.
  void addReadOperation(const std::shared_ptr<platform::BlockOperation>& operation);
  void cancelReadOperations();
  // Marks the running read operation (for enteringBackground's interrupt); false when the
  // operation was cancelled meanwhile and must not start.
  bool beginRead(const std::weak_ptr<platform::BlockOperation>& operation);
  void endRead();
  // Queues work on the user's data, which nothing cancels.
  void addWordOperation(std::function<void(FeDisambiguator*)> work);
  // Sets the running search's termination flag (under the lock).
  void requestTerminationLocked() REQUIRES(mutex_);
  // The engine, read on the work queue without the lock: the queue is the only thread that
  // writes it, so its own reads cannot race. The analysis cannot see which thread runs a block,
  // so this one accessor is exempt from it.
  FeDisambiguator* engineOnQueue() const NO_THREAD_SAFETY_ANALYSIS { return engine_; }

  std::unique_ptr<platform::OperationQueue> queue_;

  std::atomic<double> searchBudget_{kSearchBudget};
  mutable platform::Mutex mutex_;                         // guards everything below
  FeDisambiguator* engine_ GUARDED_BY(mutex_) = nullptr;  // written on the queue only, under the lock
  bool loaded_ GUARDED_BY(mutex_) = false;
  bool readRunning_ GUARDED_BY(mutex_) = false;
  uint64_t generation_ GUARDED_BY(mutex_) = 0;          // counts reloads
  uint64_t finishedGeneration_ GUARDED_BY(mutex_) = 0;  // the last load that ended while current
  LoadResult lastResult_ GUARDED_BY(mutex_);
  std::vector<CompletionHandler> pendingCompletions_ GUARDED_BY(mutex_);
  LoadSettings settings_ GUARDED_BY(mutex_);
  std::weak_ptr<DisambiguationDelegate> delegate_ GUARDED_BY(mutex_);
  std::shared_ptr<platform::BlockOperation> currentDisambiguationOp_ GUARDED_BY(mutex_);
  std::vector<std::weak_ptr<platform::BlockOperation>> readOperations_ GUARDED_BY(mutex_);
  std::shared_ptr<platform::Timer> flushTimer_ GUARDED_BY(mutex_);
};

}  // namespace wordloom
