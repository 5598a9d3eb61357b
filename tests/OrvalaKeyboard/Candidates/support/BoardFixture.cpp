#include "BoardFixture.h"

#include <map>

#include "OrvalaKeyboard/TextEngine/RichTextDocumentProxy.h"
#include "Platform/ui/app/Device.h"
#include "Platform/ui/app/Screen.h"

namespace orvala::testing {

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;
using platform::Rect;

void StandInHost::viewDidLoad() {
  platform::ViewController::viewDidLoad();
  container = std::make_shared<platform::View>();
  container->setTranslatesAutoresizingMaskIntoConstraints(false);
  view()->addSubview(container);
  const auto& root = view();
  // With no second item the constraint is a plain constant, a height of 216 points. It is kept in
  // a member so that heightConstraint() can hand it to the board.
  inputHeight = LayoutConstraint::constraintWithItem(container, LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
                                                     LayoutAttribute::NotAnAttribute, 1, 216);
  // The top is left free: with the bottom pinned, a change of the height constant moves only the
  // container's upper edge.
  LayoutConstraint::activateConstraints({
      inputHeight,
      LayoutConstraint::constraintWithItem(container, LayoutAttribute::Left, LayoutRelation::Equal, root,
                                           LayoutAttribute::Left, 1, 0),
      LayoutConstraint::constraintWithItem(container, LayoutAttribute::Right, LayoutRelation::Equal, root,
                                           LayoutAttribute::Right, 1, 0),
      LayoutConstraint::constraintWithItem(container, LayoutAttribute::Bottom, LayoutRelation::Equal, root,
                                           LayoutAttribute::Bottom, 1, 0),
  });
}

// The host's view must be loaded first, since viewDidLoad() makes the container. No top or height
// is set here, so the controller's view must get its height from elsewhere.
void StandInHost::displayContentController(std::shared_ptr<platform::ViewController> controller) {
  addChildViewController(controller);
  const auto& v = controller->view();
  v->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(v);
  LayoutConstraint::activateConstraints({
      LayoutConstraint::constraintWithItem(v, LayoutAttribute::Left, LayoutRelation::Equal, container,
                                           LayoutAttribute::Left, 1, 0),
      LayoutConstraint::constraintWithItem(v, LayoutAttribute::Right, LayoutRelation::Equal, container,
                                           LayoutAttribute::Right, 1, 0),
      LayoutConstraint::constraintWithItem(v, LayoutAttribute::Bottom, LayoutRelation::Equal, container,
                                           LayoutAttribute::Bottom, 1, 0),
  });
  controller->didMoveToParentViewController(this);
}

BoardFixture::BoardFixture() = default;

// The views go first, while the device they were built for is still set. Without the resets a
// landscape screen or an iPad model would carry over into the next test.
BoardFixture::~BoardFixture() {
  board.reset();
  host.reset();
  window.reset();
  platform::Screen::mainScreen().setOrientation(platform::InterfaceOrientation::Portrait);
  platform::Device::setHardwareModelIdentifier(std::nullopt);
  platform::Device::setUserInterfaceIdiom(std::nullopt);
}

void BoardFixture::fitWindowToScreen() { window->setFrame(platform::Screen::mainScreen().bounds()); }

void BoardFixture::makeBoard(const std::string& model, bool withEngine) {
  // The model and idiom are set before the window is made, because the window takes its frame from
  // the main screen.
  platform::Device::setHardwareModelIdentifier(model);
  // rfind with position 0 only matches a prefix: "iPad4,1" gives 0 and so Pad, "iPhone7,2" gives
  // npos and so Phone.
  platform::Device::setUserInterfaceIdiom(model.rfind("iPad", 0) == 0 ? platform::UserInterfaceIdiom::Pad
                                                                      : platform::UserInterfaceIdiom::Phone);
  window = std::make_shared<platform::Window>(platform::Screen::mainScreen().bounds());
  host = std::make_shared<StandInHost>();
  window->setRootViewController(host);
  engineObject = std::make_shared<FakeDisambiguator>();
  // Without an engine the host's shared engine stays null, while engineObject exists in both
  // cases.
  if (withEngine) {
    // The host owns the engine built on this proxy, so the proxy gets only a weak pointer back to
    // the host; a strong one could keep both alive for good.
    auto proxy = std::make_shared<RichTextDocumentProxy>(std::weak_ptr<platform::TextDocumentProxyProvider>(host));
    host->engine = TextEngine::create(engineObject, proxy);
  }
  remakeBoard();
}

void BoardFixture::remakeBoard() {
  if (board) {
    // As after "ABC" and the emoji key again: the letter keyboard hands its engine over anew.
    auto engine = host->engine;
    // The engine was copied before this call and is put back after it, so the new board finds the
    // same engine whatever the old one leaves in the host.
    board->hostWillDisappear();
    host->engine = engine;
    board->view()->removeFromSuperview();
    board->removeFromParentViewController();
  }
  board = std::make_shared<EmojiViewController>();
  board->setHost(host);
  board->embedKeyboardViewController();
  board->hostDidAppear();
  layout();
  // Blocks queued while the board was embedded and laid out run here; the second layout then
  // places what they changed.
  platform::RunLoop::main().drain();
  layout();
}

platform::Point BoardFixture::itemCentre(int item) {
  const auto a = board->emojiView()->layoutAttributesForItemAtIndexPath(platform::IndexPath::forItem(item, 0));
  EXPECT_TRUE(a);
  if (!a) return {};
  return board->emojiView()->convertPointToView(a->center(), nullptr);
}

std::vector<std::string> BoardFixture::visibleEmoji() {
  std::map<int, std::string> byItem;
  for (const auto& cell : board->emojiView()->visibleCells()) {
    const auto path = board->emojiView()->indexPathForCell(cell.get());
    // A cell without a text still takes its place in the result, as an empty string.
    if (auto c = std::dynamic_pointer_cast<EmojiCollectionViewCell>(cell); c && path)
      byItem[path->item] = c->text().value_or("");
  }
  std::vector<std::string> texts;
  for (const auto& [item, text] : byItem) texts.push_back(text);
  return texts;
}

}  // namespace orvala::testing
