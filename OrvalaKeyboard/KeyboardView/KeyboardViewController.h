#pragma once
// The letter keyboard's view controller: it builds the keyboard face once when its view loads
// and owns every view of it, back to front: the background image (the storyboard scene's), the
// candidate row (emoji button, candidate bar, one-handed button), the key view with the touch
// overlay above it, the shift and delete keys, the bottom button row and the two side hosts. It
// takes the overlay's touch events, the buttons' actions and the candidate bar's events and
// passes them to the text engine and the keyboard controller.
//
// Wiring: the keyboard controller makes it from the storyboard "Orvala"
// (registerKeyboardStoryboard), attaches itself as keyboard manager and host manager (references,
// live until it detaches in its destructor; KeyboardViewControllerInterface.h), sets the input
// receiver (weak) and the text manipulator, applies the appearance defaults, and then lets the
// host show the view. Every object that calls back into this controller (overlay, candidate bar,
// buttons, strips, timers, animations) holds it weakly, and a callback that finds it gone logs
// what it dropped.
//
// Layout: the constraint pass builds the face's frame once from the layout values
// (KeyboardConstraintLayout.h); afterwards the placement steps run together, in the order shift
// and delete keys, side panels, bottom row, on the first layout pass after each width change,
// after every keyboard update and at the end of a mode transition.
//
// Engine loading: waitForCacheLoading spins the next-keyboard key and, after 1.5 s, shows
// "Initializing…" on the space bar until cacheLoadCompleted. A wait that arrives before the
// first layout pass has made those keys is held and started right after that pass.
//
// Main thread only. Tests read the views through the accessors.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "OrvalaKeyboard/Candidates/CandidateViewController.h"
#include "OrvalaKeyboard/Controller/ControllerProtocols.h"
#include "OrvalaKeyboard/Controller/InteractiveTransitionParticipant.h"
#include "OrvalaKeyboard/Controller/KeyboardAction.h"
#include "OrvalaKeyboard/Controller/KeyboardControlManager.h"
#include "OrvalaKeyboard/Controller/KeyboardViewControllerInterface.h"
#include "OrvalaKeyboard/KeyboardView/BottomButtonsContainerView.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardConstraintLayout.h"
#include "OrvalaKeyboard/KeyboardView/SideButtonContainerView.h"
#include "OrvalaKeyboard/Keys/KeyboardButton.h"
#include "OrvalaKeyboard/Keys/KeyboardTouchView.h"
#include "OrvalaKeyboard/Keys/RepeatingButton.h"
#include "OrvalaKeyboard/TextEngine/OrvalaInputReceiver.h"
#include "OrvalaKeyboard/TextEngine/TextManipulator.h"
#include "Platform/ui/controls/ImageView.h"
#include "Platform/ui/touch/PanGestureRecognizer.h"
#include "Platform/ui/touch/TapGestureRecognizer.h"

