/*
 * Puts a controller's callbacks and its root view's layout pass into one list, so a test can
 * compare their order in a single sequence. ProbeViewController makes the ProbeView in loadView
 * and gives it the same list and a name derived from its own. Both keep the list by reference, so
 * it must outlive them.
 */
#pragma once
// A view controller that writes each callback it receives into a shared list, as
// "<name>.<callback>", for tests of the order of callbacks.
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/views/View.h"

namespace platform::testing {

using EventLog = std::vector<std::string>;

// A root view that records its own layout pass between the controller's hooks.
class ProbeView : public View {
 public:
  ProbeView(EventLog& log, std::string name) : View(Rect(0, 0, 320, 480)), log_(log), name_(std::move(name)) {}
  void layoutSubviews() override { log_.push_back(name_ + ".layoutSubviews"); }

 private:
  EventLog& log_;
  std::string name_;
};

class ProbeViewController : public ViewController {
 public:
  ProbeViewController(EventLog& log, std::string name) : log_(log), name_(std::move(name)) {}

  void loadView() override {
    note("loadView");
    // A controller named "home" gets a view named "home.view", whose layout pass is logged as
    // "home.view.layoutSubviews".
    setView(std::make_shared<ProbeView>(log_, name_ + ".view"));
  }
  void viewDidLoad() override { note("viewDidLoad"); }
  // The only appearance callback whose entry tells whether the change is animated; the other three
  // drop the flag.
  void viewWillAppear(bool animated) override { note(animated ? "viewWillAppear(animated)" : "viewWillAppear"); }
  void viewDidAppear(bool) override { note("viewDidAppear"); }
  void viewWillDisappear(bool) override { note("viewWillDisappear"); }
  void viewDidDisappear(bool) override { note("viewDidDisappear"); }
  void viewWillLayoutSubviews() override { note("viewWillLayoutSubviews"); }
  void viewDidLayoutSubviews() override { note("viewDidLayoutSubviews"); }
  void updateViewConstraints() override { note("updateViewConstraints"); }
  void willMoveToParentViewController(ViewController* parent) override {
    note(parent ? "willMoveToParent" : "willMoveToParent(none)");
  }
  void didMoveToParentViewController(ViewController* parent) override {
    note(parent ? "didMoveToParent" : "didMoveToParent(none)");
  }
  void willAnimateRotationToInterfaceOrientation(InterfaceOrientation o, double duration) override {
    note("willAnimateRotation");
    // The note comes first, so anything the base class causes is logged after it.
    ViewController::willAnimateRotationToInterfaceOrientation(o, duration);
  }
  bool shouldAutorotate() const override { return autorotates; }
  InterfaceOrientationMask supportedInterfaceOrientations() const override { return orientations; }

  const std::string& name() const { return name_; }
  // These two fields are read each time the controller is asked, so a test can change the answers
  // between two rotations.
  bool autorotates = true;
  InterfaceOrientationMask orientations = InterfaceOrientationMaskAll;

 private:
  void note(const std::string& what) { log_.push_back(name_ + "." + what); }
  EventLog& log_;
  std::string name_;
};

}  // namespace platform::testing
