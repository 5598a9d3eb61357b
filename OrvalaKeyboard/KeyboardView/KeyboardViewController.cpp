// The keyboard view controller's set-up: the views it builds once when its view loads, their
// stacking order, the layout hooks that run the placement once per width change, and the
// storyboard scene it comes from.
#include "OrvalaKeyboard/KeyboardView/KeyboardViewController.h"

#include "OrvalaKeyboard/Controller/InteractiveTransitionCoordinator.h"
#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/KeyboardView/BottomRowItems.h"
#include "OrvalaKeyboard/Keys/SoundManager.h"
#include "OrvalaKeyboard/Menus/NotificationButton.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/controllers/Storyboard.h"

namespace orvala {

using platform::Color;
using platform::ControlStateHighlighted;
using platform::ControlStateNormal;
using platform::Rect;
using platform::View;

namespace {

// The frame starts empty because constraints place the host later. With the autoresizing
// translation left on, the zero frame would become constraints of its own and conflict with those.
std::shared_ptr<View> makeHost() {
  auto host = std::make_shared<View>(Rect{});
  host->setTranslatesAutoresizingMaskIntoConstraints(false);
  if (DEBUG_UI_COLORS) host->setBackgroundColor(Color::fromRGBA(0, 1, 0, 0.5));
  return host;
}

}  // namespace

// Registration stores a factory and builds no controller yet. Each run of `make` creates a new
// controller, and its root view is built later, when the view loader runs.
void registerKeyboardStoryboard() {
  platform::StoryboardDefinition definition;
  definition.initialScene = "KeyboardViewController";
  definition.scenes["KeyboardViewController"].make = [](platform::Storyboard&) {
    auto controller = std::make_shared<KeyboardViewController>();
    // The controller keeps the loader, so a strong capture there would form a cycle and the
    // controller would never be freed.
    std::weak_ptr<KeyboardViewController> weak = controller;
    controller->setViewLoader([weak](platform::ViewController&) {
      auto root = std::make_shared<View>(Rect{});
      // The theme's background, behind everything the controller adds, as wide as the keyboard;
      // its height comes with the face's constraints.
      auto background = std::make_shared<platform::ImageView>(Rect{});
      background->setContentMode(platform::ContentMode::ScaleToFill);
      background->setTranslatesAutoresizingMaskIntoConstraints(false);
      root->addSubview(background);
      using platform::LayoutAttribute;
      // Ties one attribute of the background to the same attribute of the root, as background =
      // root * 1 + constant. With a constant of 0 the left edges coincide and the widths stay
      // equal after a resize.
      const auto tie = [&](LayoutAttribute attribute, platform::Float constant) {
        return platform::LayoutConstraint::constraintWithItem(background, attribute, platform::LayoutRelation::Equal,
                                                              root, attribute, 1, constant);
      };
      root->addConstraints({tie(LayoutAttribute::Left, 0), tie(LayoutAttribute::Width, 0)});
      // The controller takes only a weak reference. The root owns the image view as its subview,
      // so `backgroundView()` returns null once the view tree has gone.
      if (auto controller = weak.lock()) controller->setBackgroundView(background);
      return root;
    });
    return controller;
  };
  platform::Storyboard::registerStoryboard(kKeyboardStoryboardName, std::move(definition));
}

namespace {
// The keyboard controller finds its view controller in the storyboard as soon as it starts.
const bool keyboardStoryboardRegistered = (registerKeyboardStoryboard(), true);
}  // namespace

// Only views and the control manager are made here, with no receivers or callbacks. Those need
// `weakSelf()`, which relies on `shared_from_this()` and cannot work until a shared pointer owns
// the finished object. `candidatesContainerView_` has to exist from the start because
// `oneHandedModeButton()` adds to it without a check.
KeyboardViewController::KeyboardViewController()
    : candidatesContainerView_(std::make_shared<View>(Rect{})),
      controlManager_(std::make_shared<KeyboardControlManager>()),
      deleteButton_(std::make_shared<RepeatingButton>(Rect{})),
      shiftyTogglerButton_(std::make_shared<AuxiliaryKeyboardButtonPlain>(Rect{})) {}

// The key view may outlive this controller (a pending block holds it): it must not keep a
// pointer to the owner that nothing will clear.
KeyboardViewController::~KeyboardViewController() { detachKeyboard(); }

// May run before or after the view loads. Before, there is no key view yet and
// `setupFlexibleKeyboardView` passes on the stored pointer; after, the key view gets its data
// source here.
void KeyboardViewController::attachKeyboard(OrvalaKeyboard& keyboardManager, KeyboardHostManager& keyboardHostManager) {
  keyboardManager_ = &keyboardManager;
  keyboardHostManager_ = &keyboardHostManager;
  if (flexibleKeyboardView_) flexibleKeyboardView_->setDataSource(keyboardManager_);
}

// Safe to repeat, and to call before the view has loaded: the pointers are simply null again and a
// missing key view is skipped.
void KeyboardViewController::detachKeyboard() {
  keyboardManager_ = nullptr;
  keyboardHostManager_ = nullptr;
  if (flexibleKeyboardView_) flexibleKeyboardView_->setDataSource(nullptr);
}
void KeyboardViewController::setInputReceiver(std::weak_ptr<OrvalaInputReceiver> inputReceiver) {
  inputReceiver_ = std::move(inputReceiver);
  // A new receiver has not been told any letter mode, so the remembered one is dropped. Otherwise
  // an unchanged mode would look as if it had already been reported.
  modeToldToInputReceiver_.reset();
  wireWordForgetter();
}

void KeyboardViewController::wireWordForgetter() {
  // The receiver may be set before the candidate bar exists. Nothing is wired then, and
  // `embedCandidatesViewController` calls this again once it has made the bar.
  if (!candidatesViewController_) return;
  // Captures a copy of the weak receiver instead of `this`, so the callback still works after the
  // controller is destroyed. Because it is a copy, `setInputReceiver` has to wire it again
  // whenever the receiver changes.
  candidatesViewController_->setWordForgetter([receiver = inputReceiver_](const std::string& word) {
    if (auto engine = receiver.lock()) {
      engine->forgetCandidate(word);
    } else {
      platform::systemLog("keyboard view: forgetting a word dropped: the input receiver is gone");
    }
  });
}
void KeyboardViewController::setTextManipulator(std::shared_ptr<TextManipulator> textManipulator) {
  textManipulator_ = std::move(textManipulator);
}

// ---- Members made on first use ----

const std::shared_ptr<BottomButtonsContainerView>& KeyboardViewController::bottomButtonsContainerView() {
  if (!bottomButtonsContainerView_) bottomButtonsContainerView_ = std::make_shared<BottomButtonsContainerView>();
  return bottomButtonsContainerView_;
}

const std::shared_ptr<View>& KeyboardViewController::leftButtonsContainer() {
  if (!leftButtonsContainer_) leftButtonsContainer_ = makeHost();
  return leftButtonsContainer_;
}

const std::shared_ptr<View>& KeyboardViewController::rightButtonsContainer() {
  if (!rightButtonsContainer_) rightButtonsContainer_ = makeHost();
  return rightButtonsContainer_;
}

// Makes a stand-alone button when asked before the view loads. `embedCandidatesViewController`
// then replaces the member with the control manager's button, so a pointer copied earlier no
// longer refers to the one on screen.
const std::shared_ptr<KeyboardButton>& KeyboardViewController::emojiButton() {
  if (!emojiButton_) emojiButton_ = std::make_shared<KeyboardButton>(KeyboardControlType::Emoji());
  return emojiButton_;
}

// The first call does all the set-up, including adding the button to the candidate row. Later
// calls return at once, so the icon and tint chosen here reflect the hand and theme at that first
// call. It needs the controller to be owned by a shared pointer, because of `weakSelf()`.
const std::shared_ptr<KeyboardButton>& KeyboardViewController::oneHandedModeButton() {
  if (oneHandedModeButton_) return oneHandedModeButton_;
  oneHandedModeButton_ = std::make_shared<KeyboardButton>(Rect{});
  const char* name = OrvalaExtensionSettingsManager().isRightHanded() ? "onehanded-right" : "onehanded-left";
  if (auto image = platform::Image::named(name)) {
    // A template image is drawn in the button's tint colour, so the theme colour set below takes
    // effect. When the image is not found, the button is still made, just without an icon.
    oneHandedModeButton_->setImage(image->withRenderingMode(platform::ImageRenderingMode::AlwaysTemplate),
                                   ControlStateNormal);
  }
  oneHandedModeButton_->setTintColor(ThemeManager::currentTheme()->colourForKey("secondaryButtonNormalTitleColour"));
  oneHandedModeButton_->setTouchUpAction(KeyboardAction::OneHandedMode());
  oneHandedModeButton_->setStyle(KeyboardButton::ButtonStyle::Default);
  oneHandedModeButton_->setReceiver(weakSelf());
  candidatesContainerView_->addSubview(oneHandedModeButton_);
  return oneHandedModeButton_;
}

bool KeyboardViewController::isOnlyKeyboard() {
  // The optional separates "not read yet" from a stored false, so a false answer is kept as well
  // and is not read again.
  if (!isOnlyKeyboard_) isOnlyKeyboard_ = KeyboardControlManager::isOnlyKeyboard();
  return *isOnlyKeyboard_;
}

// ---- Loading the view ----

void KeyboardViewController::viewDidLoad() {
  // The order of the steps below matters. The key view must exist before anything uses its
  // members, and `orderSubviews` must follow the steps that add views, since it skips a view that
  // is not yet a child of the root.
  KeyboardViewControllerInterface::viewDidLoad();
  const auto& root = view();
  root->setMultipleTouchEnabled(true);
  root->setBackgroundColor(Color::fromRGBA(1, 1, 1, 1));
  configureAppearanceProxy();
  setupSideViews();
  setupFlexibleKeyboardView();
  embedCandidatesViewController();
  addAuxiliaryButtons();
  setupBackground();
  setupBottomRow();
  orderSubviews();
  setupNextTransition();
  // Without an attached manager the mode is unknown, so the font adjustment is logged as dropped
  // and loading goes on.
  if (auto manager = keyboardManagerFor("the key font at load")) {
    adjustFontWeight(manager->keyboardMode() == KeyboardMode::Mode2d);
  }

  std::weak_ptr<KeyboardViewController> weak = weakSelf();
  // The timer belongs to the controller, so its callback holds the controller weakly. If the
  // controller has gone, neither deletion nor sound happens; if only the input receiver has gone,
  // the sound still plays.
  swipeToDeleteTimer_ = std::make_unique<RepeatingMultiIntervalTimer>([weak] {
    auto self = lockOrLog(weak, "a swipe's word deletion");
    if (!self) return;
    if (auto receiver = self->inputReceiverFor("a swipe's word deletion")) receiver->deleteWord();
    SoundManager::sharedInstance().playAltSound();
  });

  // Has to come after the set-up steps, because it dereferences the key view and the candidate bar
  // that they create.
  if (DEBUG_UI_COLORS) {
    root->setBackgroundColor(Color::fromRGBA(1, 1, 0, 0.2));
    flexibleKeyboardView_->setBackgroundColor(Color::fromRGBA(1, 0, 0, 0.2));
    candidatesViewController_->view()->setBackgroundColor(Color::fromRGBA(0, 0, 0, 0.2));
    bottomButtonsContainerView()->setBackgroundColor(Color::fromRGBA(0, 0, 0, 0.2));
  }
  if (DEVELOPMENT) {
    const auto branch = platform::Bundle::main()->objectForInfoDictionaryKey("GitBranchName");
    const std::string* text = branch ? branch->string() : nullptr;
    // Shown for 4 seconds, and only when there is a display and the bundle entry exists as a
    // string.
    if (auto display = controlManager_->notificationDisplay(); display && text) display->showNotification(*text, 4);
  }
}

void KeyboardViewController::setupSideViews() {
  view()->addSubview(leftButtonsContainer());
  view()->addSubview(rightButtonsContainer());
}

void KeyboardViewController::setupFlexibleKeyboardView() {
  // The key view is made first because the touch overlay takes its hit-test views from it. The
  // data source may still be null here; `attachKeyboard` fills it in later.
  flexibleKeyboardView_ = FlexibleKeyboardView::make();
  flexibleKeyboardView_->setDataSource(keyboardManager_);
  keyboardTouchView_ = KeyboardTouchView::make(Rect{});
  keyboardTouchView_->setTouchReceiver(weakSelf());
  keyboardTouchView_->setKeysForTouches(flexibleKeyboardView_->viewsForHitTesting());
  flexibleKeyboardView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  keyboardTouchView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  view()->addSubview(flexibleKeyboardView_);
  view()->addSubview(keyboardTouchView_);
}

void KeyboardViewController::embedCandidatesViewController() {
  // Asks the control manager for the button, so the candidate row shows the instance the manager
  // supplies, and then makes this controller its receiver.
  emojiButton_ = controlManager_->controlForControlType(KeyboardControlType::Emoji());
  emojiButton_->setReceiver(weakSelf());
  emojiButton_->setStyle(KeyboardButton::ButtonStyle::Default);
  candidatesContainerView_->addSubview(emojiButton_);
  view()->addSubview(candidatesContainerView_);
  candidatesContainerView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The candidate controller is embedded once. The steps after this follow the containment order:
  // add the child, add its view, then tell the child that the move is complete.
  if (candidatesViewController_) return;
  candidatesViewController_ = std::make_shared<CandidateViewController>();
  addChildViewController(candidatesViewController_);
  candidatesContainerView_->addSubview(candidatesViewController_->view());
  candidatesViewController_->didMoveToParentViewController(this);
  candidatesViewController_->setEventReceiver(weakSelf());
  wireWordForgetter();
}

void KeyboardViewController::addAuxiliaryButtons() {
  const auto theme = ThemeManager::currentTheme();
  const auto highlighted = theme->imageForKey("keyboardHighlightedButtonImage");
  deleteButton_->setBackgroundImage(highlighted, ControlStateHighlighted);
  shiftyTogglerButton_->setBackgroundImage(highlighted, ControlStateHighlighted);
  setShiftyTogglerTitleForCurrentMode(ShiftState::normal);

  std::weak_ptr<KeyboardViewController> weak = weakSelf();
  shiftTapGestureRecognizer_ = std::make_shared<platform::TapGestureRecognizer>();
  // `this` only identifies the target. The work goes through the weak pointer, so a late gesture
  // does not touch a destroyed controller.
  shiftTapGestureRecognizer_->addTarget(this, "handleShiftSingleTap:", [weak](platform::GestureRecognizer&) {
    if (auto self = lockOrLog(weak, "a shift tap")) self->handleShiftSingleTap();
  });
  // No dependency between the two taps: a single tap does not wait for the double tap to fail.
  shiftDoubleTapGestureRecognizer_ = std::make_shared<platform::TapGestureRecognizer>();
  // Since the recognisers are independent, the single-tap handler has already run for the first
  // tap by the time a double tap is recognised. `handleShiftDoubleTap` starts from the state that
  // left behind.
  shiftDoubleTapGestureRecognizer_->setNumberOfTapsRequired(2);
  shiftDoubleTapGestureRecognizer_->addTarget(this, "handleShiftDoubleTap:", [weak](platform::GestureRecognizer&) {
    if (auto self = lockOrLog(weak, "a shift double tap")) self->handleShiftDoubleTap();
  });
  shiftPanGestureRecognizer_ = std::make_shared<platform::PanGestureRecognizer>();
  shiftPanGestureRecognizer_->addTarget(this, "_handleOldShiftGesture:", [weak](platform::GestureRecognizer&) {
    auto self = lockOrLog(weak, "a drag from the shift key");
    // The recogniser is read from the controller at call time. Capturing its shared pointer in its
    // own callback would make it keep itself alive.
    if (self) self->handleKeyboardAction(KeyboardAction::ShiftDrag(self->shiftPanGestureRecognizer_));
  });
  shiftyTogglerButton_->addGestureRecognizer(shiftTapGestureRecognizer_);
  shiftyTogglerButton_->addGestureRecognizer(shiftDoubleTapGestureRecognizer_);
  shiftyTogglerButton_->addGestureRecognizer(shiftPanGestureRecognizer_);

  const auto backspace = theme->imageForKey("backspaceNormal");
  // Both states use the same icon, so a press shows through the highlighted background image set
  // above.
  deleteButton_->setImage(backspace, ControlStateNormal);
  deleteButton_->setImage(backspace, ControlStateHighlighted);
  // A single press deletes one character, while holding the key deletes whole words through the
  // repeating callback below. In both, the sound plays even when the controller or receiver has
  // gone and nothing is deleted.
  deleteButton_->setSingleCallback([weak] {
    auto self = lockOrLog(weak, "the delete key");
    if (self) {
      if (auto receiver = self->inputReceiverFor("the delete key")) receiver->deleteCharacter();
    }
    SoundManager::sharedInstance().playAltSound();
  });
  deleteButton_->setRepeatingCallback([weak] {
    auto self = lockOrLog(weak, "the held delete key");
    if (self) {
      if (auto receiver = self->inputReceiverFor("the held delete key")) receiver->deleteWord();
    }
    SoundManager::sharedInstance().playAltSound();
  });
  view()->addSubview(shiftyTogglerButton_);
  view()->addSubview(deleteButton_);
}

void KeyboardViewController::setupBottomRow() {
  const auto& row = bottomButtonsContainerView();
  row->setClipsToBounds(false);
  row->setTranslatesAutoresizingMaskIntoConstraints(false);
  row->setReceiver(weakSelf());
  // The row holds its generator weakly; the `controlManager_` member is what keeps it alive.
  row->setControlGenerator(controlManager_);
  // With no manager attached, the control manager keeps the languages it had and the row is still
  // added.
  if (auto manager = keyboardManagerFor("the bottom row's languages")) {
    controlManager_->setEnabledLanguages(manager->enabledLanguageIdentifiers());
  }
  view()->addSubview(row);
}

void KeyboardViewController::orderSubviews() {
  const auto& root = view();
  // Each view is raised above the ones before it, so the last in the list ends on top. At load the
  // children go from background, left, right, keys, overlay, candidates, shift, delete, row to
  // background, candidates, keys, overlay, shift, delete, row, left, right. The candidate row is
  // not listed and so sinks behind the keys.
  for (const View* front : std::initializer_list<const View*>{
           flexibleKeyboardView_.get(), keyboardTouchView_.get(), shiftyTogglerButton_.get(), deleteButton_.get(),
           bottomButtonsContainerView().get(), leftButtonsContainer().get(), rightButtonsContainer().get()}) {
    if (front && front->superview() == root) root->bringSubviewToFront(front);
  }
}

// ---- Layout hooks ----

void KeyboardViewController::viewWillLayoutSubviews() {
  const platform::Float width = view()->frame().size.width;
  // Cleared on every pass, so a pass at an unchanged width places nothing. `lastWidth_` starts at
  // 0: for passes at widths 0, 375, 375 and 667, placement runs after the second and the fourth.
  didLayoutShouldFire_ = false;
  if (width == lastWidth_) return;
  if (interactiveTransitionCoordinator_ && interactiveTransitionCoordinator_->isTransitioning()) {
    interactiveTransitionCoordinator_->cancelTransitionInProgress();
  }
  // Stored before the refresh, so a nested layout pass at this width would return early instead of
  // refreshing again. The flag is set after the refresh, because such a nested pass would clear
  // it.
  lastWidth_ = width;
  if (auto manager = keyboardManagerFor("the refresh at a new width")) manager->keyboardNeedsRefresh();
  didLayoutShouldFire_ = true;
}

void KeyboardViewController::viewDidLayoutSubviews() {
  if (!didLayoutShouldFire_) return;
  layoutShiftAndDeleteKeys();
  layoutSidePanels();
  layoutBottomButtons();
  // Set before the held wait is started, since the keys that the loading notice uses have now been
  // made.
  keysPlaced_ = true;
  // Tests whether a wait is held, not its value: a held false still starts the notice. The value
  // is copied and the optional emptied first, so one held wait starts one notice.
  if (pendingCacheWait_) {
    const bool afterModeChange = *pendingCacheWait_;
    pendingCacheWait_.reset();
    startLoadingNotice(afterModeChange);
  }
}

}  // namespace orvala
