#include "OrvalaKeyboard/Controller/support/ControllerTestSupport.h"

#include <algorithm>
#include <filesystem>

#include "OrvalaKeyboard/Analytics/AnalyticsClient.h"
#include "OrvalaKeyboard/Analytics/MixpanelSession.h"
#include "OrvalaKeyboard/Analytics/UsageDatabase.h"
#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Controller/OrvalaViewController.h"
#include "OrvalaKeyboard/Controller/SharedDisambiguator.h"
#include "OrvalaKeyboard/Keys/SoundManager.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/ContainerAccess.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/controllers/Storyboard.h"

namespace fs = std::filesystem;

namespace orvala::testing {

namespace {

// Returned by reference so that engine() can fill the slot and SetUp and TearDown can empty it.
std::shared_ptr<RecordingEngine>& engineSlot() {
  static std::shared_ptr<RecordingEngine> slot;
  return slot;
}

}  // namespace

std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Leaves the completion uncalled: isLoaded() answers false from here until finishLoad() is given a
// successful result.
void RecordingEngine::reloadWithReferenceDir(std::optional<std::string> referenceDir,
                                             std::optional<std::string> mutableDir,
                                             std::shared_ptr<wordloom::DisambiguatorLayout> layout,
                                             wordloom::CompletionHandler completion) {
  loaded = false;
  loads.push_back({std::move(referenceDir), std::move(mutableDir), std::move(layout), std::move(completion)});
  // Reads the stored load, because the parameters were moved from on the line above.
  journal().push_back("engine load " + languageOfLoad(loads.back()));
}

// Gives every pending load the same result. With two loads pending, one call queues two
// completions; a second call queues none but still sets `loaded` from its own result.
void RecordingEngine::finishLoad(wordloom::LoadResult result) {
  loaded = result.loaded();
  for (auto& load : loads) {
    if (load.completed) continue;
    // Set even when there is no completion, so a load counts as ended either way. Posting the
    // completion rather than calling it here keeps a completion that asks for another load from
    // growing `loads` during this loop.
    load.completed = true;
    if (load.completion)
      platform::DispatchQueue::main().async([completion = load.completion, result] { completion(result); });
  }
}

// A test may call this before the controller does: whoever comes first makes the engine, and both
// get the same object until the slot is reset.
std::shared_ptr<RecordingEngine> engine() {
  if (!engineSlot()) engineSlot() = std::make_shared<RecordingEngine>();
  return engineSlot();
}

// Takes the last part of the path, so "/packs/de" gives "de". A path that ends in a slash gives an
// empty string, and a load without a reference folder gives "(none)".
std::string languageOfLoad(const EngineLoad& load) {
  if (!load.referenceDir) return "(none)";
  return fs::path(*load.referenceDir).filename().string();
}

StandInKeyboardViewController::StandInKeyboardViewController() = default;

// Compares whole lines: "update keyboard" does not match a recorded "update keyboard full".
bool StandInKeyboardViewController::told(const std::string& line) const {
  return std::find(calls.begin(), calls.end(), line) != calls.end();
}

int StandInKeyboardViewController::countOf(const std::string& line) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), line));
}

std::vector<std::shared_ptr<StandInKeyboardViewController>>& madeKeyboardViewControllers() {
  static std::vector<std::shared_ptr<StandInKeyboardViewController>> made;
  return made;
}

// The constraint is built on `container`, so `container` has to stay declared before `constraint`
// in the class: members are initialised in declaration order.
StandInHost::StandInHost()
    : container(std::make_shared<platform::View>(platform::Rect{{0, 0}, {375, 260}})),
      constraint(platform::LayoutConstraint::constraintWithItem(
          container, platform::LayoutAttribute::Height, platform::LayoutRelation::Equal, nullptr,
          platform::LayoutAttribute::NotAnAttribute, 1, SYSTEM_STANDARD_KEYBOARD_HEIGHT)) {}

void StandInHost::displayContentController(std::shared_ptr<platform::ViewController> controller) {
  displayed.push_back(std::move(controller));
}

