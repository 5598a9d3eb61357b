#pragma once
// The keyboard settings screen: the keyboard's on/off options, one section each, over the shared
// suite where the keyboard reads them. The one-handed-mode row is shown only on devices whose
// hardware model identifier matches "iPhone[789]"; development builds add the debug-scores row.
// Its storyboard is "OtherSettings" (AppStoryboards.h). Main thread only.

#include "Orvala/Shell/SettingsTableViewController.h"

namespace orvala {

class OtherSettingsViewController : public SettingsTableViewController {
 public:
  OtherSettingsViewController();

  // Runs the device rule before the table first asks for its sections.
  void viewDidLoad() override;
};

// Whether the one-handed-mode row is shown on a device with that model identifier.
bool showsOneHandedButtonSetting(const std::optional<std::string>& hardwareModelIdentifier);

}  // namespace orvala
