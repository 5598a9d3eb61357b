#pragma once
// What the letter keyboard's controller asks of the keyboard view controller it embeds: the
// keyboard view controller (KeyboardView/) derives from this class, and the storyboard "Orvala"
// yields it as its initial view controller.
//
// The controller that owns it attaches itself once (as keyboard manager and host manager), sets
// the input receiver (held weakly: the text engine is let go, and handed to the emoji board, on
// its own schedule) and the text manipulator (shared with the text engine), then tells it of new
// keyboards, waits for the engine and languages. It observes the shift machine and receives the
// candidate list. Main thread only.

#include <memory>
#include <string>

#include "OrvalaKeyboard/TextEngine/Candidates.h"
#include "OrvalaKeyboard/TextEngine/ShiftMachine.h"
#include "OrvalaKeyboard/TextEngine/ShiftState.h"
#include "Platform/ui/controllers/ViewController.h"

namespace orvala {

class InteractiveTransitionCoordinator;
class KeyboardHostManager;
class OrvalaInputReceiver;
class OrvalaKeyboard;
class TextManipulator;

class KeyboardViewControllerInterface : public platform::ViewController,
                                        public ShiftStateChangedObserver,
                                        public CandidatesChangedReceiver {
 public:
  // The keyboard controller that owns this view controller, as keyboard manager and host manager.
  // The lifetime rule: the owner attaches before the view loads and detaches before it goes (in
  // its destructor), so the two references are live from attach to detach. Detached, the handlers
  // that need them drop their work and log it.
  virtual void attachKeyboard(OrvalaKeyboard& keyboardManager, KeyboardHostManager& keyboardHostManager) = 0;
  virtual void detachKeyboard() = 0;
  virtual void setInputReceiver(std::weak_ptr<OrvalaInputReceiver> inputReceiver) = 0;
  virtual void setTextManipulator(std::shared_ptr<TextManipulator> textManipulator) = 0;
  // The controller sets it absent when the keyboard goes away.
  virtual void setInteractiveTransitionCoordinator(std::shared_ptr<InteractiveTransitionCoordinator> coordinator) = 0;

  // Applies the current theme to the plain auxiliary buttons: with false only the first time in
  // the process, with true always.
  virtual void configureAppearanceProxy(bool force) = 0;
  // Lays the bottom row out again for the host field's keyboard type.
  virtual void layoutBottomButtons() = 0;
  // Applies the keyboard manager's current keyboard and layout values.
  virtual void updateKeyboard(bool forceFullUpdate) = 0;
  // The engine is loading: activity animation (after 2.5 s when after a mode change) and, after
  // 1.5 s, the indefinite notice "Initializing…".
  virtual void waitForCacheLoading(bool afterModeChange) = 0;
  // The engine has loaded: ends what waitForCacheLoading started.
  virtual void cacheLoadCompleted() = 0;
  // Shows the language's display name as a notice for 4 seconds.
  virtual void keyboardManagerLanguageChanged(const std::string& languageIdentifier) = 0;
  // Refreshes the key that switches character sets for the current set and shift state.
  virtual void setShiftyTogglerTitleForCurrentMode(ShiftState shiftState) = 0;
  // Shows a timed notice on the space bar (a language that failed to load, say).
  virtual void showNotification(const std::string& text, double duration) = 0;
};

}  // namespace orvala