void StandInHost::presentInputControllerWithType(OrvalaInputControllerType type) { presented.push_back(type); }

// The lexicon is copied at the time of the request. A test has to fill `lexicon` beforehand, as a
// later change does not reach an answer already queued.
void StandInHost::requestSupplementaryLexiconWithCompletion(std::function<void(const platform::Lexicon&)> completion) {
  ++lexiconRequests;
  platform::DispatchQueue::main().async(
      [completion = std::move(completion), lexicon = lexicon] { completion(lexicon); });
}

// The controller hears of the change with the old field still in place, and of its end with the
// new one. Swapping earlier would show it the new field in textWillChange(). A null `newField` is
// passed on as a null pointer.
void StandInHost::focusField(std::shared_ptr<platform::HostTextField> newField, OrvalaInputController& controller) {
  controller.textWillChange(field.get());
  field = std::move(newField);
  controller.textDidChange(field.get());
}

platform::TextInputTraits makeTraits(std::optional<platform::TextAutocapitalizationType> autocapitalization,
                                     std::optional<platform::TextAutocorrectionType> autocorrection,
                                     std::optional<platform::KeyboardType> keyboardType, std::optional<bool> secure) {
  platform::TextInputTraits traits;
  traits.autocapitalizationType = autocapitalization;
  traits.autocorrectionType = autocorrection;
  traits.keyboardType = keyboardType;
  traits.secureTextEntry = secure;
  return traits;
}

std::shared_ptr<platform::HostTextField> fieldWithTraits(platform::TextInputTraits traits, const std::string& text) {
  auto field = std::make_shared<platform::HostTextField>(text);
  field->setTextInputTraits(traits);
  return field;
}

// The static block runs once per process, in the first test's SetUp; the rest runs before every
// test. A failed ASSERT leaves SetUp at once, so the steps after it are not done.
void ControllerTest::SetUp() {
  LanguagesTest::SetUp();
  // The keyboard's bundle names its build, which start-up records.
  static const bool versioned = [] {
    const auto info = bundleDirectory() / "Info.plist";
    (void)platform::FileManager::defaultManager().writeFile(
        info,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>CFBundleVersion</key><string>" +
            std::string(kTestBuild) + "</string></dict></plist>\n");
    // The key clicks, registered once for the whole program while it has full access.
    for (const char* sound : {"click-tap.caf", "click-alt.caf"})
      fs::copy_file(fs::path(ORVALA_SOURCE_DIR) / "Resources" / sound, bundleDirectory() / sound,
                    fs::copy_options::overwrite_existing);
    // The sound files are copied, the bundle path set and the container made writable before the
    // sound manager is first asked for here, since its registration is not repeated for later
    // tests.
    platform::Bundle::setMainBundlePath(bundleDirectory());
    platform::setSharedContainersWritable(true);
    (void)SoundManager::sharedInstance();
    return true;
  }();
  (void)versioned;
  scopedClock.emplace(clock);
  platform::RunLoop::main().reset();
  journal().clear();
  madeKeyboardViewControllers().clear();
  engineSlot().reset();
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing, and a folder that does not exist
  // is no error at all.
  fs::remove_all(platform::libraryDirectory() / "Orvala", ec);
  auto standard = platform::UserDefaults::standard();
  ASSERT_TRUE(standard);
  fs::remove(standard->filePath(), ec);
  standard->synchronize();
  OrvalaSharedSettingsManager().setUsageData(false);
  setMixpanelSession(nullptr);

  // Each request becomes a reload of the same engine. A second request in a test therefore adds an
  // entry to `loads` instead of making a second engine.
  setSharedDisambiguatorProvider(
      [](std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
         std::shared_ptr<wordloom::DisambiguatorLayout> layout,
         wordloom::CompletionHandler completion) -> std::shared_ptr<wordloom::Disambiguator> {
        auto shared = engine();
        shared->reloadWithReferenceDir(std::move(referenceDir), std::move(mutableDir), std::move(layout),
                                       std::move(completion));
        return shared;
      });
  platform::StoryboardDefinition storyboard;
  storyboard.initialScene = "keyboard";
  storyboard.scenes["keyboard"].make = [](platform::Storyboard&) -> std::shared_ptr<platform::ViewController> {
    auto made = std::make_shared<StandInKeyboardViewController>();
    madeKeyboardViewControllers().push_back(made);
    journal().push_back("keyboard view made");
    return made;
  };
  ASSERT_TRUE(platform::Storyboard::registerStoryboard(kKeyboardStoryboardName, storyboard));
  host = std::make_shared<StandInHost>();
}

