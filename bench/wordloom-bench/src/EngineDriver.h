#pragma once
// Drives the engine object as the keyboard does, from the main thread: loads a language and
// waits for the completion, sends one request at a time and runs the main queue until the
// delegate receives its results. Times both from the call to the answer on the main queue.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Wordloom/CDisambiguator.h"

namespace wordloom::bench {

struct LoadOutcome {
  LoadResult result;      // error 0 when the language is loaded
  bool timedOut = false;  // the completion did not come in time
  double seconds = 0;     // call to completion on the main queue
  bool loaded() const { return !timedOut && result.loaded(); }
};

struct RequestOutcome {
  std::shared_ptr<DisambiguatorResults> results;  // nullptr: nothing was delivered in time
  double latencyMs = 0;
  // Processor time of the whole process over the request: the search on the engine's queue
  // (the waiting main thread sleeps), unaffected by other processes on a busy machine.
  double cpuMs = 0;
  int64_t candidatesEvaluated = -1;  // candidates the search scored
};

class EngineDriver {
 public:
  EngineDriver();
  ~EngineDriver();
  EngineDriver(const EngineDriver&) = delete;
  EngineDriver& operator=(const EngineDriver&) = delete;

  // Drops any loaded engine object (waiting for its queued work) and makes a new one with these
  // folders and layout, waiting up to `timeoutSeconds` for the load to end.
  LoadOutcome load(const std::string& referenceDir, const std::string& mutableDir,
                   std::shared_ptr<DisambiguatorLayout> layout, double timeoutSeconds);
  // Frees the engine object (its destructor lets queued work finish).
  void unload();
  // The search budget of the engine objects loaded from now on (0: the engine's own).
  void setSearchBudget(double seconds) { searchBudget_ = seconds; }

  RequestOutcome request(const std::vector<std::shared_ptr<Tap>>& taps, const std::string& context, double aspectRatio,
                         bool smartSpace, bool includeEmoji, double timeoutSeconds);
  // The next-word predictions after `context`, as the bar shows them before the first tap
  // (results nullptr when nothing is loaded or nothing came).
  RequestOutcome predict(const std::string& context);
  // Learns a committed word, as the keyboard does when the user commits it.
  void learn(const std::string& word);

 private:
  class Receiver;

  std::shared_ptr<CDisambiguator> engine_;
  double searchBudget_ = 0;
  std::shared_ptr<Receiver> receiver_;
};

}  // namespace wordloom::bench
