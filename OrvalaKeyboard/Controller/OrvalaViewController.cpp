/*
 * Runs one input controller at a time inside a container it owns. Loading the view builds the
 * container and presents the letters, and appearing replaces the height constraint that input
 * controllers are given. A switch of controller first tells the old one it is disappearing, then
 * installs the new one. The view controllers they show come back through displayContentController,
 * which swaps them in the container. Text and selection notifications go to whichever input
 * controller is current.
 */
#include "OrvalaKeyboard/Controller/OrvalaViewController.h"

#include "OrvalaKeyboard/Candidates/EmojiBoardRegistration.h"
#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardContainerView.h"
#include "OrvalaKeyboard/Keys/SoundManager.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/views/View.h"

namespace orvala {

namespace {

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

// Made on first use, so a factory can be set before or after other statics are built. It stays
// empty until setEmojiBoardFactory fills it.
OrvalaViewController::EmojiBoardFactory& emojiBoardFactory() {
  static OrvalaViewController::EmojiBoardFactory factory;
  return factory;
}

// `first.attribute == second.attribute` for each attribute.
std::vector<std::shared_ptr<LayoutConstraint>> edgeConstraints(const std::shared_ptr<platform::View>& first,
                                                               const std::shared_ptr<platform::View>& second) {
  std::vector<std::shared_ptr<LayoutConstraint>> constraints;
  // Top is left out on purpose: height comes from elsewhere. Pinning it too would set the
  // container's 260 points against the input view's 219.
  for (auto attribute : {LayoutAttribute::Left, LayoutAttribute::Right, LayoutAttribute::Bottom})
    constraints.push_back(
        LayoutConstraint::constraintWithItem(first, attribute, LayoutRelation::Equal, second, attribute, 1, 0));
  return constraints;
}

std::shared_ptr<LayoutConstraint> heightEqualTo(const std::shared_ptr<platform::View>& view, platform::Float height) {
  return LayoutConstraint::constraintWithItem(view, LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
                                              LayoutAttribute::NotAnAttribute, 1, height);
}

}  // namespace

void OrvalaViewController::setEmojiBoardFactory(EmojiBoardFactory factory) { emojiBoardFactory() = std::move(factory); }

// The height constraint made here belongs to no view. It gives heightConstraint() an object to
// return while viewDidLoad presents the letters, before viewWillAppear makes the real one.
OrvalaViewController::OrvalaViewController()
    // The keyboard's own container: a 2-D keyboard taller than it still takes touches in the strip
    // it overhangs.
    : _unmovableContainerView(std::make_shared<KeyboardContainerView>(platform::Rect{})),
      inputViewHeightConstraint_(LayoutConstraint::make()) {}

OrvalaViewController::~OrvalaViewController() = default;

// Works only once a shared_ptr owns this object, so it must not be called from the constructor.
std::shared_ptr<OrvalaViewController> OrvalaViewController::sharedSelf() {
  return std::static_pointer_cast<OrvalaViewController>(shared_from_this());
}

void OrvalaViewController::viewDidLoad() {
  platform::InputViewController::viewDidLoad();
  writeProofFile();
  const auto& input = inputView();
  input->addSubview(_unmovableContainerView);
  // Otherwise the empty frame the container was made with would become constraints of its own and
  // conflict with those added next.
  _unmovableContainerView->setTranslatesAutoresizingMaskIntoConstraints(false);
  input->addConstraints(edgeConstraints(_unmovableContainerView, input));
  _unmovableContainerView->addConstraint(heightEqualTo(_unmovableContainerView, kContainerHeight));
  // Comes after the container is in place and constrained, since presenting a controller can lead
  // straight to displayContentController.
  presentInputControllerWithType(OrvalaInputControllerType::OrvalaKeyboard);
  if (DEBUG_UI_COLORS) _unmovableContainerView->setBackgroundColor(platform::Color::fromRGBA(1, 0, 0, 1));
}

void OrvalaViewController::writeProofFile() {
  // The task captures nothing, so it may outlive this controller. It can also be the first caller
  // of proof_file_url(), which then looks up the shared container on the background queue.
  platform::DispatchQueue::global(platform::QualityOfService::Background).async([] {
    // Fails without full access; the app then only misses the sign that the keyboard has run.
    (void)platform::FileManager::defaultManager().createFile(proof_file_url());
  });
}

void OrvalaViewController::viewWillAppear(bool animated) {
  platform::InputViewController::viewWillAppear(animated);
  // Each appearance makes a new constraint object, so an input controller that kept an earlier one
  // must ask heightConstraint() again to size the keyboard.
  auto constraint = heightEqualTo(inputView(), SYSTEM_STANDARD_KEYBOARD_HEIGHT);
  // At 950, below the required 1000, the layout can give way to a required height instead of
  // failing to satisfy both.
  constraint->setPriority(kHeightConstraintPriority);
  inputViewHeightConstraint_ = constraint;
  inputView()->addConstraint(constraint);
}

void OrvalaViewController::viewDidAppear(bool animated) {
  platform::InputViewController::viewDidAppear(animated);
  if (keyboardController_) keyboardController_->hostDidAppear();
}

void OrvalaViewController::viewWillDisappear(bool animated) {
  platform::InputViewController::viewWillDisappear(animated);
  platform::systemLog("OrvalaViewController viewWillDisappear");
  if (keyboardController_) keyboardController_->hostWillDisappear();
}

void OrvalaViewController::didReceiveMemoryWarning() {
  platform::InputViewController::didReceiveMemoryWarning();
  platform::systemLog("Orvala received memory warning");
}

void OrvalaViewController::setSharedTextEngine(std::shared_ptr<TextEngine> textEngine) {
  sharedTextEngine_ = std::move(textEngine);
  // Read from the member, because the parameter is empty after the move. The two fields change
  // together, and a null engine clears both.
  sharedDisambiguator_ = sharedTextEngine_ ? sharedTextEngine_->disambiguator() : nullptr;
}

void OrvalaViewController::presentInputControllerWithType(OrvalaInputControllerType type) {
  if (keyboardController_) keyboardController_->hostWillDisappear();
  if (type == OrvalaInputControllerType::OrvalaEmojiBoard) {
    // Registers the default maker only when none is set, so one set earlier is kept. The slot is
    // tested again below, as it may still be empty.
    if (!emojiBoardFactory()) registerEmojiBoard();
    auto board = emojiBoardFactory() ? emojiBoardFactory()() : nullptr;
    if (board) {
      // The board becomes current before it is embedded, so notifications arriving meanwhile reach
      // it. Its host must be set before embedding, because the container is reached through the
      // host.
      keyboardController_ = board;
      board->setHost(sharedSelf());
      board->embedKeyboardViewController();
      board->hostDidAppear();
      return;
    }
    // The keyboard stays usable: the letters again, with a full start-up.
    platform::systemLog("OrvalaViewController: no emoji board could be made; the letters are shown again");
  }
  // Also reached when no board could be made: the old controller has already been told it is
  // disappearing, so a new one is created instead of reusing it. Until create returns,
  // keyboardController_ still names the old one.
  keyboardController_ = OrvalaController::create(sharedSelf());
  keyboardController_->hostDidAppear();
}

void OrvalaViewController::displayContentController(std::shared_ptr<platform::ViewController> controller) {
  if (!controller) return;
  const auto& container = _unmovableContainerView;
  if (auto previous = keyboardViewController_.lock()) {
    // Child removal has a fixed order: announce the null parent, take the view out, then remove
    // the child. Adding mirrors it: add the child, insert its view, then report the move.
    previous->willMoveToParentViewController(nullptr);
    // Asks only for a view that already exists, so none is loaded just to be removed.
    if (auto view = previous->viewIfLoaded()) {
      // The constraints that held it in the container go with it.
      std::vector<std::shared_ptr<LayoutConstraint>> stale;
      // Both ends are compared because the edge constraints below name the container first and the
      // view second. The container's own 260-point height names neither view and stays. Matches
      // are gathered first so the list is not changed while it is walked.
      for (const auto& constraint : container->constraints())
        if (constraint->firstItem().view() == view || constraint->secondItem().view() == view)
          stale.push_back(constraint);
      container->removeConstraints(stale);
      view->removeFromSuperview();
    }
    previous->removeFromParentViewController();
  }
  keyboardViewController_ = controller;
  addChildViewController(controller);
  const auto& view = controller->view();
  container->addSubview(view);
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  // Left, right and bottom only, so a view taller than 260 points extends above the container's
  // top edge.
  container->addConstraints(edgeConstraints(container, view));
  controller->didMoveToParentViewController(this);
}

void OrvalaViewController::touchesBegan(const platform::TouchSet& touches, const platform::Event* event) {
  // One click per touch: two fingers landing together ask for two.
  for (const auto& touch : touches)
    if (touch) SoundManager::sharedInstance().playTapSound();
  platform::InputViewController::touchesBegan(touches, event);
}

// Like the three notifications below, dropped while there is no input controller, as before
// viewDidLoad.
void OrvalaViewController::textWillChange(platform::HostTextField* textInput) {
  if (keyboardController_) keyboardController_->textWillChange(textInput);
}

void OrvalaViewController::textDidChange(platform::HostTextField* textInput) {
  if (keyboardController_) keyboardController_->textDidChange(textInput);
}

void OrvalaViewController::selectionWillChange(platform::HostTextField* textInput) {
  if (keyboardController_) keyboardController_->selectionWillChange(textInput);
}

void OrvalaViewController::selectionDidChange(platform::HostTextField* textInput) {
  if (keyboardController_) keyboardController_->selectionDidChange(textInput);
}

}  // namespace orvala
