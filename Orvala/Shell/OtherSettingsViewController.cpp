#include "Orvala/Shell/OtherSettingsViewController.h"

#include <algorithm>
#include <regex>

#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "Platform/ui/app/Device.h"

namespace orvala {

OtherSettingsViewController::OtherSettingsViewController()
    : SettingsTableViewController(
          "Keyboard Settings",
          {OrvalaSetting::Autocorrect, OrvalaSetting::Autocaps, OrvalaSetting::DoublespacePunctuation,
           OrvalaSetting::DisplayUppercase, OrvalaSetting::EmojiPrediction, OrvalaSetting::OneHandedButton,
           OrvalaSetting::ShowSpacebar, OrvalaSetting::Sounds, OrvalaSetting::SmartSpace}) {
  if (DEVELOPMENT) setOrderedDebugToggleSettings({OrvalaSetting::ShowDebugScores});
}

bool showsOneHandedButtonSetting(const std::optional<std::string>& hardwareModelIdentifier) {
  static const std::regex pattern("iPhone[789]");
  return hardwareModelIdentifier && std::regex_search(*hardwareModelIdentifier, pattern);
}

void OtherSettingsViewController::viewDidLoad() {
  SettingsTableViewController::viewDidLoad();
  if (showsOneHandedButtonSetting(platform::Device::hardwareModelIdentifier())) return;
  std::vector<OrvalaSetting> toggles = orderedToggleSettings();
  const auto first = std::find(toggles.begin(), toggles.end(), OrvalaSetting::OneHandedButton);
  if (first != toggles.end()) toggles.erase(first);
  setOrderedToggleSettings(std::move(toggles));
  tableView()->reloadData();
}

}  // namespace orvala
