/*
 * Shows the keyboard settings as a stack of grouped lists over the app's front controller. Each
 * list screen that depends on the stored keyboards takes a fresh copy of them in viewWillAppear,
 * before its base reloads the table, so going back after a change shows the new state without any
 * notification between screens. Row counts, cells and taps then all index into that copy. Changes
 * go straight to the system's list through the SystemKeyboards functions. open and returnToApp are
 * a pair: one puts the application in the background, the other brings it back, and a weak pointer
 * remembers which settings are open in between.
 */
#include "Platform/keyboardhost/KeyboardSettings.h"

#include <algorithm>

#include "Platform/foundation/Log.h"
#include "Platform/keyboardhost/SystemKeyboards.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/controllers/TableViewController.h"
#include "Platform/ui/controls/Switch.h"

namespace platform {
namespace {

// One reuse identifier serves the rows of all the screens, so a dequeued cell may have been
// dressed for another row.
constexpr const char* kCell = "keyboardSettingsCell";

// Held weakly, so remembering the open settings does not keep them alive; once they are destroyed,
// current() answers null by itself.
std::weak_ptr<KeyboardSettings>& currentSettings() {
  static std::weak_ptr<KeyboardSettings> settings;
  return settings;
}

// A grouped list of plain rows; the screens below say what each row is and does.
class SettingsList : public TableViewController {
 public:
  explicit SettingsList(KeyboardSettings& settings)
      : TableViewController(TableViewStyle::Grouped), settings_(&settings) {}
  void registerCells(TableView& table) override { table.registerCellStyle(kCell, TableViewCellStyle::Default); }
  // Reloading on each appearance is what refreshes a screen when the one above it is popped.
  // Derived screens must update their own lists before calling this, since the reload asks them
  // for rows.
  void viewWillAppear(bool animated) override {
    TableViewController::viewWillAppear(animated);
    tableView()->reloadData();
  }

 protected:
  // Clears the accessory type and view as well as setting the title: a reused cell could otherwise
  // keep an arrow or a switch from its earlier row. Callers add their own accessory afterwards.
  std::shared_ptr<TableViewCell> row(TableView& table, IndexPath indexPath, const std::string& title) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCell, indexPath);
    cell->textLabel()->setText(title);
    cell->setAccessoryType(TableViewCellAccessoryType::None);
    cell->setAccessoryView(nullptr);
    return cell;
  }
  // The settings own their screens, so the pointer holds as long as a screen is shown.
  KeyboardSettings* settings_;
};

class KeyboardScreen : public SettingsList {
 public:
  KeyboardScreen(KeyboardSettings& settings, std::string bundleIdentifier)
      : SettingsList(settings), bundleIdentifier_(std::move(bundleIdentifier)) {
    // The name is looked up once, here; a keyboard that is not installed gets its identifier as
    // the title.
    setTitle(settings.nameOf(bundleIdentifier_));
  }
  int numberOfRowsInSection(TableView&, int) override { return 1; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath indexPath) override {
    auto cell = row(table, indexPath, KeyboardSettings::kAllowFullAccessTitle);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    auto toggle = std::make_shared<Switch>(Rect(0, 0, Switch::kSize.width, Switch::kSize.height));
    toggle->setOn(systemKeyboardHasFullAccess(bundleIdentifier_));
    // The handler captures a copy of the identifier rather than reading the screen's member, so it
    // needs nothing from the screen when it runs.
    const std::string identifier = bundleIdentifier_;
    toggle->addTarget(
        this, "allow full access",
        [identifier](Control& control, ControlEvents) {
          auto& sender = static_cast<Switch&>(control);
          // The switch has already moved when this runs. If the change cannot be stored, it is set
          // back to what the system's state says, so it does not show a grant that was not made.
          if (const Status stored = setSystemKeyboardFullAccess(identifier, sender.isOn()); !stored) {
            systemLog("Settings: " + stored.message());
            sender.setOn(systemKeyboardHasFullAccess(identifier));
          }
        },
        ControlEventValueChanged);
    cell->setAccessoryView(toggle);
    return cell;
  }
  // A tap on the row flips the switch, as a tap on the switch does.
  void didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) override {
    table.deselectRowAtIndexPath(indexPath, false);
    table.layoutIfNeeded();
    // Sending the value-changed event runs the same handler as a direct tap, so the change is
    // stored and rolled back in one place. A row without a cell, or whose accessory is not a
    // switch, is left alone.
    if (auto cell = table.cellForRowAtIndexPath(indexPath))
      if (auto* toggle = dynamic_cast<Switch*>(cell->accessoryView().get())) toggle->toggleSendingValueChanged();
  }
  std::optional<std::string> titleForFooterInSection(TableView&, int) override {
    return "Full access lets the keyboard use the network.";
  }

 private:
  std::string bundleIdentifier_;
};

