#include "Orvala/Shell/SettingsTableViewController.h"

#include <cmath>

#include "Orvala/Shell/SettingsCells.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/text/Font.h"

namespace orvala {

using platform::IndexPath;
using platform::TableView;

SettingsTableViewController::SettingsTableViewController(std::string title, std::vector<OrvalaSetting> toggleSettings)
    : TableViewController(platform::TableViewStyle::Grouped), orderedToggleSettings_(std::move(toggleSettings)) {
  setTitle(std::move(title));
  navigationItem().setLeftBarButtonItem(std::make_shared<platform::BarButtonItem>(
      "Back", [this](platform::BarButtonItem& item) { backButtonAction(&item); }));
}

void SettingsTableViewController::backButtonAction(const void*) {
  if (auto presenting = presentingViewController()) presenting->dismissViewControllerAnimated(true);
}

void SettingsTableViewController::registerCells(TableView& table) {
  table.registerCellClass<ToggleSwitchCell>(kToggleCellIdentifier);
  table.registerCellClass<SliderCell>(kSliderCellIdentifier);
  table.setRowHeight(48);
}

std::optional<SettingsTableViewController::SectionSetting> SettingsTableViewController::settingForSection(
    int section) const {
  if (section < 0) return std::nullopt;
  auto s = static_cast<std::size_t>(section);
  if (s < orderedToggleSettings_.size()) return SectionSetting{orderedToggleSettings_[s], false};
  s -= orderedToggleSettings_.size();
  if (s < orderedSliderSettings_.size()) return SectionSetting{orderedSliderSettings_[s], true};
  s -= orderedSliderSettings_.size();
  if (s < orderedDebugToggleSettings_.size()) return SectionSetting{orderedDebugToggleSettings_[s], false};
  return std::nullopt;
}

int SettingsTableViewController::numberOfSectionsInTableView(TableView&) {
  return static_cast<int>(orderedToggleSettings_.size() + orderedSliderSettings_.size() +
                          orderedDebugToggleSettings_.size());
}

int SettingsTableViewController::numberOfRowsInSection(TableView&, int) { return 1; }

bool SettingsTableViewController::canEditRowAtIndexPath(TableView&, IndexPath) { return false; }

std::optional<std::string> SettingsTableViewController::titleForFooterInSection(TableView&, int section) {
  const auto entry = settingForSection(section);
  if (!entry) return std::nullopt;
  auto description = localizedDescription(entry->setting);
  if (!description || description->empty()) return std::nullopt;
  return description;
}

std::optional<platform::Float> SettingsTableViewController::heightForFooterInSection(TableView& table, int section) {
  // The footer label wraps within the table's width less its margins; room for every line.
  const auto text = titleForFooterInSection(table, section);
  if (!text) return std::nullopt;
  platform::Label measure;
  measure.setNumberOfLines(0);
  measure.setFont(platform::Font::systemFontOfSize(13));
  measure.setText(*text);
  const platform::Float height = measure.sizeThatFits({table.bounds().size.width - 30, 0}).height;
  return std::max<platform::Float>(28, std::ceil(height) + 14);
}

std::shared_ptr<platform::TableViewCell> SettingsTableViewController::cellForRowAtIndexPath(TableView& table,
                                                                                            IndexPath indexPath) {
  const auto entry = settingForSection(indexPath.section);
  if (!entry) return table.dequeueReusableCellWithIdentifier(kToggleCellIdentifier, indexPath);
  auto cell = table.dequeueReusableCellWithIdentifier(entry->isSlider ? kSliderCellIdentifier : kToggleCellIdentifier,
                                                      indexPath);
  if (entry->isSlider) {
    fillSliderCell(*cell, entry->setting);
  } else {
    fillToggleCell(*cell, entry->setting);
  }
  return cell;
}

void SettingsTableViewController::fillToggleCell(platform::TableViewCell& cell, OrvalaSetting setting) {
  auto* toggleCell = dynamic_cast<ToggleSwitchCell*>(&cell);
  if (!toggleCell) return;
  if (auto label = toggleCell->labelTitle()) label->setText(localizedTitle(setting).value_or(""));
  if (auto toggle = toggleCell->toggleSwitch()) toggle->setOn(settingsManager_.boolForSetting(setting), false);
}

void SettingsTableViewController::fillSliderCell(platform::TableViewCell& cell, OrvalaSetting setting) {
  auto* sliderCell = dynamic_cast<SliderCell*>(&cell);
  if (!sliderCell) return;
  if (auto label = sliderCell->titleLabel()) label->setText(localizedTitle(setting).value_or(""));
  const std::optional<float> value = settingsManager_.floatForSetting(setting);
  if (!value) return;
  if (auto slider = sliderCell->slider()) slider->setValue(*value, false);
  if (auto label = sliderCell->sliderLabel()) label->setText(floatValueText(*value));
}

void SettingsTableViewController::didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) {
  const auto cell = table.cellForRowAtIndexPath(indexPath);
  const auto entry = settingForSection(indexPath.section);
  if (!cell || !entry) return;
  if (auto* toggleCell = dynamic_cast<ToggleSwitchCell*>(cell.get()); toggleCell && !entry->isSlider) {
    const auto toggle = toggleCell->toggleSwitch();
    if (!toggle) return;
    const bool wanted = !toggle->isOn();
    toggle->setOn(wanted, true);
    settingsManager_.setSetting(entry->setting, wanted);
    const bool stored = settingsManager_.boolForSetting(entry->setting);
    if (stored != wanted) {
      platform::systemLog("Settings: could not store " + rawValue(entry->setting) + "; it stays " +
                          (stored ? "on" : "off"));
      toggle->setOn(stored, true);
    }
    return;
  }
  if (auto* sliderCell = dynamic_cast<SliderCell*>(cell.get()); sliderCell && entry->isSlider) {
    const auto slider = sliderCell->slider();
    if (!slider) return;
    const auto wanted = static_cast<float>(slider->value());
    settingsManager_.setSetting(entry->setting, wanted);
    const std::optional<float> stored = settingsManager_.floatForSetting(entry->setting);
    if (stored != wanted) {
      platform::systemLog("Settings: could not store " + rawValue(entry->setting));
      if (stored) {
        slider->setValue(*stored, true);
        if (auto label = sliderCell->sliderLabel()) label->setText(floatValueText(*stored));
      }
    }
  }
}

}  // namespace orvala
