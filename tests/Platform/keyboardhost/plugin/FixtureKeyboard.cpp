// A keyboard plug-in for the host's tests: its principal controller asks for a height of 260
// points and says in the log what the host tells it, so a test can follow it from outside.
#include <memory>
#include <string>

#include "Platform/foundation/Log.h"
#include "Platform/keyboardhost/ExtensionMain.h"
#include "Platform/keyboardhost/InputViewController.h"
#include "Platform/ui/layout/LayoutConstraint.h"
#include "Platform/ui/views/View.h"

namespace {

// One count for the whole loaded plug-in. It is raised before use, so the first controller is
// number 1, and the host's tests tell controllers apart by it.
int controllersMade = 0;

// Gives the keyboard type's number, or "default" when unset, then "secure" or "plain", where an
// unset secure entry counts as plain. A secure AsciiCapable field gives "1/secure", which the
// host's tests look for; a null field gives "none".
std::string describeTraits(platform::HostTextField* field) {
  if (!field) return "none";
  const auto traits = field->textInputTraits();
  const std::string type = traits.keyboardType ? std::to_string(static_cast<int>(*traits.keyboardType)) : "default";
  return type + "/" + (traits.secureTextEntry.value_or(false) ? "secure" : "plain");
}

class FixtureKeyboardViewController : public platform::InputViewController {
 public:
  FixtureKeyboardViewController() : number_(++controllersMade) {}

  void viewDidLoad() override {
    auto height = platform::LayoutConstraint::constraintWithItem(inputView(), platform::LayoutAttribute::Height,
                                                                 platform::LayoutRelation::Equal, nullptr,
                                                                 platform::LayoutAttribute::NotAnAttribute, 1, 260);
    // Outranks the host's own height at 500. It is set before the constraint is added, so the
    // height never takes part at another priority.
    height->setPriority(950);
    inputView()->addConstraint(height);
    platform::systemLog("fixture " + std::to_string(number_) + ": loaded");
  }
  void textWillChange(platform::HostTextField* field) override {
    platform::systemLog("fixture " + std::to_string(number_) + ": textWillChange " + describeTraits(field));
  }
  void textDidChange(platform::HostTextField* field) override {
    platform::systemLog("fixture " + std::to_string(number_) + ": textDidChange " + describeTraits(field));
  }

 private:
  int number_;
};

}  // namespace

// Makes the class available under its name, the string a test hands to loadPlugin; renaming the
// class means changing the tests too.
ORVALA_REGISTER_PRINCIPAL_CLASS(FixtureKeyboardViewController);

// C linkage keeps the symbol's name unmangled and default visibility exports it, so it can be
// found by name in the built library.
extern "C" __attribute__((visibility("default"))) int OrvalaExtensionEntry(int argc, char** argv) {
  return platform::extensionMain(argc, argv);
}
