/*
 * Shows one language's on/off row and its layouts, and writes each tap back to the language
 * object. A tap runs in a fixed order: the setter changes the preference and reloads the table,
 * whose cells read the new state back from the same object, and then a background job refreshes
 * the keyboard's list of enabled languages. The screen keeps no second copy of the state, so the
 * rows follow whatever the object reports.
 */
#include "Orvala/LanguagePacks/LanguagePreferencesViewController.h"

#include "Orvala/Shell/SettingsCells.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Bundle.h"

namespace orvala {
namespace {

// No language and a language without a list of layouts both give an empty vector, so callers need
// no separate case.
std::vector<LayoutDef> layoutsOf(const std::optional<LanguageObject>& language) {
  if (!language) return {};
  return language->availableLayouts().value_or(std::vector<LayoutDef>{});
}

}  // namespace

LanguagePreferencesViewController::LanguagePreferencesViewController()
    : TableViewController(platform::TableViewStyle::Grouped) {}

void LanguagePreferencesViewController::setLanguageObject(std::optional<LanguageObject> language) {
  languageObject_ = std::move(language);
  // Clearing the language leaves the previous title in place. The table is not reloaded here
  // either.
  if (languageObject_) setTitle(languageObject_->name);
}

bool LanguagePreferencesViewController::enabled() const { return languageObject_ && languageObject_->isEnabled(); }

void LanguagePreferencesViewController::setEnabled(bool enabled) {
  // Without a language nothing is written, but the table is still reloaded.
  if (languageObject_) languageObject_->setEnabled(enabled);
  tableView()->reloadData();
}

std::string LanguagePreferencesViewController::layout() const {
  return languageObject_ ? languageObject_->currentLayout() : std::string();
}

void LanguagePreferencesViewController::setLayout(const std::string& layout) {
  if (languageObject_) languageObject_->setCurrentLayout(layout);
  tableView()->reloadData();
}

platform::DispatchQueue& LanguagePreferencesViewController::syncQueue() {
  // One queue for all instances of the screen, created on first use; syncs from two screens opened
  // in turn still run one after the other.
  static const std::shared_ptr<platform::DispatchQueue> queue =
      platform::DispatchQueue::makeSerial("Orvala.LanguagePreferencesSync");
  return *queue;
}

void LanguagePreferencesViewController::syncLanguagePreferences() {
  // The job captures nothing and reads the disk when it runs, not when it is queued. If it starts
  // after a second tap has been written, it already sees that tap.
  syncQueue().async([] { OrvalaSharedSettingsManager().setEnabledLanguages(read_enabled_languages_from_disk()); });
}

void LanguagePreferencesViewController::viewDidLoad() { TableViewController::viewDidLoad(); }

void LanguagePreferencesViewController::registerCells(platform::TableView& table) {
  // Must stay ToggleSwitchCell: cellForRowAtIndexPath casts the dequeued cell to that class and
  // uses the result.
  table.registerCellClass<ToggleSwitchCell>(kToggleCell);
  table.registerCellStyle(kLayoutCell, platform::TableViewCellStyle::Default);
}

std::optional<std::string> LanguagePreferencesViewController::titleForHeaderInSection(platform::TableView&,
                                                                                      int section) {
  if (section == 1) return std::string("Keyboard Layouts");
  return std::nullopt;
}

int LanguagePreferencesViewController::numberOfRowsInSection(platform::TableView&, int section) {
  if (section == 0) return languageObject_ ? 1 : 0;
  if (section == 1) return static_cast<int>(layoutsOf(languageObject_).size());
  return 0;
}

std::shared_ptr<platform::TableViewCell> LanguagePreferencesViewController::cellForRowAtIndexPath(
    platform::TableView& table, platform::IndexPath indexPath) {
  if (indexPath.section == 0) {
    auto cell =
        std::dynamic_pointer_cast<ToggleSwitchCell>(table.dequeueReusableCellWithIdentifier(kToggleCell, indexPath));
    if (auto title = cell->labelTitle()) title->setText(platform::Bundle::main()->localizedString("Enabled"));
    if (auto toggle = cell->toggleSwitch()) toggle->setOn(enabled(), true);
    return cell;
  }
  const auto layouts = layoutsOf(languageObject_);
  // The cast to size_t also turns a negative row into a huge number, so one comparison rejects
  // both ends.
  if (indexPath.section == 1 && static_cast<size_t>(indexPath.row()) < layouts.size()) {
    auto cell = table.dequeueReusableCellWithIdentifier(kLayoutCell, indexPath);
    const LayoutDef& def = layouts[static_cast<size_t>(indexPath.row())];
    cell->textLabel()->setText(def.name);
    if (def.identifier == layout()) {
      table.selectRowAtIndexPath(indexPath, false);
      cell->setAccessoryType(platform::TableViewCellAccessoryType::Checkmark);
    } else {
      // Reused cells keep their accessory, so the checkmark has to be cleared explicitly on the
      // other rows.
      cell->setAccessoryType(platform::TableViewCellAccessoryType::None);
    }
    return cell;
  }
  return std::make_shared<platform::TableViewCell>();
}

void LanguagePreferencesViewController::didSelectRowAtIndexPath(platform::TableView&, platform::IndexPath indexPath) {
  if (indexPath.section == 0) {
    setEnabled(!enabled());
  } else if (indexPath.section == 1) {
    const auto layouts = layoutsOf(languageObject_);
    if (static_cast<size_t>(indexPath.row()) < layouts.size())
      setLayout(layouts[static_cast<size_t>(indexPath.row())].identifier);
  }
  // Comes after the setters, because the sync must find the new preference already written.
  syncLanguagePreferences();
}

}  // namespace orvala