namespace orvala {

class FlexibleKeyboardView;

// Registers the keyboard's storyboard (kKeyboardStoryboardName, "Orvala") with its one scene: this
// controller on a root view with the background image view behind everything it adds. The
// keyboard registers it when it loads; tests that replaced it call this again.
void registerKeyboardStoryboard();

// Seconds the keyboard takes to go back after a cancelled pan between the modes.
inline constexpr double CANCEL_ANIMATION_DURATION = 0.2;

// The process-wide flag: the shift key class's appearance defaults have been applied.
bool hasInitializedAppearanceProxies();

class KeyboardViewController : public KeyboardViewControllerInterface,
                               public KeyboardActionReceiver,
                               public KeyboardTouchReceiver,
                               public CandidateEventReceiver,
                               public InteractiveTransitionParticipant {
 public:
  KeyboardViewController();
  ~KeyboardViewController() override;

  // ---- Wiring ----
  // The owner's references, live from attach to detach; detaching also takes the keyboard
  // manager off the key view as its data source.
  void attachKeyboard(OrvalaKeyboard& keyboardManager, KeyboardHostManager& keyboardHostManager) override;
  void detachKeyboard() override;
  // The candidate bar forgets a long-pressed word through it directly when this controller has
  // gone by the time the undo time runs out (the emoji board took over; the text engine lives on).
  void setInputReceiver(std::weak_ptr<OrvalaInputReceiver> inputReceiver) override;
  void setTextManipulator(std::shared_ptr<TextManipulator> textManipulator) override;
  // Replacing the coordinator removes the old one's recogniser from its view.
  void setInteractiveTransitionCoordinator(std::shared_ptr<InteractiveTransitionCoordinator> coordinator) override;
  // The background image view of the storyboard scene (weak).
  void setBackgroundView(std::weak_ptr<platform::ImageView> backgroundView) {
    backgroundView_ = std::move(backgroundView);
  }

  // ---- View controller ----
  void viewDidLoad() override;
  // A layout pass at a new width cancels a running transition, has the keyboard refreshed for
  // it and marks the placement steps to run after the pass.
  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;
  // The constraint pass: the face's frame, built once (later passes set the six constants).
  void updateViewConstraints() override;

  // ---- Appearance ----
  // The shift key class's defaults from the current theme: with false only the first time in
  // the process, with true always.
  void configureAppearanceProxy(bool force) override;
  void configureAppearanceProxy() { configureAppearanceProxy(false); }
  // Clear root and key-view backgrounds; the theme's "backgroundImage" in the background view.
  void setupBackground();

  // ---- Engine loading ----
  void waitForCacheLoading(bool afterModeChange) override;
  void cacheLoadCompleted() override;

  // ---- Placement ----
  void orderSubviews();
  void layoutShiftAndDeleteKeys();
  void layoutSidePanels();
  void layoutBottomButtons() override;
  // Whether the next-keyboard key joins the bottom row.
  bool showNextKeyboardButton();
  // This is the user's only keyboard: read once, from "AppleKeyboards", and kept.
  bool isOnlyKeyboard();

  // ---- Updates ----
  void updateKeyboard(bool forceFullUpdate) override;
  void didChangeDisplayMode();
  void adjustFontWeight(bool is2D);
  void keyboardManagerLanguageChanged(const std::string& languageIdentifier) override;
  void showNotification(const std::string& text, double duration) override;
  void updateCandidates(Candidates& candidates) override;

  // ---- Shift display and actions ----
  void setShiftyTogglerTitleForCurrentMode(ShiftState shiftState) override;
  // The text engine's shift machine: the new state's raw value.
  void shiftStateChanged(const std::string& rawValue) override;
  void handleKeyboardAction(const KeyboardAction& action) override;
  // Every callback of a drag from the shift or mode key: press the modifier at the start, follow
  // the finger over the keys, type the key it lifts on, then undo the modifier.
  void handleDragFromModifierAction(const KeyboardAction& action);

  // ---- Touches and candidates ----
  void handleKeyboardTouchEvent(const KeyboardTouchEventType& event) override;
  void handleKeyboardFadeEvent(bool fade) override;
  // One tap at a point of the key view: on the letters page `press` with the point in the
  // layout's unit square and the key's lower-case character, elsewhere `preciseEntry` (and a
  // tapped apostrophe returns to the letters page when `shouldAutoSwitchApostrophe`). A tap that
  // finds no key sends nothing.
  void handleTapEvent(platform::Point point, bool shouldAutoSwitchApostrophe = true);
  void handlePreciseEntry(const std::string& text);
  // A button that types its title: the title for the normal state goes on as a precise entry
  // when it is one character; without a title, or with a longer one (logged), nothing is typed.
  void extraTextEntryAction(const platform::Button& sender);
  bool in2DMode() const override;
  void handleCandidateSelectedEvent(Candidates& candidates, const Candidate& candidate) override;
  void forgetCandidateEvent(const std::string& word) override;

  // ---- Mode transition ----
  // A new coordinator for the pan towards the other mode, on the host's container view: up from
  // 1-D, down from 2-D, over the height difference of the two modes (at most 100 points); a
  // release past that distance / 1.2 completes it. A transition still running on the old
  // coordinator is cancelled first.
  void setupNextTransition();
  // The controller brings the key view along.
  std::optional<std::vector<std::shared_ptr<InteractiveTransitionParticipant>>>
  subviewsParticipatingInInteractiveTransition(InteractiveTransitionCoordinator& coordinator) override;
  // The input view's and the key view's heights, the bottom row and the side widths follow the
  // finger; the shift and delete keys and the side panels fade out over the first quarter.
  void interactiveTransitionBegan(InteractiveTransitionCoordinator& coordinator) override;
  void interactiveTransitionUpdated(InteractiveTransitionCoordinator& coordinator) override;
  // Switches the mode and animates into it (0.2 s, ease-out).
  void interactiveTransitionCompleted(InteractiveTransitionCoordinator& coordinator) override;
  // Animates back (CANCEL_ANIMATION_DURATION) and restores the mode's key font.
  void interactiveTransitionCanceled(InteractiveTransitionCoordinator& coordinator) override;
  // A black layer at 0.4 over the keyboard (below the touch overlay), faded in over 0.1 s; off
  // removes it. Turning it on again first removes the layer that is up.
  void setDarkeningFilter(bool on);
  const std::shared_ptr<platform::Layer>& darkeningLayer() const { return darkeningLayer_; }

  // ---- Inspection ----
  const std::shared_ptr<FlexibleKeyboardView>& flexibleKeyboardView() const { return flexibleKeyboardView_; }
  const std::shared_ptr<KeyboardTouchView>& keyboardTouchView() const { return keyboardTouchView_; }
  const std::shared_ptr<CandidateViewController>& candidatesViewController() const { return candidatesViewController_; }
  const std::shared_ptr<platform::View>& candidatesContainerView() const { return candidatesContainerView_; }
  const std::shared_ptr<BottomButtonsContainerView>& bottomButtonsContainerView();
  const std::shared_ptr<platform::View>& leftButtonsContainer();
  const std::shared_ptr<platform::View>& rightButtonsContainer();
  const std::shared_ptr<SideButtonContainerView>& leftButtonsView() const { return leftButtonsView_; }
  const std::shared_ptr<SideButtonContainerView>& rightButtonsView() const { return rightButtonsView_; }
  const std::shared_ptr<KeyboardButton>& emojiButton();
  const std::shared_ptr<KeyboardButton>& oneHandedModeButton();
  const std::shared_ptr<RepeatingButton>& deleteButton() const { return deleteButton_; }
  const std::shared_ptr<AuxiliaryKeyboardButtonPlain>& shiftyTogglerButton() const { return shiftyTogglerButton_; }
  const std::shared_ptr<KeyboardControlManager>& controlManager() const { return controlManager_; }
  const KeyboardConstraintLayout& constraintLayout() const { return constraints_; }
  const std::shared_ptr<InteractiveTransitionCoordinator>& interactiveTransitionCoordinator() const {
    return interactiveTransitionCoordinator_;
  }
  std::shared_ptr<platform::ImageView> backgroundView() const { return backgroundView_.lock(); }
  bool isWaitingForCaches() const { return isWaitingForCaches_; }

 private:
  std::shared_ptr<KeyboardViewController> self() {
    return std::static_pointer_cast<KeyboardViewController>(shared_from_this());
  }
  std::weak_ptr<KeyboardViewController> weakSelf() { return self(); }

  // The keyboard manager, host manager or input receiver for a handler that cannot do its work
  // without it: when it is gone (or not wired yet) the handler's dropped `what` is logged.
  OrvalaKeyboard* keyboardManagerFor(std::string_view what) const;
  KeyboardHostManager* keyboardHostManagerFor(std::string_view what) const;
  std::shared_ptr<OrvalaInputReceiver> inputReceiverFor(std::string_view what) const;
  // A callback's hold on this controller (timers, gestures, animations); a callback that finds it
  // gone logs its dropped `what`.
  static std::shared_ptr<KeyboardViewController> lockOrLog(const std::weak_ptr<KeyboardViewController>& weak,
                                                           std::string_view what);

  // Set-up, in viewDidLoad's order.
  void setupSideViews();
  void setupFlexibleKeyboardView();
  void embedCandidatesViewController();
  // Gives the candidate bar the input receiver's forget, for when this controller has gone.
  void wireWordForgetter();
  void addAuxiliaryButtons();
  void setupBottomRow();

  // Placement helpers.
  void layoutShiftAndDeleteKeys2D(const LayoutValueCollection& values);
  void layoutShiftAndDeleteKeys1D(const LayoutValueCollection& values);
  std::shared_ptr<SideButtonContainerView> prepareSideViewOfType(SidePanelType type, ContainerPosition position,
                                                                 const std::shared_ptr<platform::View>& containerView);
  std::shared_ptr<SideButtonContainerView> viewForContainerPosition(ContainerPosition position) const;
  void layoutSidePanel(SidePanelType type, ContainerPosition position);
  KeyboardFaceViews faceViews();
  void sizeBackground(const LayoutValueCollection& values);

  void setAuxiliaryAlpha(platform::Float alpha);

  // Loading notice helpers.
  void startLoadingNotice(bool afterModeChange);

  // Actions.
  void nextKeyboardAction();
  void spacebarAction();
  void togglePrimaryKeyboardDisplayCharacterSet();
  void toggleSecondaryKeyboardDisplayCharacterSet();
  void oneHandedModeAction();
  void toggleOneHandedHand();
  void handleShiftSingleTap();
  void handleShiftDoubleTap();

  std::shared_ptr<KeyboardTouchView> keyboardTouchView_;
  std::shared_ptr<FlexibleKeyboardView> flexibleKeyboardView_;
  std::shared_ptr<CandidateViewController> candidatesViewController_;
  std::shared_ptr<platform::TapGestureRecognizer> shiftTapGestureRecognizer_;
  std::shared_ptr<platform::TapGestureRecognizer> shiftDoubleTapGestureRecognizer_;
  std::shared_ptr<platform::PanGestureRecognizer> shiftPanGestureRecognizer_;
  std::unique_ptr<RepeatingMultiIntervalTimer> swipeToDeleteTimer_;
  std::weak_ptr<platform::ImageView> backgroundView_;
  std::shared_ptr<platform::View> candidatesContainerView_;
  std::shared_ptr<KeyboardButton> oneHandedModeButton_;
  std::shared_ptr<KeyboardControlManager> controlManager_;
  std::shared_ptr<BottomButtonsContainerView> bottomButtonsContainerView_;
  std::shared_ptr<platform::View> leftButtonsContainer_;
  std::shared_ptr<platform::View> rightButtonsContainer_;
  std::shared_ptr<SideButtonContainerView> leftButtonsView_;
  std::shared_ptr<SideButtonContainerView> rightButtonsView_;
  // The owner, between attachKeyboard and detachKeyboard (see there); null otherwise.
  OrvalaKeyboard* keyboardManager_ = nullptr;
  KeyboardHostManager* keyboardHostManager_ = nullptr;
  std::shared_ptr<TextManipulator> textManipulator_;
  std::weak_ptr<OrvalaInputReceiver> inputReceiver_;
  std::shared_ptr<KeyboardButton> emojiButton_;
  std::shared_ptr<RepeatingButton> deleteButton_;
  std::shared_ptr<AuxiliaryKeyboardButtonPlain> shiftyTogglerButton_;
  KeyboardConstraintLayout constraints_;
  std::shared_ptr<InteractiveTransitionCoordinator> interactiveTransitionCoordinator_;
  std::shared_ptr<platform::Layer> darkeningLayer_;

  platform::Float lastWidth_ = 0;
  bool didLayoutShouldFire_ = false;
  bool isWaitingForCaches_ = false;
  std::optional<bool> isOnlyKeyboard_;
  // The letter mode the input receiver was last told of (true for 2-D). A page change (numbers,
  // symbols) or a size update that keeps the mode is not a size change: telling the text engine
  // would turn the word in progress into one "not typed afresh", shown as live correction left it.
  std::optional<bool> modeToldToInputReceiver_;
  // The keys that the loading notice needs exist once the first placement has run; a wait that
  // comes earlier is held here (its afterModeChange flag).
  bool keysPlaced_ = false;
  std::optional<bool> pendingCacheWait_;
  // The key under a drag from a modifier key, and what undoes the modifier when the drag ends.
  std::shared_ptr<platform::View> activeGlyphView_;
  std::function<void()> modifierGestureCompletionHandler_ = [] {};
};

}  // namespace orvala
