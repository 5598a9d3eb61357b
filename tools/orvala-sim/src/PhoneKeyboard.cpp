/*
 * Plays a person's touches on a hosted keyboard plugin and reads back what its views show.
 * Starting it stores the settings, loads the plugin, shows the app's field and waits for the word
 * engine. Typing calls find a key or a point through the view finder and send finger events to the
 * host's window; a finished touch then waits for the engine's answers, fills up the tap interval
 * on a virtual clock and writes a picture. Durations of touches follow the platform's clock, while
 * waits for work on other queues are bounded by the steady clock.
 */
#include "tools/orvala-sim/src/PhoneKeyboard.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "OrvalaKeyboard/Analytics/MixpanelSession.h"
#include "OrvalaKeyboard/Candidates/CandidateViewController.h"
#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Controller/OrvalaViewController.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardViewController.h"
#include "OrvalaKeyboard/Keys/KeyboardTouchView.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "OrvalaKeyboard/TextEngine/ShiftState.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/Characters.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/OperationQueue.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/render/Render.h"
#include "Platform/ui/app/Screen.h"
#include "Wordloom/CDisambiguator.h"
#include "tools/orvala-sim/src/SimulatedDevice.h"

namespace orvalasim {
namespace {

using orvala::KeyboardControlType;
using platform::Point;
using platform::Result;
using platform::Status;
using platform::TouchPhase;
using Kind = KeyboardControlType::Kind;

// The person's finger; in a window the mouse's fingers (1 and 2) may be down beside it.
constexpr int kFinger = 3;
// A swipe over the keys: far enough sideways to be one (more than 50 points), quick enough that
// the repeating word deletion has ticked once.
constexpr platform::Float kSwipeTravel = 80;
constexpr double kSwipeSeconds = 0.1;
// The pan between the modes: past the height difference of the modes (at most 100 points).
constexpr platform::Float kModePanTravel = 120;
constexpr double kModePanSeconds = 0.3;
// Time for an animation to finish after a step that starts one (mode and page changes).
constexpr double kAnimationSeconds = 0.5;
// A balloon choice: held this long past the long press, then slid onto the character.
constexpr double kBalloonWaitSeconds = 0.1;
constexpr double kBalloonSlideSeconds = 0.15;
// Five moves in 0.15 s put one every 0.03 s, so the balloon sees the finger travel instead of
// jump.
constexpr int kBalloonSlideMoves = 5;
// How often a window is redrawn while time passes in a step.
constexpr double kRedrawSeconds = 1.0 / 60;

// The first of two views that is there.
std::shared_ptr<platform::View> either(std::shared_ptr<platform::View> first, std::shared_ptr<platform::View> second) {
  return first ? first : second;
}

std::unique_ptr<platform::ScopedClock> installClock(const std::shared_ptr<platform::VirtualClock>& clock) {
  // Due times already scheduled were read from the old clock.
  platform::RunLoop::main().reset();
  return std::make_unique<platform::ScopedClock>(clock);
}

// Settings the keyboard reads when it starts: the language (enabled, and the last one used), the
// letter layout and the theme.
Status prepareSettings(const PhoneOptions& options) {
  recordEnabledLanguages();
  const auto model = orvala::keyboardDataLoader().loadLanguageModel(options.language);
  // A language that cannot be typed fails here, before it is stored as enabled or as the last one
  // used.
  if (auto missing = languageNotInstalled(options.language, model->referenceDirectoryPath())) {
    return Status::failure(*missing);
  }
  orvala::OrvalaSharedSettingsManager shared;
  std::vector<std::string> enabled = shared.enabledLanguages();
  // Added only when absent, so repeated runs do not list a language twice.
  if (std::find(enabled.begin(), enabled.end(), options.language) == enabled.end()) {
    enabled.push_back(options.language);
    shared.setEnabledLanguages(enabled);
  }
  shared.setLastKeyboardLanguage(options.language);
  orvala::OrvalaExtensionSettingsManager().setLastKeyboardMode(orvala::key(options.mode));
  if (options.theme) {
    std::vector<std::string> names;
    for (const auto& theme : orvala::ThemeManager::sharedManager()._allThemes()) names.push_back(theme->name());
    // The name is checked against the loaded themes before it is stored, and the failure lists the
    // names that would have worked.
    if (std::find(names.begin(), names.end(), *options.theme) == names.end()) {
      std::string list;
      for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
      return Status::failure("there is no theme '" + *options.theme + "' (the themes: " + list + ")");
    }
    shared.setThemePack(std::nullopt);
    shared.setTheme(*options.theme);
  }
  return Status::ok();
}

}  // namespace

// With realTime set there is no virtual clock, and clock_ stays null; pass() and endStep() behave
// differently in the two cases.
PhoneKeyboard::PhoneKeyboard(std::shared_ptr<SimulatedApp> app, PhoneOptions options)
    : app_(std::move(app)),
      options_(std::move(options)),
      clock_(options_.realTime ? nullptr : std::make_shared<platform::VirtualClock>()),
      scopedClock_(clock_ ? installClock(clock_) : nullptr),
      host_(std::make_unique<platform::KeyboardHost>(platform::Screen::mainScreen().bounds())),
      views_(*host_) {}

// Also covers a start() that fails after the object is built: dropping the half-started phone
// unloads the plugin.
PhoneKeyboard::~PhoneKeyboard() { finish(); }

Result<std::unique_ptr<PhoneKeyboard>> PhoneKeyboard::start(std::shared_ptr<SimulatedApp> app,
                                                            const PhoneOptions& options) {
  using R = Result<std::unique_ptr<PhoneKeyboard>>;
  // The settings must be in place before the plugin loads, since the keyboard reads them as it
  // starts.
  if (const Status settings = prepareSettings(options); !settings) return R::failure(settings.message());
  auto phone = std::make_unique<PhoneKeyboard>(std::move(app), options);
  if (const Status loaded = phone->host_->loadPlugin(options.plugin, kPrincipalClass); !loaded) {
    return R::failure(loaded.message());
  }
  phone->host_->followFirstResponder();
  // The host's stand-in for the system's next keyboard says when it takes over and hands back.
  phone->host_->setInputModeObserver([](const std::string& message) { std::printf("system: %s\n", message.c_str()); });
  phone->app_->showIn(*phone->host_->window());
  if (!phone->host_->isKeyboardShown() || !phone->views_.keyboardView()) {
    return R::failure("the keyboard did not come up in the app's field (its log is in the console)");
  }
  // The engine loads on its own queue; the keyboard hears of it on the main queue.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLoadTimeout);
  const auto loaded = [&] {
    auto controller = phone->views_.controller();
    auto view = phone->views_.keyboardView();
    // A loaded engine is not enough: the view may still be waiting for its caches. The views are
    // looked up afresh on each check, so a controller or view that appears late is found.
    return controller && controller->disambiguator() && controller->disambiguator()->isLoaded() && view &&
           !view->isWaitingForCaches();
  };
  while (!loaded()) {
    // Draining delivers what the loading queue has posted to the main queue; the short sleep below
    // leaves the processor to that queue between checks.
    platform::RunLoop::main().drain();
    if (std::chrono::steady_clock::now() > deadline) {
      return R::failure("the keyboard's word engine did not load '" + options.language + "' within " +
                        std::to_string(static_cast<int>(kLoadTimeout)) + " s");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  phone->pass(kAnimationSeconds);
  phone->awaitAnswers();
  phone->writeFrame();
  return phone;
}

// ---- Time ----

void PhoneKeyboard::pass(double seconds) {
  // endStep() relies on this: it passes what is left of the tap interval, which is negative when
  // the step took longer.
  if (seconds <= 0) return;
  // Time passes in one of three ways. A real-time window runs the loop in slices and redraws after
  // each one. Otherwise, while answers are awaited, the loop runs for the whole span. With answers
  // held, a virtual clock is moved forward without running the loop, so timers and answers stay
  // pending; on the real clock nothing is spent at all.
  if (awaitsAnswers_ && redraw_ && options_.realTime) {
    const double end = platform::systemUptime() + seconds;
    for (double now = platform::systemUptime(); now < end; now = platform::systemUptime()) {
      // The last slice is cut at the end time, so redrawing does not lengthen the step.
      platform::RunLoop::main().runUntilDate(std::min(end, now + kRedrawSeconds));
      redraw_();
    }
  } else if (awaitsAnswers_) {
    platform::RunLoop::main().runFor(seconds);
  } else if (clock_) {
    clock_->advance(seconds);
  }
}

// Returns at once when the condition already holds. Otherwise the loop runs in slices of at most
// 0.01 s, so a wait of 0.5 s that succeeds early costs little more than the time it needed.
bool PhoneKeyboard::passUntil(const std::function<bool()>& condition, double seconds) {
  const double deadline = platform::systemUptime() + seconds;
  while (!condition()) {
    if (platform::systemUptime() >= deadline) return false;
    platform::RunLoop::main().runUntilDate(std::min(deadline, platform::systemUptime() + 0.01));
  }
  return true;
}

bool PhoneKeyboard::answered() const {
  auto controller = views_.controller();
  // With no controller there is nobody to answer, so this counts as answered and awaitAnswers()
  // does not run into its timeout.
  if (!controller) return true;
  const auto& engine = controller->textEngine();
  // Both tests are needed: the text engine may hold an input whose answer has not reached it, and
  // the engine's queue may still hold work that no input is waiting for.
  if (engine && engine->state().activeDisambiguatorInput) return false;
  auto disambiguator = std::dynamic_pointer_cast<wordloom::CDisambiguator>(controller->disambiguator());
  return !disambiguator || disambiguator->queue().operationCount() == 0;
}

void PhoneKeyboard::awaitAnswers() {
  if (!awaitsAnswers_) return;
  auto& loop = platform::RunLoop::main();
  // Bounded in real time, as the engine works on its own queue. Running out of time is logged and
  // the step goes on; it is not an error for the caller.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kAnswerTimeout);
  for (;;) {
    loop.drain();
    if (answered()) break;
    if (std::chrono::steady_clock::now() > deadline) {
      platform::systemLog("orvala-sim: the keyboard has not answered a touch within " +
                          std::to_string(static_cast<int>(kAnswerTimeout)) + " s");
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The queue can empty between the drain in the loop and the check after it, so one more drain
  // delivers what its last operation posted to the main queue.
  loop.drain();
}

void PhoneKeyboard::setAwaitsAnswers(bool awaits) {
  // Set before anything else, because awaitAnswers() returns immediately while the flag is off.
  awaitsAnswers_ = awaits;
  if (!awaits) return;
  // What was held arrives now, as the loop runs again.
  platform::RunLoop::main().drain();
  awaitAnswers();
}

void PhoneKeyboard::endStep(double began) {
  // The answers come first, so that the picture shows them. The padding then makes the step last
  // at least kTapInterval from its first touch in virtual time, which keeps the rhythm of taps
  // independent of how fast the machine is.
  awaitAnswers();
  if (!options_.realTime) pass(began + kTapInterval - platform::systemUptime());
  writeFrame();
}

// ---- Touches ----

void PhoneKeyboard::touch(Point point, double seconds) {
  platform::Window& window = *host_->window();
  // Pending layout is done before the finger goes down, so that the touch meets the views at their
  // current frames.
  window.layoutIfNeeded();
  const double began = platform::systemUptime();
  window.sendTouch(began, kFinger, TouchPhase::Began, point);
  pass(seconds);
  window.sendTouch(platform::systemUptime(), kFinger, TouchPhase::Ended, point);
  // Stored before endStep(), whose picture marks this point.
  lastTouch_ = point;
  endStep(began);
}

void PhoneKeyboard::touchView(const platform::View& view, double seconds) { touch(views_.centreOf(view), seconds); }

// Expects the finger to be down at `from` already, and leaves it down at `to`; the caller sends
// the beginning and the end. Time passes before each move. A swipe of 80 points in 0.1 s with 5
// moves goes 16 points every 0.02 s, and the last move lands on `to`.
void PhoneKeyboard::slide(Point from, Point to, double seconds, int moves) {
  platform::Window& window = *host_->window();
  for (int i = 1; i <= moves; ++i) {
    pass(seconds / moves);
    const double f = static_cast<double>(i) / moves;
    window.sendTouch(platform::systemUptime(), kFinger, TouchPhase::Moved,
                     {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
}

void PhoneKeyboard::drag(Point from, Point to, double seconds, int moves) {
  platform::Window& window = *host_->window();
  window.layoutIfNeeded();
  const double began = platform::systemUptime();
  window.sendTouch(began, kFinger, TouchPhase::Began, from);
  slide(from, to, seconds, moves);
  window.sendTouch(platform::systemUptime(), kFinger, TouchPhase::Ended, to);
  lastTouch_ = to;
  endStep(began);
}

std::optional<orvala::KeyboardDisplayCharacterSet> PhoneKeyboard::page() const {
  auto controller = views_.controller();
  if (!controller) return std::nullopt;
  return controller->currentKeyboardDisplayCharacterSet();
}

bool PhoneKeyboard::shifted() const {
  auto controller = views_.controller();
  return controller && orvala::isUpper(controller->currentShiftState());
}

// Brings back the letters from the emoji board or from the numbers and symbols pages, and does
// nothing when they are showing. Callers use it before looking up letter keys, which are found on
// the page in view.
void PhoneKeyboard::showLetters() {
  if (views_.emojiBoard()) {
    if (auto abc = views_.buttonTitled("ABC")) touchView(*abc);
    pass(kAnimationSeconds);
    awaitAnswers();
    // The letters come back laid out only at the window's next pass; a person sees them first.
    host_->window()->layoutIfNeeded();
    return;
  }
  if (page() == orvala::KeyboardDisplayCharacterSet::Letters) return;
  if (auto mode = either(views_.control(Kind::ModeToggle), views_.control(Kind::ModeToggleNoDrag))) touchView(*mode);
}

void PhoneKeyboard::shiftForUpperCase() {
  // An already shifted keyboard is left alone, since another tap on the key could take the shift
  // away.
  if (shifted()) return;
  if (auto view = views_.keyboardView();
      view && view->shiftyTogglerButton() && views_.isVisible(*view->shiftyTogglerButton())) {
    touchView(*view->shiftyTogglerButton());
    // The wait ends as soon as the controller reports the shift, so that the letter tapped next is
    // typed with it. After 0.5 s the typing goes on regardless.
    passUntil([this] { return shifted(); }, kAnimationSeconds);
  }
}

// Undoes caps lock only. A shift for a single letter, such as the automatic capital at the start
// of a sentence, is left as the keyboard set it.
void PhoneKeyboard::releaseCapsLock() {
  const auto locked = [this] {
    auto controller = views_.controller();
    return controller && controller->currentShiftState() == orvala::ShiftState::capsLock;
  };
  if (!locked()) return;
  if (auto view = views_.keyboardView();
      view && view->shiftyTogglerButton() && views_.isVisible(*view->shiftyTogglerButton())) {
    touchView(*view->shiftyTogglerButton());
    passUntil([&] { return !locked(); }, kAnimationSeconds);
  }
}

void PhoneKeyboard::tap(const KeyTap& tap) {
  // A tap takes one of three routes: a choice from a balloon, a character typed by its exact key,
  // or a point in the unit square of the letter layout. The last is mapped to the screen and may
  // land beside the key meant, which leaves the reading to the engine.
  if (tap.fromBalloon) {
    if (const Status chosen = chooseFromBalloon(tap.character, tap.upperCase); !chosen) {
      platform::systemLog("orvala-sim: " + chosen.message());
      untypeable_.push_back(tap.character);
    }
    return;
  }
  if (!tap.point) {
    // A capital typed key by key: its letter key, shifted.
    if (tap.upperCase && views_.keyTyping(platform::lowercased(tap.character))) shiftForUpperCase();
    // A character without letters, such as a digit, does not touch caps lock.
    if (!tap.upperCase && platform::CharacterSet::letters().containsAnyOf(tap.character)) releaseCapsLock();
    typeExactly(tap.character);
    return;
  }
  showLetters();
  if (tap.upperCase)
    shiftForUpperCase();
  else if (platform::CharacterSet::letters().containsAnyOf(tap.character))
    releaseCapsLock();
  const auto point = views_.screenPointOf(*tap.point);
  if (!point) return;
  touch(*point);
}

Status PhoneKeyboard::chooseFromBalloon(const std::string& character, bool upperCase) {
  showLetters();
  if (mode() != orvala::KeyboardMode::Mode2d) return Status::failure("the 1-D letters have no balloons");
  // With answers held, pass() does not run the loop, so the long press would never open the
  // balloon.
  if (!awaitsAnswers_) return Status::failure("a balloon needs the keyboard's timers (after :wait)");
  // Balloons serve characters without a key of their own; for the others the caller should touch
  // the key.
  if (views_.keyTyping(platform::lowercased(character))) {
    return Status::failure("\"" + character + "\" has a key of its own");
  }
  const auto key = views_.keyOfferingInBalloon(character);
  if (!key) return Status::failure("no key's balloon offers \"" + character + "\"");
  if (upperCase) shiftForUpperCase();
  platform::Window& window = *host_->window();
  window.layoutIfNeeded();
  const Point from = views_.centreOf(*key);
  const double began = platform::systemUptime();
  window.sendTouch(began, kFinger, TouchPhase::Began, from);
  // Held past the long press until the balloon is up and laid out, as a person waits to see it.
  pass(orvala::kPeripheralMenuPressDuration + kBalloonWaitSeconds);
  window.layoutIfNeeded();
  const auto to = views_.balloonCell(character);
  // When the balloon lacks the character, the finger still has to come up, so it ends where it
  // began. The touch is therefore complete, and may have typed something, even though a failure is
  // returned below.
  const Point end = to.value_or(from);
  if (to) slide(from, end, kBalloonSlideSeconds, kBalloonSlideMoves);
  window.sendTouch(platform::systemUptime(), kFinger, TouchPhase::Ended, end);
  lastTouch_ = end;
  endStep(began);
  if (!to) return Status::failure("the balloon of the key shows no \"" + character + "\"");
  return Status::ok();
}

void PhoneKeyboard::typeExactly(const std::string& character) {
  // Read before any page change, because the pages visited below would hide where the search
  // began.
  const bool fromLetters = page() == orvala::KeyboardDisplayCharacterSet::Letters;
  auto key = views_.keyTyping(character);
  // The search goes from the page in view to the numbers and then to the symbols. Each step asks
  // for the page again, so it is skipped when the keyboard is not where the step expects it.
  if (!key && page() == orvala::KeyboardDisplayCharacterSet::Letters) {
    pressControl(ControlKey::Numbers);
    key = views_.keyTyping(character);
  }
  if (!key && page() == orvala::KeyboardDisplayCharacterSet::Numbers) {
    // On the numbers page the shift key's place leads to the symbols.
    pressControl(ControlKey::Shift);
    key = views_.keyTyping(character);
  }
  if (key) {
    touchView(*key);
    // Having gone to the numbers for it, a person goes back to the letters, unless the keyboard
    // has already; on the numbers pages already, the person stays there.
    if (fromLetters) showLetters();
    return;
  }
  // No page shows it: a letter's balloon may (ñ typed in a word of characters without keys).
  showLetters();
  if (!chooseFromBalloon(character, false)) {
    platform::systemLog("orvala-sim: no key of the keyboard types \"" + character + "\"");
    // Kept beside the log line, so that a character nobody could type is not silently lost from
    // the record.
    untypeable_.push_back(character);
  }
}

void PhoneKeyboard::space() {
  if (auto bar = either(views_.control(Kind::Spacebar), views_.control(Kind::SplitSpacebar))) {
    touchView(*bar);
    return;
  }
  // With no space bar in view, a space is a swipe to the right, centred on the keys. Over keys
  // from x 0 to 320 it goes from 120 to 200 at half their height.
  const platform::Rect keys = views_.keyArea();
  const Point from{keys.minX() + keys.size.width / 2 - kSwipeTravel / 2, keys.minY() + keys.size.height / 2};
  drag(from, {from.x + kSwipeTravel, from.y}, kSwipeSeconds, 5);
}

void PhoneKeyboard::returnKey() {
  if (auto key = views_.control(Kind::ReturnKey)) {
    touchView(*key);
  } else {
    platform::systemLog("orvala-sim: the keyboard shows no return key");
  }
}

void PhoneKeyboard::deleteWord() {
  const platform::Rect keys = views_.keyArea();
  // Without a key area there is nothing to swipe over, so no touch is sent.
  if (keys.size.width <= 0) return;
  // The mirror image of the swipe for a space: over keys from x 0 to 320 it runs from 200 back to
  // 120.
  const Point from{keys.minX() + keys.size.width / 2 + kSwipeTravel / 2, keys.minY() + keys.size.height / 2};
  drag(from, {from.x - kSwipeTravel, from.y}, kSwipeSeconds, 5);
}

void PhoneKeyboard::deleteCharacter() {
  auto view = views_.keyboardView();
  if (view && view->deleteButton() && views_.isVisible(*view->deleteButton())) touchView(*view->deleteButton());
}

Status PhoneKeyboard::holdDelete(double seconds) {
  auto view = views_.keyboardView();
  if (!view || !view->deleteButton() || !views_.isVisible(*view->deleteButton())) {
    return Status::failure("the keyboard shows no delete key");
  }
  // The repeated deletion is driven by timers, which do not fire while pass() leaves the loop
  // standing.
  if (!awaitsAnswers_) return Status::failure(":hold-del needs the keyboard's timers (after :wait)");
  touchView(*view->deleteButton(), seconds);
  return Status::ok();
}

bool PhoneKeyboard::pickCandidate(int index) {
  auto bar = views_.candidateBar();
  if (!bar || !bar->candidates() || index < 0) return false;
  const bool hasLiteral = bar->candidates()->originalEntry.has_value();
  // The bar's items are counted from its first visible entry, while `index` reserves 0 for the
  // literal reading. With a literal, index 2 is item 2; without one it is item 1, and index 0
  // becomes -1, which stands for no entry.
  const int item = hasLiteral ? index : index - 1;
  const auto point = views_.barItem(item);
  if (!point) return false;
  touch(*point);
  return true;
}

Status PhoneKeyboard::pressControl(ControlKey key) {
  // A board that has just come up (the emoji board) has its keys placed by the next layout pass.
  host_->window()->layoutIfNeeded();
  std::shared_ptr<platform::View> target;
  switch (key) {
    case ControlKey::Shift:
      if (auto view = views_.keyboardView()) target = view->shiftyTogglerButton();
      // A shift key that exists but is hidden counts as missing, so the call fails below instead
      // of touching whatever lies at its place.
      if (target && !views_.isVisible(*target)) target.reset();
      break;
    case ControlKey::Numbers:
      if (views_.emojiBoard()) {
        return Status::failure(
            "the emoji board shows no \"123\" key: it offers its emoji, the categories under them and "
            "\"ABC\" (:emoji), which goes back to the letters and their \"123\"");
      }
      target = either(views_.control(Kind::ModeToggle), views_.control(Kind::ModeToggleNoDrag));
      break;
    case ControlKey::Emoji:
      // One command works both ways: it opens the emoji board, or leaves it through its "ABC" key.
      target = views_.emojiBoard() ? views_.buttonTitled("ABC") : views_.control(Kind::Emoji);
      break;
    case ControlKey::Globe:
      // On the system's next keyboard its own globe key brings Orvala back.
      target = host_->isShowingSystemKeyboard() ? host_->systemKeyboardGlobeKey() : views_.control(Kind::NextKeyboard);
      break;
  }
  if (!target) return Status::failure("the keyboard shows no key for " + std::string(commandName(key)) + " now");
  touchView(*target);
  // The new page or board comes in with an animation, its keys where the screen shows them.
  pass(kAnimationSeconds);
  awaitAnswers();
  host_->window()->layoutIfNeeded();
  // The touch has already written a picture at its own end; this one shows the page after the
  // animation.
  writeFrame();
  return Status::ok();
}

Status PhoneKeyboard::switchMode() {
  showLetters();
  if (!awaitsAnswers_) return Status::failure(":mode needs the keyboard's animations (after :wait)");
  const platform::Rect keys = views_.keyArea();
  if (keys.size.width <= 0) return Status::failure("the keyboard shows no letters");
  // Remembered so that the end can tell whether the pan worked, as the gesture itself reports
  // nothing.
  const orvala::KeyboardMode before = mode();
  const bool down = before == orvala::KeyboardMode::Mode2d;
  // From the upper keys downwards (2-D), or from the lower ones upwards (1-D).
  const Point from{keys.minX() + keys.size.width / 2,
                   down ? keys.minY() + keys.size.height * 0.25 : keys.minY() + keys.size.height * 0.75};
  // The start leaves room for the travel in either direction. With keys 200 high from y 400, the
  // pan goes from 450 down to 570 in 2-D, or from 550 up to 430 in 1-D.
  drag(from, {from.x, from.y + (down ? kModePanTravel : -kModePanTravel)}, kModePanSeconds, 10);
  // The keyboard animates into the new layout and loads the engine's layout for it.
  pass(kAnimationSeconds);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLoadTimeout);
  for (;;) {
    platform::RunLoop::main().drain();
    auto view = views_.keyboardView();
    // Reaching the deadline ends the wait without a failure; the result depends on the mode alone.
    if (!view || !view->isWaitingForCaches() || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  awaitAnswers();
  writeFrame();
  if (mode() == before) return Status::failure("the pan did not switch the letter layout");
  return Status::ok();
}

void PhoneKeyboard::typeFromComputer(const std::string& text) {
  // Walked by grapheme rather than by byte, so a letter and its combining accent are typed as one
  // character.
  for (const std::string_view grapheme : platform::graphemes(text)) {
    const std::string character(grapheme);
    if (character == " ") {
      space();
      continue;
    }
    if (character == "\n" || character == "\r") {
      returnKey();
      continue;
    }
    const std::string lower = platform::lowercased(character);
    showLetters();
    auto key = views_.keyTyping(lower);
    // The order of preference is the letter's own key, then a balloon, then the search through the
    // pages. A balloon choice that fails falls through to typeExactly(), so the character gets
    // another try.
    if (!key && views_.keyOfferingInBalloon(lower) && chooseFromBalloon(character, lower != character)) continue;
    if (!key) {
      typeExactly(character);
      continue;
    }
    // For "A" the lookup finds the key of "a", and shift is pressed first unless the keyboard is
    // shifted already, as it may be at the start of a sentence.
    if (lower != character && !shifted()) pressControl(ControlKey::Shift);
    touchView(*key);
  }
}

// ---- What the screen shows ----

CandidateBar PhoneKeyboard::bar() const {
  CandidateBar shown;
  auto bar = views_.candidateBar();
  // A missing bar and a bar without a list both give an empty result, with no literal and no
  // candidates.
  if (!bar || !bar->candidates()) return shown;
  const orvala::Candidates& list = *bar->candidates();
  if (list.originalEntry) shown.literal = list.originalEntry->text;
  for (const orvala::Candidate& candidate : list.getCandidates()) shown.candidates.push_back(candidate.text);
  return shown;
}

orvala::KeyboardMode PhoneKeyboard::mode() const {
  auto controller = views_.controller();
  // Falls back on the requested mode while there is no controller, for instance after the plugin
  // is unloaded.
  return controller ? controller->keyboardMode() : options_.mode;
}

std::string PhoneKeyboard::shownKeyboard() const {
  // The system keyboard and the emoji board are tested before the page, because the page describes
  // the keyboard's letters, numbers and symbols and cannot tell that something else is showing.
  if (host_->isShowingSystemKeyboard()) return "the system's next keyboard";
  if (views_.emojiBoard()) return "emoji board";
  switch (page().value_or(orvala::KeyboardDisplayCharacterSet::Letters)) {
    case orvala::KeyboardDisplayCharacterSet::Numbers:
      return "numbers";
    case orvala::KeyboardDisplayCharacterSet::Specials:
      return "symbols";
    case orvala::KeyboardDisplayCharacterSet::Letters:
      break;
  }
  return mode() == orvala::KeyboardMode::Mode2d ? "2-D letters" : "1-D letters";
}

bool PhoneKeyboard::drawScreen(const std::filesystem::path& file) {
  platform::Window& window = *host_->window();
  app_->fieldView()->setNeedsDisplay();
  return platform::renderToPNG(window, file, kPictureScale);
}

void PhoneKeyboard::writeFrame() {
  if (options_.framesFolder.empty()) return;
  // Taking an error code keeps a folder that cannot be created from throwing in the middle of a
  // step.
  std::error_code ec;
  std::filesystem::create_directories(options_.framesFolder, ec);
  char name[32];
  // Padding to four digits keeps the files in order when sorted by name: 7 gives frame-0007.png,
  // ahead of frame-0012.png.
  std::snprintf(name, sizeof name, "frame-%04d.png", frame_++);
  // Where the finger last touched, as a faint spot over everything.
  std::shared_ptr<platform::View> mark;
  if (lastTouch_) {
    constexpr platform::Float kSize = 22;
    // A view 22 wide with a corner radius of 11 is a circle. For a touch at (100, 200) its frame
    // starts at (89, 189).
    mark = std::make_shared<platform::View>(
        platform::Rect(lastTouch_->x - kSize / 2, lastTouch_->y - kSize / 2, kSize, kSize));
    mark->setBackgroundColor(platform::Color::fromRGBA(0.9, 0.1, 0.1, 0.35));
    mark->layer()->setCornerRadius(kSize / 2);
    mark->setUserInteractionEnabled(false);
    host_->window()->addSubview(mark);
  }
  drawScreen(options_.framesFolder / name);
  // The spot is in the window just for this picture, so later touches and screens do not meet it.
  if (mark) mark->removeFromSuperview();
}

void PhoneKeyboard::finish() {
  // Makes the call from the destructor harmless after an explicit one.
  if (finished_) return;
  finished_ = true;
  auto controller = views_.controller();
  // The engine is held here past the unloading, because its last work is queued after the keyboard
  // has gone. The local reference to the controller is dropped first, so that it does not keep the
  // controller alive while the host unloads it.
  std::shared_ptr<wordloom::CDisambiguator> engine =
      controller ? std::dynamic_pointer_cast<wordloom::CDisambiguator>(controller->disambiguator()) : nullptr;
  controller.reset();
  // The keyboard goes as the host hides it: the text engine reviews what it learned.
  host_->unloadPlugin();
  if (engine) {
    // Flushed after the unloading, so that the words reviewed there are included, and then waited
    // for, since the flush may still be running on the engine's queue.
    engine->doFlush();
    engine->queue().waitUntilAllOperationsAreFinished();
  }
  platform::RunLoop::main().drain();
  // The usage session ends on its own queue; it must be done before the process's objects go.
  orvala::ANALYTICS_QUEUE()->waitUntilIdle();
  // Drained once more for whatever the analytics queue posted to the main queue while it was
  // finishing.
  platform::RunLoop::main().drain();
}

}  // namespace orvalasim
