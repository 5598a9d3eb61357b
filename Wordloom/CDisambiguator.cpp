/*
 * Runs a word engine on an operation queue and answers callers with loads, searches, predictions
 * and learned words. Public calls queue operations that use the engine there; results return over
 * the main queue, or through a PredictionSlot for the blocking predictNext. mutex_ guards the
 * state that callers and operations share, and is not held during searches or loads. Reads are
 * registered so that a reload, the background or the destructor can cancel them; word operations
 * are not, so they still run. A reload raises generation_, which decides whose result counts. The
 * code relies on operations running one at a time, in order.
 */
#include "Wordloom/CDisambiguator.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/OperationQueue.h"
#include "Platform/foundation/RunLoop.h"
#include "Wordloom/disambigtools/src/disambiguate.h"
#include "Wordloom/disambigtools/src/disambiguator.h"
#include "Wordloom/disambigtools/src/feerror.h"
#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/owners.h"
#include "Wordloom/disambigtools/src/referencecheck.h"
#include "Wordloom/disambigtools/src/util.h"

namespace wordloom {

namespace {

constexpr int kEmojiCount = 10;
constexpr int kLockedLoadAttempts = 3;
constexpr float kSmartSpaceWeight = 0.01f;

// Search parameters of the object interface: the simple defaults with base probability 0.01,
// the mode's key width for both tap models and no weight on the second one.
FeDisambiguateParams searchParams(bool is2d, double aspectRatio, bool smartSpace, bool includeEmoji) {
  // Gives about 0.038 when is2d is set and 0.058 when it is not, one and a half times as wide.
  // Callers take is2d from the loaded engine, so they build the parameters on the queue, after
  // beginRead has succeeded.
  const float keyWidth = is2d ? 1.0f / 26.0f : 1.5f / 26.0f;
  FeDisambiguateParams params = feInitializeSimpleDisambiguateParams(
      keyWidth, keyWidth, static_cast<float>(aspectRatio), 0.01f, 0.0f, smartSpace ? kSmartSpaceWeight : 0.0f, 0.0f);
  params.includeEmoji = includeEmoji;
  return params;
}

bool firstLayoutIs2d(const FeDisambiguator* engine) {
  // Only the first module is asked. With no engine or no module the answer is false, which a
  // caller cannot tell from a layout that is not 2d.
  return engine != nullptr && engine->nLanguageModules > 0 && engine->languageModules[0]->layout->is2d;
}

// Runs engine work on the queue so that an allocation failure ends that piece of work, never the
// process: it is logged and the work answers nothing.
template <typename Work>
void containAllocationFailure(const char* what, Work&& work) {
  // Only std::bad_alloc is caught; another exception passes on to the caller. The work returns
  // nothing, so callers start with an empty result and test afterwards whether it was filled.
  try {
    work();
  } catch (const std::bad_alloc&) {
    platform::systemLog(std::string("Wordloom: out of memory during ") + what + "; it was abandoned");
  }
}

std::string joinPath(const std::string& dir, const char* name) { return (std::filesystem::path(dir) / name).string(); }

// Calls an emoji completion exactly once on the main queue: with the results when delivered,
// with nullptr when the operation is dropped without running (cancelled before it started).
class EmojiDelivery {
 public:
  explicit EmojiDelivery(EmojiCompletionHandler handler) : handler_(std::move(handler)) {}
  // The operation's block shares this object, so the nullptr answer goes out when the last copy of
  // the block is destroyed, not at the moment of cancelling.
  ~EmojiDelivery() { deliver(nullptr); }
  EmojiDelivery(const EmojiDelivery&) = delete;
  EmojiDelivery& operator=(const EmojiDelivery&) = delete;

  void deliver(std::shared_ptr<DisambiguatorResults> results) {
    if (!handler_) return;
    platform::DispatchQueue::main().async(
        [handler = std::move(handler_), results = std::move(results)] { handler(results); });
    // A moved-from std::function is left in an unspecified state, so it is cleared explicitly. The
    // destructor's deliver then finds no handler and sends no second answer.
    handler_ = nullptr;
  }

