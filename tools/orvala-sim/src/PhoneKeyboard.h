#pragma once
// The phone: the system's keyboard host loads the built keyboard plug-in into this process, the
// app's notes screen fills the host's window with its field focused, and the keyboard shows
// under it. Everything the person does reaches the keyboard as touches sent through the window
// onto the keyboard's views:
//   a letter           touch down and up at the typist's point, which the typist draws around
//                      the key in the unit square of the letter layout and the key view's own
//                      denormaliser puts on the screen: around the key's on-screen centre
//   another character  the key that shows it, on the letters page or else on the numbers pages
//                      ("123", then the shift key for the second page), and back to the letters;
//                      a letter without a key of its own (é): a long press on the key whose
//                      balloon offers it, the finger slid onto it in the balloon
//   space, return      taps on their keys; without a space bar (1-D without one) the swipe to
//                      the right over the keys
//   delete             a tap on the delete key, or the key held (it repeats); a word: the
//                      swipe to the left over the keys
//   a candidate        a tap on its cell of the bar (the bar scrolled to it first)
//   1-D / 2-D          the pan over the keyboard: down from 2-D, up from 1-D
//   control keys       taps on the shift, "123" / "ABC", emoji and next-keyboard keys
//
// Time: a virtual clock, so a run is the same every time. A finger rests kTouchSeconds on the
// glass, and the next touch begins kTapInterval after the previous one began (a person taps
// about that often). After each touch the keyboard's answers (the engine's search, the bar) are
// awaited in real time without moving the clock, up to kAnswerTimeout; with answers held they
// are not awaited and the loop does not run between touches. In a window (realTime) the clock
// is the real one and the person at the computer sets the pace: no wait between the touches.
//
// Pictures: drawScreen writes the screen (app and keyboard); with a frames folder, a picture
// follows every step, with a mark where the finger last touched. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "OrvalaKeyboard/Languages/KeyboardMode.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Error.h"
#include "Platform/keyboardhost/KeyboardHost.h"
#include "tools/orvala-sim/src/PhoneViews.h"
#include "tools/orvala-sim/src/SimKeyboard.h"
#include "tools/orvala-sim/src/SimulatedApp.h"

namespace orvalasim {

struct PhoneOptions {
  std::filesystem::path plugin;  // the keyboard plug-in
  std::string language = "en";
  orvala::KeyboardMode mode = orvala::KeyboardMode::Mode2d;
  // A built-in theme's name; none: the one the settings name.
  std::optional<std::string> theme;
  // A PNG of the screen after each step goes here when set.
  std::filesystem::path framesFolder;
  // The real clock (a person at a window) instead of the virtual one.
  bool realTime = false;
};

class PhoneKeyboard : public SimKeyboard {
 public:
  static constexpr const char* kPrincipalClass = "OrvalaViewController";
  static constexpr double kTapInterval = 0.15;
  static constexpr double kTouchSeconds = 0.06;
  // Real seconds the phone waits for the keyboard's answer to a touch, and for the engine to load.
  static constexpr double kAnswerTimeout = 5.0;
  static constexpr double kLoadTimeout = 120.0;
  static constexpr platform::Float kPictureScale = 2;

  // Lays out the settings the keyboard starts with (language, mode, theme), loads the plug-in,
  // shows the app and waits for the keyboard's engine. Errors: a language or theme that is not
  // installed, a plug-in that cannot be loaded, a keyboard that does not come up or whose engine
  // does not load.
  static platform::Result<std::unique_ptr<PhoneKeyboard>> start(std::shared_ptr<SimulatedApp> app,
                                                                const PhoneOptions& options);
  ~PhoneKeyboard() override;

