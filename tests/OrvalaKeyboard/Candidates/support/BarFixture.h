#pragma once
// A candidate bar 320 × 40 embedded in a host view controller in a window, with a recording
// event receiver, on the virtual clock.

#include <memory>

#include "CandidatesTestSupport.h"
#include "OrvalaKeyboard/Candidates/CandidateViewController.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/views/Window.h"

namespace orvala::testing {

class BarFixture : public ViewTestBase {
 protected:
  BarFixture();
  ~BarFixture() override;

  // Shows the list, runs the main loop a little (the bar scrolls back animated) and makes the
  // present the helpers' origin.
  void show(const std::shared_ptr<Candidates>& list);
  // The centre of item `item` on screen, in window coordinates.
  platform::Point itemCentre(int item);
  // A finger held on `point` from `at` for `hold` seconds.
  void press(platform::Point point, double at, double hold) { ViewTestBase::press(*window, point, at, hold); }
  // The texts of the cells on screen, in item order.
  std::vector<std::string> visibleTexts();
  std::shared_ptr<CandidateCell> cellAt(int item);

  std::shared_ptr<platform::Window> window;
  std::shared_ptr<platform::ViewController> host;
  std::shared_ptr<CandidateViewController> bar;
  std::shared_ptr<RecordingReceiver> receiver;
};

}  // namespace orvala::testing
