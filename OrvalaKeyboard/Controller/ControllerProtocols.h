#pragma once
// What the letter keyboard's controller (OrvalaController) offers the keyboard view:
//
//   KeyboardLayoutDataSource  the keyboard on screen and its layout values, for the key view;
//   OrvalaKeyboard            the keyboard manager: languages, modes, character sets, one-handed
//                             use and the emoji board, as the keys and control buttons ask;
//   KeyboardHostManager       the keyboard's height through the host's constraint, and the
//                             container view.
//
// Users hold the adopter weakly. Everything runs on the main thread, except that the key view
// reads `keyboardLayoutValues` and `keyboardForNextModeChange` from a background queue as well;
// an adopter answers those two consistently from any thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/Languages/KeyboardLayoutModel.h"
#include "OrvalaKeyboard/Languages/KeyboardMode.h"
#include "OrvalaKeyboard/TextEngine/ShiftState.h"
#include "Platform/keyboardhost/TextInputTraits.h"
#include "Platform/ui/layout/Geometry.h"

namespace platform {
class View;
}

namespace orvala {

class KeyboardLayoutMap;

class KeyboardLayoutDataSource {
 public:
  virtual ~KeyboardLayoutDataSource() = default;
  // The keyboard on screen; null until a language is set up.
  virtual std::shared_ptr<KeyboardLayoutModel> keyboard() const = 0;
  virtual LayoutValueCollection keyboardLayoutValues() const = 0;
  // The letters of the other mode in the current language.
  virtual std::shared_ptr<KeyboardLayoutModel> keyboardForNextModeChange() = 0;
  // The key view's new key map: the text engine's aspect ratio follows its size.
  virtual void keyboardUpdatedLayout(const KeyboardLayoutMap& layoutMap) = 0;
};

class OrvalaKeyboard : public KeyboardLayoutDataSource {
 public:
  // The platform switches to the user's next keyboard.
  virtual void advanceToNextInputMode() = 0;
  // The host field's keyboard type as last taken from its traits.
  virtual platform::KeyboardType keyboardType() const = 0;
  // The enabled languages in their cycling order.
  virtual std::vector<std::string> enabledLanguageIdentifiers() const = 0;
  // The text engine's shift state; normal without one.
  virtual ShiftState currentShiftState() const = 0;
  virtual KeyboardDisplayCharacterSet currentKeyboardDisplayCharacterSet() const = 0;
  virtual KeyboardMode keyboardMode() const = 0;
  // Rebuilds the layout values for the current width and has the keyboard view update.
  virtual void keyboardNeedsRefresh() = 0;
  virtual bool oneHandedMode() const = 0;
  // Rebuilds the keyboard and stores the choice.
  virtual void setOneHandedMode(bool on) = 0;
  virtual void advanceToNextLanguage() = 0;
  virtual void advanceToLanguage(const std::string& identifier) = 0;
  // The other letter mode; keyboardMode and keyboardLayoutValues describe it once this returns.
  virtual void toggleKeyboardMode() = 0;
  virtual void advanceToNextPrimaryKeyboardCharacterSet() = 0;
  virtual void advanceToNextSecondaryKeyboardCharacterSet() = 0;
  // Presents the emoji board in place of the letter keyboard.
  virtual void showEmojiKeyboard() = 0;
};

class KeyboardHostManager {
 public:
  virtual ~KeyboardHostManager() = default;
  // Writes the height when it differs from the current one; the duration is not used.
  virtual void resizeHeight(platform::Float height, std::optional<double> animationDuration = std::nullopt) = 0;
  // The constant of the host's height constraint; a write during a transition waits for the
  // next display tick.
  virtual platform::Float inputViewHeight() const = 0;
  virtual void setInputViewHeight(platform::Float height) = 0;
  // True runs a display link (every 4th frame) that applies the pending height; false stops it.
  virtual bool transitionInProgress() const = 0;
  virtual void setTransitionInProgress(bool inProgress) = 0;
  // The view that holds the whole keyboard.
  virtual std::shared_ptr<platform::View> containerView() const = 0;
};

}  // namespace orvala