 private:
  EmojiCompletionHandler handler_;
};

// The hand-over between predictNext, which waits a bounded time, and its operation, which may
// finish later: a result that nobody waits for any more is freed by the operation.
struct PredictionSlot {
  platform::Mutex mutex;
  std::condition_variable done;
  // Set in the same locked section as result, so a waiter that sees it true can take the result at
  // once. That result may still be null.
  bool finished GUARDED_BY(mutex) = false;
  // Set by the waiter at its deadline. Both sides decide under the mutex, so a result is either
  // taken by the waiter or freed by the operation.
  bool abandoned GUARDED_BY(mutex) = false;
  fe::Owned<FeDisambiguatorResults> result GUARDED_BY(mutex);
};

platform::Mutex& sharedMutex() {
  static platform::Mutex mutex;
  return mutex;
}

// Lives for the whole process: never destroyed at exit, when the run loop may be gone already.
std::shared_ptr<CDisambiguator>& sharedInstance() REQUIRES(sharedMutex()) {
  static auto* instance = new std::shared_ptr<CDisambiguator>();
  return *instance;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

CDisambiguator::CDisambiguator() : queue_(std::make_unique<platform::OperationQueue>("com.orvala.wordloom.engine")) {}

std::shared_ptr<CDisambiguator> CDisambiguator::initWithReferenceDir(std::optional<std::string> referenceDir,
                                                                     std::optional<std::string> mutableDir,
                                                                     std::shared_ptr<DisambiguatorLayout> layout,
                                                                     CompletionHandler completionHandler) {
  // The caller gets the object at once, while its first load is still queued; the completion
  // handler tells how that load ended.
  std::shared_ptr<CDisambiguator> object(new CDisambiguator());
  object->reloadWithReferenceDir(std::move(referenceDir), std::move(mutableDir), std::move(layout),
                                 std::move(completionHandler));
  return object;
}

std::shared_ptr<CDisambiguator> CDisambiguator::sharedDisambiguatorWithReferenceDir(
    std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
    std::shared_ptr<DisambiguatorLayout> layout, CompletionHandler completionHandler) {
  // Held through creation, so two first callers at the same moment share one instance. The load
  // itself runs on the queue and does not keep this lock.
  platform::MutexLock lock(sharedMutex());
  std::shared_ptr<CDisambiguator>& instance = sharedInstance();
  if (!instance) {
    instance = initWithReferenceDir(std::move(referenceDir), std::move(mutableDir), std::move(layout),
                                    std::move(completionHandler));
    return instance;
  }
  LoadSettings settings{std::move(referenceDir), std::move(mutableDir), std::move(layout)};
  // A request for the language already loaded or loading only adds its completion. Any other
  // settings reload the one shared object, so everyone who holds it changes language.
  if (instance->sameLoad(settings)) {
    instance->addCompletion(std::move(completionHandler));
  } else {
    instance->reloadWithReferenceDir(std::move(settings.referenceDir), std::move(settings.mutableDir),
                                     std::move(settings.layout), std::move(completionHandler));
  }
  return instance;
}

std::shared_ptr<CDisambiguator> CDisambiguator::sharedDisambiguatorWithReferenceDir(
    std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
    std::shared_ptr<DisambiguatorLayout> layout) {
  return sharedDisambiguatorWithReferenceDir(std::move(referenceDir), std::move(mutableDir), std::move(layout),
                                             nullptr);
}

void CDisambiguator::purgeCachesAtPath(const std::string& path, const std::string& layoutName, const std::string& lang,
                                       bool is2D) {
  fePurgeCaches(path.c_str(), layoutName.c_str(), lang.c_str(), is2D);
}

CDisambiguator::~CDisambiguator() {
  std::shared_ptr<platform::Timer> timer;
  {
    platform::MutexLock lock(mutex_);
    // Moved out under the lock, since enteringForeground and enteringBackground exchange the same
    // member, and invalidated once the lock is released.
    timer = std::move(flushTimer_);
    requestTerminationLocked();
  }
  if (timer) timer->invalidate();
  cancelReadOperations();
  // Queued learning and forgetting still reach the lexicon before the engine goes.
  queue_->waitUntilAllOperationsAreFinished();
  // Operations capture a plain this, so the wait has to come before any member goes. The queue is
  // then dropped before the engine that its work uses.
  queue_.reset();
  feDisambiguatorFree(&engine_);
}

// ---------------------------------------------------------------------------------------------
// Loading

bool CDisambiguator::sameLoad(const LoadSettings& settings) const {
  platform::MutexLock lock(mutex_);
  // With no stored layout the answer is false, so a request after a load without a layout starts a
  // new load instead of joining the old one.
  return settings_.referenceDir == settings.referenceDir && settings_.mutableDir == settings.mutableDir &&
         settings_.layout && settings_.layout->matchesLayout(settings.layout.get());
}

void CDisambiguator::addCompletion(CompletionHandler completionHandler) {
  if (!completionHandler) return;
  platform::MutexLock lock(mutex_);
  // Equal numbers mean that the newest load has ended and lastResult_ belongs to it. With
  // generation_ at 3 and finishedGeneration_ at 2, load 3 is still under way and the handler waits
  // for it.
  if (finishedGeneration_ == generation_) {
    platform::DispatchQueue::main().async(
        [handler = std::move(completionHandler), result = lastResult_] { handler(result); });
  } else {
    pendingCompletions_.push_back(std::move(completionHandler));
  }
}

void CDisambiguator::reloadWithReferenceDir(std::optional<std::string> referenceDir,
                                            std::optional<std::string> mutableDir,
                                            std::shared_ptr<DisambiguatorLayout> layout,
                                            CompletionHandler completionHandler) {
  // Reads still waiting for the old language are dropped, so the load does not queue behind work
  // whose answer is no longer wanted.
  cancelReadOperations();
  LoadSettings settings{std::move(referenceDir), std::move(mutableDir), std::move(layout)};
  uint64_t generation;
  {
    platform::MutexLock lock(mutex_);
    requestTerminationLocked();
    settings_ = settings;
    // From here disambiguateWithInput and predictNext refuse work, although the old engine stays
    // in place until runLoad takes it out.
    loaded_ = false;
    generation = ++generation_;
    // A completion of a load that this one replaces is answered when this one ends.
    if (completionHandler) pendingCompletions_.push_back(std::move(completionHandler));
  }
  queue_->addOperationWithBlock([this, generation, settings = std::move(settings)] { runLoad(generation, settings); });
}

void CDisambiguator::reloadWithReferenceDir(std::optional<std::string> referenceDir,
                                            std::optional<std::string> mutableDir,
                                            std::shared_ptr<DisambiguatorLayout> layout) {
  reloadWithReferenceDir(std::move(referenceDir), std::move(mutableDir), std::move(layout), nullptr);
}

void CDisambiguator::runLoad(uint64_t generation, const LoadSettings& settings) {
  fe::Owned<FeDisambiguator> old;
  {
    platform::MutexLock lock(mutex_);
    // Taken out under the lock, so another thread finds either a whole engine or nullptr. Freeing
    // it waits until the lock is released, so callers are not held up.
    old.reset(std::exchange(engine_, nullptr));
  }
  // The old engine goes before the new one opens, because both may use the same files in the
  // mutable folder.
  old.reset();
  FeDisambiguator* engine = nullptr;
  LoadResult result = openEngine(settings, &engine);
  finishLoad(generation, engine, result);
}

LoadResult CDisambiguator::openEngine(const LoadSettings& settings, FeDisambiguator** out) {
  *out = nullptr;
  // Settings are optional up to this point; a missing one becomes an ordinary load error before
  // anything is created on disk.
  if (!settings.referenceDir || !settings.mutableDir || !settings.layout) {
    return {FE_ERR_OPEN_FILE, "The language cannot be loaded: its folders or layout are missing."};
  }
  const std::string& referenceDir = *settings.referenceDir;
  const std::string& mutableDir = *settings.mutableDir;
  std::error_code ec;
  // With ec, a failure to create the folder comes back as a load result instead of an exception. A
  // folder that already exists is no error.
  std::filesystem::create_directories(mutableDir, ec);
  if (ec || !std::filesystem::is_directory(mutableDir)) {
    return {FE_ERR_WRITE_FILE, "The language cannot be loaded: cannot create the folder " + mutableDir + ": " +
                                   (ec ? ec.message() : "not a folder")};
  }
  feSetICUDataDirectory(platform::Bundle::main()->bundlePath().c_str());

  int err = FE_OK;
  // Owned until release() at the end, so the failing return below frees the engine and its caller
  // sees nullptr.
  fe::Owned<FeDisambiguator> engine(feDisambiguatorCreate(mutableDir.c_str(), &err));
  FE_ASSERT(engine != nullptr);
  // An error here costs only the recent emoji; the engine exists and loading goes on.
  if (err != FE_OK) {
    platform::systemLog(std::string("Warning, recent emoji are not available: ") + feErrorString(err));
  }
  const std::string mainVer = joinPath(mutableDir, "main.ver");
  const std::string mainDb = joinPath(mutableDir, "main.db");
  const std::string referenceVer = joinPath(referenceDir, "reference.ver");
  const std::string referenceDb = joinPath(referenceDir, "reference.db");
  const std::string ngrams = joinPath(referenceDir, "ngrams");
  // Success is judged by whether this count grows, not by err, which can also carry a warning
  // about a module that did open.
  const int modulesBefore = engine->nLanguageModules;
  // Another process (the app, or a second keyboard) may be writing the user's lexicon: a load
  // that found it locked is tried again after the lock's own wait.
  for (int attempt = 0; attempt < kLockedLoadAttempts; ++attempt) {
    feDisambiguatorAddLanguageModule(engine.get(), settings.layout->cLayout(), mainVer.c_str(), mainDb.c_str(),
                                     referenceVer.c_str(), referenceDb.c_str(), ngrams.c_str(), &err);
    // Only a locked database is worth another attempt. If it is still locked after the third, err
    // keeps FE_ERR_DB_LOCKED and that is what the caller is told.
    if (engine->nLanguageModules > modulesBefore || err != FE_ERR_DB_LOCKED) break;
  }
  // A module opened with a warning is there and usable; a missing one makes a dead engine.
  if (engine->nLanguageModules == modulesBefore) {
    // If no module was added and err is still FE_OK, FE_ERR_OPEN_FILE is reported instead, so a
    // failed load cannot pass for a good one.
    return {err != FE_OK ? err : FE_ERR_OPEN_FILE, std::string("The language cannot be loaded from ") + referenceDir +
                                                       ": " + feErrorString(err != FE_OK ? err : FE_ERR_OPEN_FILE)};
  }
  *out = engine.release();
  return {};
}

LoadResult CDisambiguator::checkReferenceDir(const std::string& referenceDir) {
  // Looks at the same three reference paths that openEngine uses, but creates no engine and needs
  // neither a layout nor the mutable folder.
  const int err =
      feCheckReferenceFiles(joinPath(referenceDir, "reference.ver").c_str(),
                            joinPath(referenceDir, "reference.db").c_str(), joinPath(referenceDir, "ngrams").c_str());
  if (err == FE_OK) return {};
  return {err, std::string("The language cannot be loaded from ") + referenceDir + ": " + feErrorString(err)};
}

void CDisambiguator::finishLoad(uint64_t generation, FeDisambiguator* engine, const LoadResult& result) {
  std::vector<CompletionHandler> completions;
  {
    platform::MutexLock lock(mutex_);
    // Stored even for a replaced load, so that the next runLoad finds the engine and frees it. If
    // reload 3 is asked for while load 2 runs, load 2 leaves its engine here and returns, and load
    // 3 later answers the completions of both.
    engine_ = engine;
    // A load that a newer reload replaced leaves the flag and the completions to that one.
    if (generation != generation_) return;
    loaded_ = result.loaded();
    lastResult_ = result;
    finishedGeneration_ = generation;
    // Taken in the same locked section that sets finishedGeneration_, so a handler added at the
    // same time is either in this list or answered directly by addCompletion.
    completions.swap(pendingCompletions_);
  }
  for (CompletionHandler& handler : completions) {
    platform::DispatchQueue::main().async([handler = std::move(handler), result] { handler(result); });
  }
}

bool CDisambiguator::isLoaded() const {
  platform::MutexLock lock(mutex_);
  return loaded_;
}

int64_t CDisambiguator::candidatesEvaluated() const {
  platform::MutexLock lock(mutex_);
  // The lock keeps runLoad from taking the engine away between the test and the read; during a
  // reload the answer is 0.
  return engine_ != nullptr ? engine_->candidatesEvaluated : 0;
}

bool CDisambiguator::is2d() const {
  platform::MutexLock lock(mutex_);
  return firstLayoutIs2d(engine_);
}

// ---------------------------------------------------------------------------------------------
// Operations

void CDisambiguator::requestTerminationLocked() {
  if (engine_ != nullptr) engine_->terminate.store(true);
}

void CDisambiguator::addReadOperation(const std::shared_ptr<platform::BlockOperation>& operation) {
  {
    platform::MutexLock lock(mutex_);
    // Finished and destroyed operations are dropped on each addition, so the list does not grow
    // with every key press.
    std::erase_if(readOperations_, [](const std::weak_ptr<platform::BlockOperation>& weak) {
      auto op = weak.lock();
      return !op || op->isFinished();
    });
    // Registered before it is queued, so a cancel that comes once it can run will find it. The
    // list holds weak pointers and keeps no operation alive.
    readOperations_.push_back(operation);
  }
  queue_->addOperation(operation);
}

void CDisambiguator::cancelReadOperations() {
  std::vector<std::weak_ptr<platform::BlockOperation>> operations;
  {
    platform::MutexLock lock(mutex_);
    // The list is emptied under the lock and the operations are cancelled after it, so cancelling
    // does not run with mutex_ held.
    operations.swap(readOperations_);
  }
  for (auto& weak : operations) {
    if (auto op = weak.lock()) op->cancel();
  }
}

bool CDisambiguator::beginRead(const std::weak_ptr<platform::BlockOperation>& operation) {
  auto op = operation.lock();
  platform::MutexLock lock(mutex_);
  // The cancel test and the setting of readRunning_ share one locked section, so
  // enteringBackground cannot slip in between them. After false, the caller must neither touch the
  // engine nor call endRead.
  if (!op || op->isCancelled() || engine_ == nullptr) return false;
  readRunning_ = true;
  return true;
}

void CDisambiguator::endRead() {
  platform::MutexLock lock(mutex_);
  readRunning_ = false;
}

void CDisambiguator::addWordOperation(std::function<void(FeDisambiguator*)> work) {
  queue_->addOperationWithBlock([this, work = std::move(work)] {
    // The engine is looked up when the operation runs, not when it is queued. A word queued before
    // a reload goes to the old engine, one queued after it to the new; if that load failed, the
    // word is dropped.
    if (engineOnQueue() != nullptr) containAllocationFailure("learning", [&] { work(engineOnQueue()); });
  });
}

// ---------------------------------------------------------------------------------------------
// Disambiguation

void CDisambiguator::disambiguateWithInput(std::shared_ptr<DisambiguatorInput> input, const std::string& context,
                                           double aspectRatio, bool smartSpace, bool includeEmoji) {
  // A null input leaves the request before it in force, unlike a call made while no language is
  // loaded, which withdraws it.
  if (!input) return;
  // The taps are read now: a tap's shift flag may change on the caller's thread later.
  std::vector<FeUserInput> taps = input->convertToC();
  auto operation = platform::BlockOperation::create();
  // The block gets a weak pointer because the operation owns the block; a shared one would make
  // the operation keep itself alive.
  std::weak_ptr<platform::BlockOperation> weakOperation = operation;
  operation->addExecutionBlock(
      [this, weakOperation, input, taps = std::move(taps), context, aspectRatio, smartSpace, includeEmoji] {
        runDisambiguation(weakOperation, input, taps, context, aspectRatio, smartSpace, includeEmoji);
      });
  std::shared_ptr<platform::BlockOperation> previous;
  bool loaded;
  {
    platform::MutexLock lock(mutex_);
    // Cancelling alone only marks the older operation, so the engine is also told to stop the
    // search it may be in.
    requestTerminationLocked();
    loaded = loaded_;
    // Without a language the request delivers nothing, and no older one may deliver either.
    previous = std::exchange(currentDisambiguationOp_, loaded ? operation : nullptr);
  }
  if (previous && !previous->isFinished()) previous->cancel();
  if (loaded) addReadOperation(operation);
}

void CDisambiguator::runDisambiguation(const std::weak_ptr<platform::BlockOperation>& operation,
                                       const std::shared_ptr<DisambiguatorInput>& input,
                                       const std::vector<FeUserInput>& taps, const std::string& context,
                                       double aspectRatio, bool smartSpace, bool includeEmoji) {
  if (!beginRead(operation)) return;
  fe::Owned<FeDisambiguatorResults> found;
  // An allocation failure is caught inside this call, so endRead is still reached and found stays
  // null.
  containAllocationFailure("a search", [&] {
    fe::Owned<FeUserInputGroup> group(createUserInputGroup(taps, context));
    found.reset(feDisambiguate(engineOnQueue(), group.get(),
                               searchParams(firstLayoutIs2d(engineOnQueue()), aspectRatio, smartSpace, includeEmoji),
                               searchBudget_.load()));
  });
  endRead();
  if (found == nullptr) return;  // stopped by a newer request or the background
  std::shared_ptr<DisambiguatorResults> results = DisambiguatorResults::disambiguatorResultsFromC(found.get());
  // The results have been converted for the delegate, so the engine's own copy is freed here
  // instead of waiting for the main queue.
  found.reset();
  auto op = operation.lock();
  if (!op) return;
  // The delivery holds no strong reference, so results still on their way neither prolong the
  // object's life nor reach it after its end.
  std::weak_ptr<CDisambiguator> weakSelf = weak_from_this();
  platform::DispatchQueue::main().async([weakSelf, op, input, results] {
    if (auto self = weakSelf.lock()) self->deliverResults(op, input, results);
  });
}

void CDisambiguator::deliverResults(const std::shared_ptr<platform::BlockOperation>& operation,
                                    const std::shared_ptr<DisambiguatorInput>& input,
                                    const std::shared_ptr<DisambiguatorResults>& results) {
  std::shared_ptr<DisambiguationDelegate> receiver;
  {
    platform::MutexLock lock(mutex_);
    // Results that a newer request overtook on their way to the main queue are stale.
    if (currentDisambiguationOp_ != operation || operation->isCancelled()) return;
    // Only copied here and called after the lock is released, since a delegate may call back into
    // methods that take mutex_.
    receiver = delegate_.lock();
  }
  if (receiver) receiver->disambiguator(*this, input, results);
}

std::shared_ptr<DisambiguationDelegate> CDisambiguator::delegate() const {
  platform::MutexLock lock(mutex_);
  return delegate_.lock();
}

void CDisambiguator::setDelegate(std::weak_ptr<DisambiguationDelegate> delegate) {
  platform::MutexLock lock(mutex_);
  delegate_ = std::move(delegate);
}

// ---------------------------------------------------------------------------------------------
// Predictions

std::shared_ptr<DisambiguatorResults> CDisambiguator::predictNext(const std::string& context) {
  if (!isLoaded()) return nullptr;
  // Shared by the caller and the operation, because after a timeout either of them may be the last
  // to use it.
  auto slot = std::make_shared<PredictionSlot>();
  auto operation = platform::BlockOperation::create();
  std::weak_ptr<platform::BlockOperation> weakOperation = operation;
  operation->addExecutionBlock([this, weakOperation, slot, context] {
    fe::Owned<FeDisambiguatorResults> predicted;
    if (beginRead(weakOperation)) {
      FeDisambiguateParams params = searchParams(firstLayoutIs2d(engineOnQueue()), 1.0, false, false);
      containAllocationFailure(
          "a prediction", [&] { predicted.reset(feDisambiguatorPredict(engineOnQueue(), &params, context.c_str())); });
      // Called only when beginRead succeeded. The slot is filled in either case, so a refused read
      // ends the caller's wait with a null result.
      endRead();
    }
    platform::MutexLock lock(slot->mutex);
    // The caller has given up; returning frees the prediction with the local that owns it.
    if (slot->abandoned) return;
    slot->result = std::move(predicted);
    slot->finished = true;
    slot->done.notify_all();
  });
  addReadOperation(operation);

  // The time runs from queueing, so operations ahead of this one use up part of it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPredictTimeout);
  platform::MutexLock lock(slot->mutex);
  // The wait is repeated while finished is false, since a condition variable can wake without a
  // notification; it ends at the deadline.
  while (!slot->finished && lock.waitUntil(slot->done, deadline)) {
  }
  if (!slot->finished) {
    // Set while the mutex is still held, so the operation cannot store a result between the
    // timeout and this mark.
    slot->abandoned = true;
    lock.unlock();
    operation->cancel();
    return nullptr;
  }
  // Taken out under the lock and converted after it, so the operation is not held up by the
  // conversion.
  fe::Owned<FeDisambiguatorResults> predicted = std::move(slot->result);
  lock.unlock();
  if (predicted == nullptr) return nullptr;
  return DisambiguatorResults::disambiguatorResultsFromC(predicted.get());
}

void CDisambiguator::predictEmojiFromInput(const std::string& text, EmojiCompletionHandler completionHandler) {
  auto delivery = std::make_shared<EmojiDelivery>(std::move(completionHandler));
  auto operation = platform::BlockOperation::create();
  std::weak_ptr<platform::BlockOperation> weakOperation = operation;
  operation->addExecutionBlock([this, weakOperation, delivery, text] {
    if (!beginRead(weakOperation)) return;  // the delivery answers nullptr
    fe::Owned<FeDisambiguatorResults> predicted;
    containAllocationFailure("an emoji prediction", [&] {
      predicted.reset(feDisambiguatorPredictEmoji(engineOnQueue(), text.c_str(), kEmojiCount));
    });
    endRead();
    // An empty prediction is not delivered here; the caller then gets nullptr from the
    // EmojiDelivery destructor, just as for a cancelled one.
    if (predicted != nullptr && predicted->count > 0) {
      delivery->deliver(DisambiguatorResults::disambiguatorResultsFromC(predicted.get()));
    }
  });
  addReadOperation(operation);
}

// ---------------------------------------------------------------------------------------------
// The user's words and emoji

void CDisambiguator::learn(const std::string& text, bool preservingCase) {
  // The text is copied into the operation, which may run after the caller's string is gone.
  // unlearn makes the same engine call with -1 instead of +1.
  addWordOperation([text, preservingCase](FeDisambiguator* engine) {
    feDisambiguatorLearn(engine, text.c_str(), +1, preservingCase);
  });
}

void CDisambiguator::unlearn(const std::string& text, bool preservingCase) {
  addWordOperation([text, preservingCase](FeDisambiguator* engine) {
    feDisambiguatorLearn(engine, text.c_str(), -1, preservingCase);
  });
}

void CDisambiguator::forget(const std::string& text) {
  addWordOperation([text](FeDisambiguator* engine) { feDisambiguatorForget(engine, text.c_str()); });
}

void CDisambiguator::addRecentEmoji(const std::string& emoji) {
  addWordOperation([emoji](FeDisambiguator* engine) { feDisambiguatorEmojiRecentAdd(engine, emoji.c_str()); });
}

// ---------------------------------------------------------------------------------------------
// Flushing and the background

void CDisambiguator::enteringForeground() {
  std::weak_ptr<CDisambiguator> weakSelf = weak_from_this();
  // The repeating timer holds only a weak pointer, so it does not keep the object alive.
  auto timer = platform::Timer::scheduledTimer(kFlushInterval, true, [weakSelf](platform::Timer&) {
    if (auto self = weakSelf.lock()) self->doFlush();
  });
  std::shared_ptr<platform::Timer> previous;
  {
    platform::MutexLock lock(mutex_);
    // A second call without a background in between replaces the timer; the earlier one is
    // invalidated below, so flushes do not double.
    previous = std::exchange(flushTimer_, timer);
  }
  if (previous) previous->invalidate();
}

void CDisambiguator::doFlush() {
  {
    platform::MutexLock lock(mutex_);
    // Only saves queueing work for nothing. addWordOperation looks the engine up again when the
    // flush runs, as a reload may come first.
    if (engine_ == nullptr || engine_->nLanguageModules == 0) return;
  }
  // Runs after the work queued before it, so the words learned by then are written.
  addWordOperation([](FeDisambiguator* engine) { feDisambiguatorUpdateCaches(engine); });
}

void CDisambiguator::enteringBackground() {
  std::shared_ptr<platform::Timer> timer;
  {
    platform::MutexLock lock(mutex_);
    timer = std::move(flushTimer_);
  }
  if (timer) timer->invalidate();
  // Done before readRunning_ is tested: a registered read that has not begun is then refused by
  // beginRead, and one that has begun is interrupted below.
  cancelReadOperations();
  platform::MutexLock lock(mutex_);
  // The lock stays held to the end, because sqlite3_interrupt needs a connection that is still
  // open and runLoad must take this lock before it can free the engine.
  if (engine_ == nullptr) return;
  requestTerminationLocked();
  // Only a search or prediction is interrupted: the user's data is never written half-way.
  if (!readRunning_) return;
  // The terminate flag does not reach into a running SQLite statement, so the cache and each
  // module's database are interrupted too. The cache may be missing and is tested first.
  if (engine_->cache != nullptr) sqlite3_interrupt(engine_->cache);
  for (int i = 0; i < engine_->nLanguageModules; ++i) {
    sqlite3_interrupt(engine_->languageModules[i]->database);
  }
}

}  // namespace wordloom