class AddKeyboardScreen : public SettingsList {
 public:
  explicit AddKeyboardScreen(KeyboardSettings& settings) : SettingsList(settings) { setTitle("Add New Keyboard"); }
  // Offers the installed keyboards minus those already listed, in installed order: with A, B and C
  // installed and B listed, the rows are A and C.
  void viewWillAppear(bool animated) override {
    const auto added = systemKeyboards();
    choices_.clear();
    for (const InstalledKeyboard& keyboard : settings_->installed())
      if (std::find(added.begin(), added.end(), keyboard.bundleIdentifier) == added.end())
        choices_.push_back(keyboard.bundleIdentifier);
    SettingsList::viewWillAppear(animated);
  }
  int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(choices_.size()); }
  std::optional<std::string> titleForHeaderInSection(TableView&, int) override {
    return std::string("Keyboards of other makers");
  }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath indexPath) override {
    return row(table, indexPath, settings_->nameOf(choices_.at(static_cast<size_t>(indexPath.row()))));
  }
  void didSelectRowAtIndexPath(TableView&, IndexPath indexPath) override {
    if (indexPath.row() < 0 || static_cast<size_t>(indexPath.row()) >= choices_.size()) return;
    const std::string& identifier = choices_[static_cast<size_t>(indexPath.row())];
    // A failure is only logged and the screen still goes back; the list there is read again from
    // the system, so it shows what was really stored.
    if (const Status added = addSystemKeyboard(identifier); !added) systemLog("Settings: " + added.message());
    settings_->popViewControllerAnimated(true);
  }

 private:
  std::vector<std::string> choices_;
};

class KeyboardsScreen : public SettingsList {
 public:
  explicit KeyboardsScreen(KeyboardSettings& settings) : SettingsList(settings) { setTitle("Keyboards"); }
  void viewWillAppear(bool animated) override {
    added_ = systemKeyboards();
    SettingsList::viewWillAppear(animated);
  }
  // The extra row is "Add New Keyboard...", placed after the keyboards: with two added there are
  // three rows and index 2 is the extra one; with none, it is the only row.
  int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(added_.size()) + 1; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath indexPath) override {
    const auto index = static_cast<size_t>(indexPath.row());
    if (index >= added_.size()) return row(table, indexPath, KeyboardSettings::kAddNewKeyboardTitle);
    auto cell = row(table, indexPath, settings_->nameOf(added_[index]));
    // Null for a keyboard that is listed but not installed. Its row shows the bare identifier, has
    // no arrow, and a tap on it opens nothing; the tap handler below makes the same test, and the
    // two must agree.
    const InstalledKeyboard* keyboard = settings_->installedKeyboard(added_[index]);
    if (keyboard && keyboard->fromAnotherMaker) cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
  void didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) override {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto index = static_cast<size_t>(indexPath.row());
    if (index >= added_.size()) {
      settings_->pushViewController(std::make_shared<AddKeyboardScreen>(*settings_), true);
      return;
    }
    const InstalledKeyboard* keyboard = settings_->installedKeyboard(added_[index]);
    if (keyboard && keyboard->fromAnotherMaker)
      settings_->pushViewController(std::make_shared<KeyboardScreen>(*settings_, keyboard->bundleIdentifier), true);
  }

 private:
  // The copy the rows were built from. Taps are resolved against it rather than the live list, so
  // an index means the row the user saw.
  std::vector<std::string> added_;
};

}  // namespace

KeyboardSettings::KeyboardSettings(std::vector<InstalledKeyboard> installed, std::string appName)
    : installed_(std::move(installed)), appName_(std::move(appName)) {
  auto root = std::make_shared<KeyboardsScreen>(*this);
  root->navigationItem().setLeftBarButtonItem(
      std::make_shared<BarButtonItem>("Back to " + appName_, [this](BarButtonItem&) { returnToApp(); }));
  addChildViewController(root);
  root->didMoveToParentViewController(this);
}

std::shared_ptr<KeyboardSettings> KeyboardSettings::open(Window& window, std::vector<InstalledKeyboard> installed,
                                                         std::string appName) {
  // Follows the chain of presented controllers to its end, because the settings must come up over
  // whatever is in front, not over the root.
  std::shared_ptr<ViewController> front = window.rootViewController();
  if (!front) {
    systemLog("Settings: the window has no controller to open over");
    return nullptr;
  }
  while (auto presented = front->presentedViewController()) front = presented;
  auto settings = std::make_shared<KeyboardSettings>(std::move(installed), std::move(appName));
  Application::sharedApplication().enterBackground();
  front->presentViewController(settings, false);
  // A refusal is recognised by its effect: the settings have no presenting controller. The
  // application was already sent to the background, so it has to be brought back before giving up.
  if (settings->presentingViewController() == nullptr) {
    systemLog("Settings: the presentation was refused");
    Application::sharedApplication().enterForeground();
    return nullptr;
  }
  // Recorded only once the presentation has succeeded, so current() does not answer settings that
  // were refused.
  currentSettings() = settings;
  return settings;
}

std::shared_ptr<KeyboardSettings> KeyboardSettings::current() { return currentSettings().lock(); }

void KeyboardSettings::returnToApp() {
  // The completion holds a strong reference, which keeps the settings alive until the dismissal
  // has finished even if nobody else owns them by then.
  auto self = std::static_pointer_cast<KeyboardSettings>(shared_from_this());
  dismissViewControllerAnimated(false, [self] {
    // Clears the record only if it still names these settings; others opened in the meantime stay
    // current.
    if (currentSettings().lock() == self) currentSettings().reset();
    Application::sharedApplication().enterForeground();
  });
}

std::string KeyboardSettings::nameOf(const std::string& bundleIdentifier) const {
  const InstalledKeyboard* keyboard = installedKeyboard(bundleIdentifier);
  return keyboard ? keyboard->name : bundleIdentifier;
}

// The pointer leads into installed_, which is filled in the constructor and not changed
// afterwards, so it is valid as long as the settings are. With duplicate identifiers the first one
// wins.
const InstalledKeyboard* KeyboardSettings::installedKeyboard(const std::string& bundleIdentifier) const {
  for (const InstalledKeyboard& keyboard : installed_)
    if (keyboard.bundleIdentifier == bundleIdentifier) return &keyboard;
  return nullptr;
}

}  // namespace platform
