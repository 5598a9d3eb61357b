/*
 * Puts a candidate bar into a small window and lets tests show a list and look up its cells by
 * item number. The constructor wires window, host, bar and receiver together; show() then passes a
 * list to the bar and lets the main loop and the layout settle, so the lookups that follow read
 * finished cells.
 */
#include "BarFixture.h"

#include <map>

namespace orvala::testing {

using platform::Rect;

BarFixture::BarFixture() {
  window = std::make_shared<platform::Window>(Rect(0, 0, 320, 60));
  host = std::make_shared<platform::ViewController>();
  window->setRootViewController(host);
  host->view()->setBackgroundColor(platform::Color::fromRGBA(0.82, 0.84, 0.86, 1));
  bar = std::make_shared<CandidateViewController>();
  host->addChildViewController(bar);
  host->view()->addSubview(bar->view());
  bar->view()->setAutoresizingMask(platform::ViewAutoresizingNone);
  bar->view()->setFrame(Rect(0, 10, 320, 40));
  bar->didMoveToParentViewController(host.get());
  receiver = std::make_shared<RecordingReceiver>();
  bar->setEventReceiver(receiver);
  window->layoutIfNeeded();
}

// The main loop is shared by the whole process, so work still queued for this bar would otherwise
// run in a later test.
BarFixture::~BarFixture() { platform::RunLoop::main().reset(); }

void BarFixture::show(const std::shared_ptr<Candidates>& list) {
  bar->updateCandidates(*list);
  platform::RunLoop::main().runFor(0.4);
  window->layoutIfNeeded();
  // Taken after the 0.4 seconds have run, so a touch at time 0 comes after the scroll back.
  setOriginNow();
}

platform::Point BarFixture::itemCentre(int item) {
  const auto attributes =
      bar->collectionView()->layoutAttributesForItemAtIndexPath(platform::IndexPath::forItem(item, 0));
  EXPECT_TRUE(attributes);
  // EXPECT_TRUE does not stop the test, so a missing item must return here before its attributes
  // are read.
  if (!attributes) return {};
  return bar->collectionView()->convertPointToView(attributes->center(), nullptr);
}

std::vector<std::string> BarFixture::visibleTexts() {
  // Keyed by item number because visible cells need not come in item order; the map sorts them.
  std::map<int, std::string> byItem;
  for (const auto& cell : bar->collectionView()->visibleCells()) {
    const auto path = bar->collectionView()->indexPathForCell(cell.get());
    if (auto candidate = std::dynamic_pointer_cast<CandidateCell>(cell); candidate && path) {
      byItem[path->item] = candidate->text();
    }
  }
  std::vector<std::string> texts;
  for (const auto& [item, text] : byItem) texts.push_back(text);
  return texts;
}

std::shared_ptr<CandidateCell> BarFixture::cellAt(int item) {
  return std::dynamic_pointer_cast<CandidateCell>(
      bar->collectionView()->cellForItemAtIndexPath(platform::IndexPath::forItem(item, 0)));
}

}  // namespace orvala::testing
