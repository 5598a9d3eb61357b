#pragma once
// The setup guide: six numbered steps that tell the user how to add the keyboard in the system's
// settings, and a button that opens the Settings app. It closes itself when the app returns to
// the foreground with the keyboard added (only then: it does not test the keyboard when it first
// appears). Storyboard "SetupEnableView" (AppStoryboards.h). Main thread only.

#include <memory>

#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/controls/Button.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/text/AttributedString.h"

namespace orvala {

// The guide's instructions: 13 runs, the names of the places to tap emphasised.
platform::AttributedString setupInstructionText();

class SetupEnableViewController : public platform::ViewController {
 public:
  SetupEnableViewController();

  std::shared_ptr<platform::Label> setupLabel() const { return setupLabel_.lock(); }
  void setSetupLabel(const std::shared_ptr<platform::Label>& label) { setupLabel_ = label; }

  // The storyboard's views: the instructions over a dark background and the settings button.
  void loadView() override;
  void viewDidLoad() override;
  // Registers for the foreground notification (once, for as long as the guide lives).
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The foreground handler: asks the presenter to dismiss the guide, animated, when the keyboard
  // is enabled; otherwise, or with no presenter, nothing.
  void dismissSetupViewIfKeyboardEnabled();
  // Writes the settings URL to standard output and asks the application to open it.
  void openSettings();

 private:
  std::weak_ptr<platform::Label> setupLabel_;
  std::shared_ptr<platform::Button> settingsButton_;
};

}  // namespace orvala