// The order matters: background work ends before the session is taken away, and the usage queue is
// idle before the database is released. The database goes before the temporary folder that holds
// its file.
void ControllerTest::TearDown() {
  platform::DispatchQueue::global(platform::QualityOfService::Background).waitUntilIdle();
  setMixpanelSession(nullptr);
  // Null unless the test called startUsageSession().
  if (usageQueue_) usageQueue_->waitUntilIdle();
  usageQueue_.reset();
  usageDatabase_.reset();
  usageFolder_.reset();
  platform::RunLoop::main().reset();
  host.reset();
  setSharedDisambiguatorProvider(nullptr);
  OrvalaViewController::setEmojiBoardFactory(nullptr);
  platform::Storyboard::removeAllStoryboards();
  setMixpanelSession(nullptr);
  engineSlot().reset();
  madeKeyboardViewControllers().clear();
  scopedClock.reset();
  LanguagesTest::TearDown();
}

std::shared_ptr<OrvalaController> ControllerTest::makeController() { return OrvalaController::create(host); }

// The background queue comes first because its work may post to the main queue. Background work
// that is started while the main queue drains is not waited for here, so a test that depends on it
// has to drain again.
void ControllerTest::drain() {
  platform::DispatchQueue::global(platform::QualityOfService::Background).waitUntilIdle();
  platform::RunLoop::main().drain();
}

void ControllerTest::startUsageSession() {
  usageFolder_.emplace("controller-usage");
  usageQueue_ = platform::DispatchQueue::makeSerial("test.analytics");
  usageDatabase_ = std::make_shared<UsageDatabase>(usageFolder_->path() / UsageDatabase::kFilename);
  MixpanelSession::Environment environment;
  environment.database = usageDatabase_;
  // Set before the session is made, so that the session finds a report time of just now.
  OrvalaSharedSettingsManager().setLastReportDispatch(platform::currentTime());
  // An unused loopback port, were a report ever due.
  environment.client =
      AnalyticsClient::make({"0123456789abcdef0123456789abcdef", "http://127.0.0.1:1", 5}, usageDatabase_);
  environment.queue = usageQueue_;
  environment.attributeValue = [](AttributeType) { return std::string("value"); };
  environment.usageAllowed = [] { return true; };
  setMixpanelSession(MixpanelSession::make(environment));
  // Lets work that the session put on its queue while starting finish before the test goes on.
  usageQueue_->waitUntilIdle();
}

// Needs startUsageSession() first, as the queue and database are null without it. Waiting for the
// queue lets pending writes land, and ordering by rowid returns the events in the order they were
// inserted.
std::vector<std::string> ControllerTest::usageEvents() {
  usageQueue_->waitUntilIdle();
  std::vector<std::string> infos;
  auto result = usageDatabase_->query("SELECT info FROM EventType ORDER BY rowid");
  for (const auto& row : result.value()) infos.push_back(std::get<std::string>(row.at("info")));
  return infos;
}

std::int64_t ControllerTest::usageSessions() {
  usageQueue_->waitUntilIdle();
  auto result = usageDatabase_->query("SELECT COUNT(*) AS n FROM Session");
  // COUNT(*) yields one row even for an empty table, so front() has a row to read and the answer
  // is then 0.
  return std::get<std::int64_t>(result.value().front().at("n"));
}

void ControllerTest::installEnabledPack(const std::string& identifier, const std::string& name) {
  installPack(identifier, infoJSON(identifier, name));
}

}  // namespace orvala::testing
