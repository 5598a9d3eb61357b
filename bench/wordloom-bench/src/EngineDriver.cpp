/*
 * Turns the engine's asynchronous loading and searching into blocking calls that return timed
 * outcomes. A load or request starts work on the engine, then runs the main run loop until a
 * callback has stored the answer or the time limit passes; predictions come straight back from the
 * call. One receiver serves as delegate of each engine object in turn, and it has to be told which
 * input to expect before that input is sent. Without an engine object, a request or prediction
 * returns an empty outcome and learning does nothing.
 */
#include "bench/wordloom-bench/src/EngineDriver.h"

#include <time.h>

#include <chrono>

#include "Platform/foundation/RunLoop.h"

namespace wordloom::bench {
namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sums the processor time of all threads, so it can grow faster than the wall clock; 1 s and
// 500,000,000 ns give 1500 ms.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

// The delegate: keeps the results of the request it waits for and drops any other.
class EngineDriver::Receiver final : public DisambiguationDelegate {
 public:
  void expect(std::shared_ptr<DisambiguatorInput> input) {
    expected_ = std::move(input);
    results_.reset();
  }
  void disambiguator(Disambiguator&, const std::shared_ptr<DisambiguatorInput>& input,
                     const std::shared_ptr<DisambiguatorResults>& results) override {
    // Inputs are compared by pointer, not by content, so a late answer to an earlier request is
    // dropped even when its taps were the same.
    if (input == expected_) {
      results_ = results;
      answeredAt_ = std::chrono::steady_clock::now();
    }
  }
  bool answered() const { return results_ != nullptr; }
  std::shared_ptr<DisambiguatorResults> results() const { return results_; }
  std::chrono::steady_clock::time_point answeredAt() const { return answeredAt_; }

 private:
  std::shared_ptr<DisambiguatorInput> expected_;
  std::shared_ptr<DisambiguatorResults> results_;
  std::chrono::steady_clock::time_point answeredAt_;
};

EngineDriver::EngineDriver() : receiver_(std::make_shared<Receiver>()) {}

EngineDriver::~EngineDriver() { unload(); }

void EngineDriver::unload() {
  engine_.reset();
  // Completions and results of the freed object that are still queued must not reach the next.
  platform::RunLoop::main().drain();
}

LoadOutcome EngineDriver::load(const std::string& referenceDir, const std::string& mutableDir,
                               std::shared_ptr<DisambiguatorLayout> layout, double timeoutSeconds) {
  unload();
  LoadOutcome outcome;
  // Shared with the callback, which may still run after a timed-out load has returned and its
  // locals are gone.
  auto done = std::make_shared<std::optional<LoadResult>>();
  auto doneAt = std::make_shared<std::chrono::steady_clock::time_point>();
  const auto start = std::chrono::steady_clock::now();
  engine_ = CDisambiguator::initWithReferenceDir(referenceDir, mutableDir, std::move(layout),
                                                 [done, doneAt](const LoadResult& result) {
                                                   *doneAt = std::chrono::steady_clock::now();
                                                   *done = result;
                                                 });
  engine_->setDelegate(receiver_);
  if (searchBudget_ > 0) engine_->setSearchBudget(searchBudget_);
  platform::RunLoop::main().runUntil([&] { return done->has_value(); }, timeoutSeconds);
  // After a timeout the engine object stays in engine_ until the next load or unload.
  if (!done->has_value()) {
    outcome.timedOut = true;
    outcome.seconds = secondsSince(start);
    outcome.result = {-1, "the load did not finish within " + std::to_string(timeoutSeconds) + " s"};
    return outcome;
  }
  outcome.result = **done;
  outcome.seconds = std::chrono::duration<double>(*doneAt - start).count();
  return outcome;
}

RequestOutcome EngineDriver::request(const std::vector<std::shared_ptr<Tap>>& taps, const std::string& context,
                                     double aspectRatio, bool smartSpace, bool includeEmoji, double timeoutSeconds) {
  RequestOutcome outcome;
  if (!engine_) return outcome;
  auto input = DisambiguatorInput::inputWithTapArray(taps);
  // Set before the search starts, so that no answer can come while another input is expected; it
  // also clears a result that arrived after an earlier timeout.
  receiver_->expect(input);
  const int64_t candidatesBefore = engine_->candidatesEvaluated();
  const double cpuStart = processCpuMs();
  const auto start = std::chrono::steady_clock::now();
  engine_->disambiguateWithInput(input, context, aspectRatio, smartSpace, includeEmoji);
  platform::RunLoop::main().runUntil([&] { return receiver_->answered(); }, timeoutSeconds);
  outcome.cpuMs = processCpuMs() - cpuStart;
  if (!receiver_->answered()) {
    outcome.latencyMs = secondsSince(start) * 1000.0;
    return outcome;
  }
  outcome.results = receiver_->results();
  outcome.latencyMs = std::chrono::duration<double, std::milli>(receiver_->answeredAt() - start).count();
  // The engine's count runs on across requests, so the difference is this search's share: 1200
  // before and 1500 after give 300. After a timeout the field stays at -1.
  outcome.candidatesEvaluated = engine_->candidatesEvaluated() - candidatesBefore;
  // Lets go of the input and results; the outcome holds its own reference to the results.
  receiver_->expect(nullptr);
  return outcome;
}

RequestOutcome EngineDriver::predict(const std::string& context) {
  RequestOutcome outcome;
  if (!engine_) return outcome;
  const double cpuStart = processCpuMs();
  const auto start = std::chrono::steady_clock::now();
  outcome.results = engine_->predictNext(context);
  outcome.latencyMs = secondsSince(start) * 1000.0;
  outcome.cpuMs = processCpuMs() - cpuStart;
  return outcome;
}

void EngineDriver::learn(const std::string& word) {
  if (engine_) engine_->learn(word, false);
}

}  // namespace wordloom::bench
