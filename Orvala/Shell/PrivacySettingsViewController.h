#pragma once
// The privacy screen: sharing of anonymous usage data and of anonymous typing data, one switch
// section each, over the shared suite (the keyboard stops recording usage once it reads usage
// data off). Its bar's right item opens the maker's full-access help page. Its storyboard is
// "PrivacySettings" (AppStoryboards.h). Main thread only.

#include "Orvala/Shell/SettingsTableViewController.h"

namespace orvala {

class PrivacySettingsViewController : public SettingsTableViewController {
 public:
  PrivacySettingsViewController();

  // Opens the full-access help page in the browser; stores nothing.
  void moreInfoButtonAction(const void* sender);
};

}  // namespace orvala
