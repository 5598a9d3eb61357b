// What the keyboard view controller does with the overlay's touch events, the buttons' actions,
// the shift key's gestures, the candidate bar's events and the keyboard controller's updates.
#include "OrvalaKeyboard/Analytics/MixpanelSession.h"
#include "OrvalaKeyboard/Foundation/StringClassification.h"
#include "OrvalaKeyboard/Geometry/FindNearestActiveGlyphView.h"
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardViewController.h"
#include "OrvalaKeyboard/Keys/KeyboardKeyButton.h"
#include "OrvalaKeyboard/Keys/SoundManager.h"
#include "OrvalaKeyboard/Languages/LanguageNames.h"
#include "OrvalaKeyboard/Menus/MenuView.h"
#include "OrvalaKeyboard/Menus/NotificationButton.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Log.h"

namespace orvala {

using platform::ControlStateNormal;

namespace {

constexpr double kLanguageNoticeDuration = 4;

// Builds one log line from the two parts, for instance "keyboard view: a tap dropped: the input
// receiver is gone". The first part names the event that was lost, so callers pass a noun phrase
// that reads well before "dropped".
void logDropped(std::string_view what, std::string_view gone) {
  platform::systemLog("keyboard view: " + std::string(what) + " dropped: " + std::string(gone) + " is gone");
}

// Cuts by grapheme cluster rather than by byte, so a letter with its combining marks, or an emoji
// made of several code points, stays whole. Empty text gives an empty string, which handleTapEvent
// uses as its sign that there is nothing to send.
std::string firstCharacter(const std::string& text) {
  const auto clusters = platform::graphemes(text);
  return clusters.empty() ? std::string() : std::string(clusters.front());
}

}  // namespace

// ---- What a handler needs ----

OrvalaKeyboard* KeyboardViewController::keyboardManagerFor(std::string_view what) const {
  // The null case is logged here, so a caller only tests the result and returns. Handlers that can
  // carry on without a manager, such as spacebarAction, read keyboardManager_ directly and leave
  // no log line.
  auto* manager = keyboardManager_;
  if (!manager) logDropped(what, "the keyboard manager");
  return manager;
}

KeyboardHostManager* KeyboardViewController::keyboardHostManagerFor(std::string_view what) const {
  auto* host = keyboardHostManager_;
  if (!host) logDropped(what, "the keyboard host manager");
  return host;
}

std::shared_ptr<OrvalaInputReceiver> KeyboardViewController::inputReceiverFor(std::string_view what) const {
  // Locking turns the weak reference into a shared one, so the receiver can't be destroyed while
  // the caller is still using the returned pointer. Callers lock again for each event and don't
  // keep the result.
  auto receiver = inputReceiver_.lock();
  if (!receiver) logDropped(what, "the input receiver");
  return receiver;
}

// For callbacks that are stored and run later: they capture a weak reference and come here first.
// A null result means the controller was destroyed in the meantime, and the callback must then
// touch nothing of it.
std::shared_ptr<KeyboardViewController> KeyboardViewController::lockOrLog(
    const std::weak_ptr<KeyboardViewController>& weak, std::string_view what) {
  auto self = weak.lock();
  if (!self) logDropped(what, "the keyboard view controller");
  return self;
}

// ---- Actions ----

void KeyboardViewController::handleKeyboardAction(const KeyboardAction& action) {
  using Kind = KeyboardAction::Kind;
  switch (action.kind()) {
    // These three kinds are accepted and do nothing here; listing them keeps them apart from a
    // kind that was forgotten, since the switch has no default.
    case Kind::Tap:
    case Kind::DeleteCharacter:
    case Kind::DeleteWord:
      break;
    // Both drags share one handler, which looks at the kind again when the gesture begins to
    // decide what to switch and how to undo it.
    case Kind::ShiftDrag:
    case Kind::ModeDrag:
      handleDragFromModifierAction(action);
      break;
    case Kind::EnterText:
      if (auto receiver = inputReceiverFor("a text entry")) receiver->insertText(action.text());
      break;
    case Kind::ChangeLanguage:
      if (auto manager = keyboardManagerFor("a language change"))
        manager->advanceToLanguage(action.languageIdentifier());
      break;
    case Kind::Space:
      spacebarAction();
      break;
    case Kind::Return:
      if (auto receiver = inputReceiverFor("the return key")) receiver->enter();
      break;
    case Kind::TogglePrimaryDisplay:
      togglePrimaryKeyboardDisplayCharacterSet();
      break;
    case Kind::NextLanguage:
      if (auto manager = keyboardManagerFor("the next-language key")) manager->advanceToNextLanguage();
      break;
    case Kind::NextKeyboard:
      nextKeyboardAction();
      break;
    case Kind::EmojiMode:
      if (auto manager = keyboardManagerFor("the emoji key")) manager->showEmojiKeyboard();
      break;
    case Kind::OneHandedMode:
      oneHandedModeAction();
      break;
    case Kind::OneHandedSideToggle:
      toggleOneHandedHand();
      break;
  }
}

// With no other keyboard to go to, the key steps through the languages instead; otherwise it hands
// over to the next input mode.
void KeyboardViewController::nextKeyboardAction() {
  auto manager = keyboardManagerFor("the next-keyboard key");
  if (!manager) return;
  if (isOnlyKeyboard()) {
    manager->advanceToNextLanguage();
  } else {
    manager->advanceToNextInputMode();
  }
}

void KeyboardViewController::spacebarAction() {
  auto manager = keyboardManager_;
  // Off the letters page, a space that follows anything but a letter or whitespace also advances
  // the primary character set. After "5" the page changes; after "a" or another space it stays.
  // The character is read before the space is sent further down, so the choice rests on the text
  // as it stood before this key press.
  if (manager && manager->currentKeyboardDisplayCharacterSet() != KeyboardDisplayCharacterSet::Letters &&
      textManipulator_) {
    const auto before = textManipulator_->getCharacterBefore();
    if (before && !isLetter(*before) && !isWhitespace(*before)) togglePrimaryKeyboardDisplayCharacterSet();
  }
  // Sent whatever the test above decided: a missing manager or text manipulator costs the page
  // change, not the space.
  if (auto receiver = inputReceiverFor("the space bar")) receiver->space();
}

void KeyboardViewController::togglePrimaryKeyboardDisplayCharacterSet() {
  if (auto manager = keyboardManagerFor("a character set change")) manager->advanceToNextPrimaryKeyboardCharacterSet();
}

void KeyboardViewController::toggleSecondaryKeyboardDisplayCharacterSet() {
  if (auto manager = keyboardManagerFor("a second character set change")) {
    manager->advanceToNextSecondaryKeyboardCharacterSet();
  }
}

void KeyboardViewController::oneHandedModeAction() {
  if (auto manager = keyboardManagerFor("the one-handed key")) manager->setOneHandedMode(!manager->oneHandedMode());
}

void KeyboardViewController::toggleOneHandedHand() {
  OrvalaExtensionSettingsManager settings;
  // The setting is stored before the refresh at the end is requested, because
  // layoutShiftAndDeleteKeys2D reads the hand from the settings again when it places the candidate
  // row. The image name below is likewise chosen from the stored value, so it shows the new hand.
  settings.setIsRightHanded(!settings.isRightHanded());
  const char* name = settings.isRightHanded() ? "onehanded-right" : "onehanded-left";
  auto image = platform::Image::named(name);
  oneHandedModeButton()->setImage(
      image ? std::optional(image->withRenderingMode(platform::ImageRenderingMode::AlwaysTemplate)) : std::nullopt,
      ControlStateNormal);
  if (auto manager = keyboardManagerFor("the refresh after a change of hand")) manager->keyboardNeedsRefresh();
}

void KeyboardViewController::handleShiftSingleTap() {
  auto manager = keyboardManager_;
  // On pages where the secondary key is a toggle, the shift key switches the secondary character
  // set; elsewhere the tap goes to the input receiver as a shift. Without a manager the page is
  // unknown and the tap counts as a shift.
  if (manager && secondaryKeyIsToggle(manager->currentKeyboardDisplayCharacterSet())) {
    toggleSecondaryKeyboardDisplayCharacterSet();
  } else if (auto receiver = inputReceiverFor("a shift tap")) {
    receiver->shift();
  }
}

void KeyboardViewController::handleShiftDoubleTap() {
  if (auto receiver = inputReceiverFor("a shift double tap")) receiver->capsLock();
}

// ---- A drag from the shift or mode key onto a key ----

void KeyboardViewController::handleDragFromModifierAction(const KeyboardAction& action) {
  // Called for each state of one drag. The finger is followed first, which settles
  // activeGlyphView_, and only then does the switch on the state run; Ended therefore decides by
  // where the finger is now and not by where it was on the previous call.
  const auto& recognizer = action.gestureRecognizer();
  if (!recognizer || !keyboardTouchView_ || !flexibleKeyboardView_) return;
  auto manager = keyboardManagerFor("a drag from a modifier key");
  if (!manager) return;
  using platform::GestureRecognizerState;
  const platform::Point location = recognizer->locationInView(keyboardTouchView_.get());
  const auto nearestKey = [&] {
    // The views are asked for on each call, not once per gesture, because Began may change the
    // page and with it the keys that can be hit.
    return findNearestActiveGlyphView(location, flexibleKeyboardView_->viewsForHitTesting(), true);
  };
  // Follow the finger: back on the modifier key, or over the keys.
  if (platform::View* modifier = recognizer->view()) {
    // Back on the modifier key, the highlighted key is released and forgotten. Ended types only
    // while activeGlyphView_ is set, so a drag that goes out and returns to its own key enters no
    // character.
    if (modifier->pointInside(recognizer->locationInView(modifier))) {
      if (activeGlyphView_) {
        keyboardTouchView_->handleControl(activeGlyphView_.get(), platform::ControlEventTouchUpInside);
        activeGlyphView_ = nullptr;
      }
    } else if (keyboardTouchView_->containsPoint(location)) {
      activeGlyphView_ = nearestKey();
      // The previous key's balloon is taken down before the new key gets its drag-enter event, so
      // that a balloon shown in answer to that event isn't the one removed.
      if (const auto& balloon = keyboardTouchView_->popupView()) balloon->removeFromSuperview();
      keyboardTouchView_->handleControl(activeGlyphView_.get(), platform::ControlEventTouchDragEnter);
    }
  }
  // The completion handlers below are stored in a member of this controller. Capturing a shared
  // pointer in them would make the controller own itself and never be freed, hence the weak one.
  std::weak_ptr<KeyboardViewController> weak = weakSelf();
  switch (recognizer->state()) {
    case GestureRecognizerState::Began:
      // Began applies the modifier at once and stores the step that takes it back. There are three
      // cases: the mode key switches the primary set, the shift key on a toggle page switches the
      // secondary set, and the shift key elsewhere sends a shift. The stored handler repeats the
      // same step when the drag ends or is cancelled.
      if (action.kind() == KeyboardAction::Kind::ModeDrag) {
        togglePrimaryKeyboardDisplayCharacterSet();
        modifierGestureCompletionHandler_ = [weak] {
          if (auto self = lockOrLog(weak, "the end of a drag from the mode key")) {
            self->togglePrimaryKeyboardDisplayCharacterSet();
          }
        };
      } else if (secondaryKeyIsToggle(manager->currentKeyboardDisplayCharacterSet())) {
        toggleSecondaryKeyboardDisplayCharacterSet();
        modifierGestureCompletionHandler_ = [weak] {
          if (auto self = lockOrLog(weak, "the end of a drag from the shift key")) {
            self->toggleSecondaryKeyboardDisplayCharacterSet();
          }
        };
      } else {
        if (auto receiver = inputReceiverFor("a drag from the shift key")) receiver->shift();
        // Read right after the shift and captured by value, to be compared at the end of the drag.
        // If a typed letter has used up the shift, the state then differs from this one and the
        // handler returns; another shift() at that point would be a new press rather than an undo.
        const ShiftState reached = manager->currentShiftState();
        // Undone only when nothing (a letter using up a one-shot shift) changed it since.
        modifierGestureCompletionHandler_ = [weak, reached] {
          auto self = lockOrLog(weak, "the end of a drag from the shift key");
          if (!self) return;
          auto manager = self->keyboardManagerFor("the end of a drag from the shift key");
          if (!manager || manager->currentShiftState() != reached) return;
          if (auto receiver = self->inputReceiverFor("the end of a drag from the shift key")) receiver->shift();
        };
      }
      break;
    case GestureRecognizerState::Changed:
      // Off the touch view the nearest key loses its highlight, but activeGlyphView_ stays set.
      // That is why Ended tests the point as well before it types.
      if (!keyboardTouchView_->containsPoint(location)) {
        keyboardTouchView_->handleControl(nearestKey().get(), platform::ControlEventTouchUpInside);
      }
      break;
    case GestureRecognizerState::Ended:
      // The tap has to come before the completion handler, which puts back the page or the shift:
      // handleTapEvent looks up the key and the character set as they are when it runs, so the
      // other order would type from the wrong page. The false turns off the apostrophe's own page
      // change, since the handler already switches back and the two together would toggle twice.
      if (activeGlyphView_ && keyboardTouchView_->pointInside(location)) handleTapEvent(location, false);
      keyboardTouchView_->handleControl(nearestKey().get(), platform::ControlEventTouchUpInside);
      if (modifierGestureCompletionHandler_) modifierGestureCompletionHandler_();
      break;
    // States other than the three above, cancellation among them, type nothing, and the key is
    // told that the touch ended outside it. The completion handler still runs, so an interrupted
    // drag doesn't leave the page or the shift switched.
    default:
      keyboardTouchView_->handleControl(nearestKey().get(), platform::ControlEventTouchUpOutside);
      if (modifierGestureCompletionHandler_) modifierGestureCompletionHandler_();
      break;
  }
}

// ---- Shift display ----

void KeyboardViewController::shiftStateChanged(const std::string& rawValue) {
  auto manager = keyboardManagerFor("a shift state change");
  // On a toggle page the key shows a page title and not a shift state, so a shift change there
  // must not redraw it or change the case of the keys.
  if (!manager || secondaryKeyIsToggle(manager->currentKeyboardDisplayCharacterSet())) return;
  // The state arrives as its raw string; one that matches no shift state is ignored and the
  // display stays as it was.
  const auto state = shiftStateFromRawValue(rawValue);
  if (!state) return;
  const bool upper = isUpper(*state);
  // The key view and the touch view get the same flag, so the keys and what the touch view draws
  // over them agree on the case.
  if (flexibleKeyboardView_) flexibleKeyboardView_->setShouldAppearUpperCase(upper);
  if (keyboardTouchView_) keyboardTouchView_->setShouldAppearUpperCase(upper);
  setShiftyTogglerTitleForCurrentMode(*state);
}

void KeyboardViewController::setShiftyTogglerTitleForCurrentMode(ShiftState shiftState) {
  auto manager = keyboardManager_;
  const KeyboardDisplayCharacterSet set =
      manager ? manager->currentKeyboardDisplayCharacterSet() : KeyboardDisplayCharacterSet::Letters;
  // The mode key is labelled with the page it leads to, not the one showing: "123" on the letters,
  // "ABC" elsewhere. Without a manager the page is taken to be the letters.
  controlManager_->setModeButtonTitle(set == KeyboardDisplayCharacterSet::Letters ? "123" : "ABC");
  if (secondaryKeyIsToggle(set)) {
    // One button serves as shift key and as page toggle, with either an image or a title. Each
    // branch clears the one it doesn't use; otherwise the old shift arrow would remain beside the
    // new title, or the other way round.
    shiftyTogglerButton_->setImage(std::nullopt, ControlStateNormal);
    shiftyTogglerButton_->setTitle(titleForSecondaryToggleKey(set), ControlStateNormal);
    return;
  }
  // The plain image stands unless a line below replaces it: capsLock gives "shiftLock", while
  // shift and autoShift share "shiftOn", so an automatic shift looks the same as a pressed one.
  const char* key = "shiftNormal";
  if (shiftState == ShiftState::capsLock) key = "shiftLock";
  if (shiftState == ShiftState::shift || shiftState == ShiftState::autoShift) key = "shiftOn";
  shiftyTogglerButton_->setTitle(std::nullopt, ControlStateNormal);
  shiftyTogglerButton_->setImage(ThemeManager::currentTheme()->imageForKey(key), ControlStateNormal);
}

// ---- Touches ----

void KeyboardViewController::handleKeyboardTouchEvent(const KeyboardTouchEventType& event) {
  using Kind = KeyboardTouchEventType::Kind;
  switch (event.kind) {
    case Kind::Tap:
      handleTapEvent(event.point, true);
      break;
    case Kind::Precise:
      handlePreciseEntry(event.text);
      break;
    // The swipe itself deletes nothing here; it starts the timer, which runs until SwipeCancel
    // cancels it.
    case Kind::SwipeLeft:
      swipeToDeleteTimer_->start();
      break;
    case Kind::SwipeRight: {
      if (auto receiver = inputReceiverFor("a swipe to the right")) receiver->space();
      SoundManager::sharedInstance().playAltSound();
      auto manager = keyboardManager_;
      // Unlike the space bar, the swipe leaves a numbers or symbols page whatever character came
      // before.
      if (manager && manager->currentKeyboardDisplayCharacterSet() != KeyboardDisplayCharacterSet::Letters) {
        togglePrimaryKeyboardDisplayCharacterSet();
      }
      break;
    }
    case Kind::SwipeCancel:
      swipeToDeleteTimer_->cancel();
      break;
    case Kind::NoEvent:
      platform::printLine("received noEvent");
      break;
  }
}

// Finds the key nearest the touch and sends its character. On the letters page the normalised
// position goes along with it; on other pages the character is sent alone, as a precise entry.
// shouldAutoSwitchApostrophe is true for a plain tap and false at the end of a modifier drag.
void KeyboardViewController::handleTapEvent(platform::Point point, bool shouldAutoSwitchApostrophe) {
  if (!flexibleKeyboardView_) return;
  auto manager = keyboardManagerFor("a tap");
  if (!manager) return;
  // Two forms of the same touch are in use: the normalised one goes to the input receiver, while
  // the search for the nearest key needs the point as it came in.
  const platform::Point normalized = flexibleKeyboardView_->normalize(point);
  if (auto session = mixpanelSession()) session->newEvent(EventType::TapPosition, "1", true, false);
  const auto nearest = findNearestActiveGlyphView(point, flexibleKeyboardView_->viewsForHitTesting(), false);
  // The cast gives null both when no view was found and when the view isn't a key button. Either
  // way the glyph stays empty and the tap ends a few lines down, after it has been counted for
  // analytics.
  const auto* key = dynamic_cast<const KeyboardKeyButton*>(nearest.get());
  const std::string glyph = key && key->keyItem() ? key->keyItem()->lowercase() : std::string();
  const std::string character = firstCharacter(glyph);
  // A tap that finds no key has no character to send.
  if (character.empty()) return;
  auto receiver = inputReceiverFor("a tap");
  if (manager->currentKeyboardDisplayCharacterSet() == KeyboardDisplayCharacterSet::Letters) {
    if (receiver) receiver->press(normalized.x, normalized.y, character);
    return;
  }
  if (receiver) receiver->preciseEntry(character);
  // Off the letters page here: an apostrophe typed from the numbers or symbols goes back.
  if (shouldAutoSwitchApostrophe && glyph == "'") togglePrimaryKeyboardDisplayCharacterSet();
}

void KeyboardViewController::handlePreciseEntry(const std::string& text) {
  // Only the first grapheme is sent: "abc" would enter "a". Callers that must not lose text check
  // the length beforehand, as extraTextEntryAction does.
  if (auto receiver = inputReceiverFor("a precise entry")) receiver->preciseEntry(firstCharacter(text));
}

void KeyboardViewController::extraTextEntryAction(const platform::Button& sender) {
  const auto title = sender.titleForState(ControlStateNormal);
  if (!title || title->empty()) return;
  // The title is also the text to type, so it must be exactly one character. A title such as
  // ".com" has four and is logged and refused; handlePreciseEntry would otherwise cut it to "."
  // without a word.
  if (platform::graphemes(*title).size() != 1) {
    platform::systemLog("a text-entry button's title \"" + *title + "\" is not one character; nothing typed");
    return;
  }
  handlePreciseEntry(*title);
}

void KeyboardViewController::handleKeyboardFadeEvent(bool fade) { setDarkeningFilter(fade); }

bool KeyboardViewController::in2DMode() const {
  auto manager = keyboardManager_;
  return manager && manager->keyboardMode() == KeyboardMode::Mode2d;
}

// ---- Candidates ----

void KeyboardViewController::updateCandidates(Candidates& candidates) {
  if (candidatesViewController_) candidatesViewController_->updateCandidates(candidates);
}

void KeyboardViewController::handleCandidateSelectedEvent(Candidates& candidates, const Candidate& candidate) {
  // The candidate is sent before the page changes, and a missing receiver doesn't prevent the
  // return from a numbers or symbols page.
  if (auto receiver = inputReceiverFor("a chosen candidate")) {
    receiver->candidates(candidates, candidate, isEmoji(candidate.text));
  }
  auto manager = keyboardManager_;
  if (manager && manager->currentKeyboardDisplayCharacterSet() != KeyboardDisplayCharacterSet::Letters) {
    togglePrimaryKeyboardDisplayCharacterSet();
  }
}

void KeyboardViewController::forgetCandidateEvent(const std::string& word) {
  if (auto receiver = inputReceiverFor("forgetting a word")) receiver->forgetCandidate(word);
}

// ---- Updates ----

void KeyboardViewController::keyboardManagerLanguageChanged(const std::string& languageIdentifier) {
  // A language without a display name is announced by its identifier, so the notice is never left
  // out for want of a name.
  const std::string name = display_name_for_short_name(languageIdentifier).value_or(languageIdentifier);
  showNotification(name, kLanguageNoticeDuration);
}

void KeyboardViewController::showNotification(const std::string& text, double duration) {
  if (auto display = controlManager_->notificationDisplay()) display->showNotification(text, duration);
}

void KeyboardViewController::updateKeyboard(bool forceFullUpdate) {
  // Until the view is loaded there are no subviews or constraints to update, so an early request
  // is dropped without a log line.
  if (!isViewLoaded()) return;
  auto manager = keyboardManagerFor("a keyboard update");
  if (!manager) return;
  // One copy of the values serves the height, the constraints and the bottom row, so these agree
  // with each other. The placement steps further down fetch their own.
  const LayoutValueCollection values = manager->keyboardLayoutValues();
  if (auto host = keyboardHostManagerFor("resizing to the keyboard's height")) {
    host->resizeHeight(values.totalHeight(), std::nullopt);
  }
  constraints_.applyLayoutValues(values);
  bottomButtonsContainerView()->setHidden(!values.bottomButtonsVisible);
  flexibleKeyboardView_->reloadKeyboard();
  // The placement steps read frames, such as the key view's, directly. When the widths differ
  // between the two modes, or a full update is asked for, layout is run now so that those frames
  // are current before they are read.
  if (values.transitionKeyboardWidthDifference() != 0 || forceFullUpdate) view()->layoutIfNeeded();
  layoutShiftAndDeleteKeys();
  layoutSidePanels();
  layoutBottomButtons();
  // Last, because it hands the touch view the keys for hit testing, and those must be the ones
  // that reloadKeyboard has just put in place.
  didChangeDisplayMode();
}

void KeyboardViewController::didChangeDisplayMode() {
  auto manager = keyboardManagerFor("a display mode change");
  if (!manager) return;
  // Runs after an update and at the end of a mode transition. The touch view works from the list
  // it is given here, so a change of keys that skips this call would leave touches matched against
  // the old ones.
  keyboardTouchView_->setKeysForTouches(flexibleKeyboardView_->viewsForHitTesting());
  const bool twoD = manager->keyboardMode() == KeyboardMode::Mode2d;
  candidatesViewController_->setIsFullWidth(!manager->keyboardLayoutValues().roundCandidatesCorners);
  adjustFontWeight(twoD);
  // Only the letters' mode is the text engine's: the numbers and symbols pages may show in the
  // other mode (the 1-D keyboard's numbers are rows of keys), and a page change is no size change.
  const bool onLetters = manager->currentKeyboardDisplayCharacterSet() == KeyboardDisplayCharacterSet::Letters;
  auto receiver = inputReceiver_.lock();
  // Tells the receiver only when the mode differs from the one it last heard. The remembered mode
  // changes only when a receiver was there to be told, so a change made without one is reported on
  // a later call.
  if (receiver && onLetters && modeToldToInputReceiver_ != twoD) {
    modeToldToInputReceiver_ = twoD;
    receiver->keyboardSizeChange(twoD);
  }
  // The direction and distance of the next pan depend on the mode and layout just adopted, so the
  // coordinator is built anew each time.
  setupNextTransition();
}

// The 2-D keys use the theme's "font" and the 1-D keys its "fontThick". A transition asks for the
// 2-D font from its start, whichever way it goes, and a cancelled one sets the font of the real
// mode again.
void KeyboardViewController::adjustFontWeight(bool is2D) {
  if (!flexibleKeyboardView_) return;
  flexibleKeyboardView_->setFontForKeys(
      ThemeManager::currentTheme()->fontForKey(is2D ? "font" : "fontThick", PLACEHOLDER_FONT_SIZE));
}

}  // namespace orvala