  // --- SimKeyboard ---
  void tap(const KeyTap& tap) override;
  platform::Status chooseFromBalloon(const std::string& character, bool upperCase) override;
  void space() override;
  void returnKey() override;
  void deleteWord() override;
  void deleteCharacter() override;
  platform::Status holdDelete(double seconds) override;
  bool pickCandidate(int index) override;
  platform::Status pressControl(ControlKey key) override;
  platform::Status switchMode() override;
  void setAwaitsAnswers(bool awaits) override;
  bool awaitsAnswers() const override { return awaitsAnswers_; }
  std::vector<std::string> takeUntypeable() override { return std::exchange(untypeable_, {}); }
  CandidateBar bar() const override;
  const platform::HostTextField& textField() const override { return app_->textField(); }
  orvala::KeyboardMode mode() const override;
  void finish() override;

  // Called about every frame while the phone lets time pass in real time (a finger held, an
  // animation awaited), so that a window keeps showing the screen meanwhile.
  void setRedraw(std::function<void()> redraw) { redraw_ = std::move(redraw); }

  // Text typed on the computer's keyboard: each letter a tap at the centre of its key (with the
  // shift key first for a capital), a space the space bar, a new line the return key, other
  // characters from the page that shows them.
  void typeFromComputer(const std::string& text);

  // "2-D letters", "1-D letters", "numbers", "symbols", "emoji board" or "the system's next
  // keyboard" (after the next-keyboard key, until its globe key or a tap in the field).
  std::string shownKeyboard() const;
  // Draws the screen as it is now; false (logged) when the file cannot be written.
  bool drawScreen(const std::filesystem::path& file);
  // The frames written so far.
  int framesWritten() const { return frame_; }
  const PhoneViews& views() const { return views_; }
  platform::KeyboardHost& host() { return *host_; }

  // Use start().
  PhoneKeyboard(std::shared_ptr<SimulatedApp> app, PhoneOptions options);

 private:
  // Touches, each a step: the finger down at `point`, held `seconds`, lifted.
  void touch(platform::Point point, double seconds = kTouchSeconds);
  void touchView(const platform::View& view, double seconds = kTouchSeconds);
  // The finger down at `from`, moved to `to` in `moves` moves over `seconds`, lifted there.
  void drag(platform::Point from, platform::Point to, double seconds, int moves);
  // The finger already down at `from` moved in a straight line to `to`, in `moves` even steps
  // over `seconds`; it stays down.
  void slide(platform::Point from, platform::Point to, double seconds, int moves);
  // Lets `seconds` pass (the loop runs, unless answers are held).
  void pass(double seconds);
  // Ends a step that began at `began`: the answers awaited, time up to the next tap, the frame.
  void endStep(double began);
  // Runs the loop in real time, without moving the clock, until the keyboard has answered.
  void awaitAnswers();
  bool answered() const;
  // Runs the loop on the clock for up to `seconds` until `condition` holds.
  bool passUntil(const std::function<bool()>& condition, double seconds);
  // Types a character no letter key types, from the page that shows it.
  void typeExactly(const std::string& character);
  // Back to the letters page (from the numbers pages or the emoji board).
  void showLetters();
  // Shift pressed unless the keyboard is shifted already.
  void shiftForUpperCase();
  // Shift pressed when the caps are locked, before a small letter: a word of capitals typed with
  // shift before each letter can lock them (two shift taps in quick succession), and a person
  // who sees it releases them.
  void releaseCapsLock();
  std::optional<orvala::KeyboardDisplayCharacterSet> page() const;
  bool shifted() const;
  void writeFrame();

  std::shared_ptr<SimulatedApp> app_;
  PhoneOptions options_;
  std::shared_ptr<platform::VirtualClock> clock_;
  std::unique_ptr<platform::ScopedClock> scopedClock_;
  std::unique_ptr<platform::KeyboardHost> host_;
  PhoneViews views_;
  bool awaitsAnswers_ = true;
  bool finished_ = false;
  std::optional<platform::Point> lastTouch_;
  int frame_ = 0;
  std::function<void()> redraw_;
  std::vector<std::string> untypeable_;
};

}  // namespace orvalasim
