#pragma once
// What the keyboard-settings and privacy screens share: a grouped table with one section per
// setting, each a single row (a switch, or a slider) with the setting's description as the
// section's footer, over the shared settings suite.
//
// Sections in order: the switch rows of `orderedToggleSettings`, the slider rows of
// `orderedSliderSettings`, then the switch rows of `orderedDebugToggleSettings`. Values are read
// each time a row is filled and written at once on a row tap; the screen keeps no copies. A
// write the suite does not keep (no suite, or a failed write) is logged and the row shows the
// stored value again, so the screen never shows a change that was not saved.
//
// The screen is presented inside a navigation controller; its bar's left item closes it
// (backButtonAction). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/ui/controllers/TableViewController.h"

namespace orvala {

class SettingsTableViewController : public platform::TableViewController {
 public:
  SettingsTableViewController(std::string title, std::vector<OrvalaSetting> toggleSettings);

  const std::vector<OrvalaSetting>& orderedToggleSettings() const { return orderedToggleSettings_; }
  void setOrderedToggleSettings(std::vector<OrvalaSetting> settings) { orderedToggleSettings_ = std::move(settings); }
  const std::vector<OrvalaSetting>& orderedSliderSettings() const { return orderedSliderSettings_; }
  const std::vector<OrvalaSetting>& orderedDebugToggleSettings() const { return orderedDebugToggleSettings_; }
  void setOrderedDebugToggleSettings(std::vector<OrvalaSetting> settings) {
    orderedDebugToggleSettings_ = std::move(settings);
  }
  OrvalaSharedSettingsManager& settingsManager() { return settingsManager_; }

  // The presenting controller dismisses the presented navigation controller, animated.
  void backButtonAction(const void* sender);

  void registerCells(platform::TableView& table) override;

  int numberOfSectionsInTableView(platform::TableView& tableView) override;
  int numberOfRowsInSection(platform::TableView& tableView, int section) override;
  std::optional<std::string> titleForFooterInSection(platform::TableView& tableView, int section) override;
  bool canEditRowAtIndexPath(platform::TableView& tableView, platform::IndexPath indexPath) override;
  std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& tableView,
                                                                 platform::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(platform::TableView& tableView, platform::IndexPath indexPath) override;
  std::optional<platform::Float> heightForFooterInSection(platform::TableView& tableView, int section) override;

  // The setting of section `section`, and whether it is shown as a slider; nothing past the end.
  struct SectionSetting {
    OrvalaSetting setting;
    bool isSlider;
  };
  std::optional<SectionSetting> settingForSection(int section) const;

 private:
  void fillToggleCell(platform::TableViewCell& cell, OrvalaSetting setting);
  void fillSliderCell(platform::TableViewCell& cell, OrvalaSetting setting);

  OrvalaSharedSettingsManager settingsManager_;
  std::vector<OrvalaSetting> orderedToggleSettings_;
  std::vector<OrvalaSetting> orderedSliderSettings_;
  std::vector<OrvalaSetting> orderedDebugToggleSettings_;
};

}  // namespace orvala
