#include "Orvala/Shell/PrivacySettingsViewController.h"

#include "Orvala/Shell/AppAddresses.h"
#include "Orvala/Shell/ShareLinks.h"

namespace orvala {

PrivacySettingsViewController::PrivacySettingsViewController()
    : SettingsTableViewController("Privacy Control", {OrvalaSetting::UsageData, OrvalaSetting::TypingData}) {
  navigationItem().setRightBarButtonItem(std::make_shared<platform::BarButtonItem>(
      "Info", [this](platform::BarButtonItem& item) { moreInfoButtonAction(&item); }));
}

void PrivacySettingsViewController::moreInfoButtonAction(const void*) { openURLString(fullAccessHelpPage()); }

}  // namespace orvala
