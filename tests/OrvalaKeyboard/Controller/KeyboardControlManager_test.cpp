// The control buttons the manager makes and keeps: each type's class, look, action and menu, the
// cache, the globe key's variants, its menu's first entry and choices, the mode title and the
// globe's spin.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Controller/KeyboardControlManager.h"
#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Keys/MenuButton.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "OrvalaKeyboard/Menus/NotificationButton.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/SystemKeyboards.h"
#include "Platform/ui/controls/ImageView.h"
#include "Platform/ui/layers/Animation.h"
#include "Platform/ui/support/TouchScript.h"
#include "Platform/ui/views/Window.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;
using platform::ControlStateNormal;
using platform::Rect;
using platform::TouchPhase;
using Type = KeyboardControlType;

// The globe menu's last entry, which comes after the languages and opens emoji instead of
// switching language.
constexpr const char* kEmoji = "\U0001F603";
// Serves both as the folder name under ThemePacks and as the value of the ThemePack setting; the
// two must match for the theme to be found.
constexpr const char* kPack = "ControlManagerTest";

// Keeps the descriptions in the order of arrival, so a test can compare a whole sequence of
// actions, payloads included, with a list of strings.
class Recorder : public KeyboardActionReceiver {
 public:
  void handleKeyboardAction(const KeyboardAction& action) override { sent.push_back(action.description()); }
  std::vector<std::string> sent;
};

// Gives each test a fresh manager and receiver, a known theme and no list of system keyboards. The
// theme and the keyboard list live outside the fixture, so they are set before each test and reset
// after it.
class KeyboardControlManagerTest : public testing::LanguagesTest {
 protected:
  // The order matters: the pack has to be on disk and selected in the settings before loadTheme()
  // runs. A fatal failure in here keeps the test body from running.
  void SetUp() override {
    LanguagesTest::SetUp();
    // A theme of our own with the two images the manager asks for, so that the test does not
    // depend on the theme other tests of the program left selected.
    const fs::path pack = orvala_shared_directory_url() / "ThemePacks" / kPack;
    // An existing folder is accepted and the copies overwrite existing files, so this can run
    // again for each test.
    fs::create_directories(pack);
    const fs::path resources = fs::path(ORVALA_SOURCE_DIR) / "Resources";
    fs::copy_file(resources / "Return@2x.png", pack / "Return.png", fs::copy_options::overwrite_existing);
    fs::copy_file(resources / "Globe@2x.png", pack / "Globe.png", fs::copy_options::overwrite_existing);
    // Maps the image keys the manager asks for to file names in the pack. The dictionary is then
    // stored under "Controls", the theme name selected below.
    platform::PlistDictionary theme;
    theme.set("returnNormal", platform::PlistValue(std::string("Return.png")));
    theme.set("globeThick", platform::PlistValue(std::string("Globe.png")));
    platform::PlistDictionary file;
    file.set("Controls", platform::PlistValue(theme));
    ASSERT_TRUE(platform::writePropertyList(pack / "ThemePack.plist", platform::PlistValue(file)));
    settings.setSetting(OrvalaSetting::ThemePack, kPack);
    settings.setSetting(OrvalaSetting::Theme, "Controls");
    ThemeManager::loadTheme();
    // Makes sure that our theme was really loaded; with another one the image comparisons would
    // prove nothing about these files.
    ASSERT_EQ(ThemeManager::currentTheme()->name(), "Controls");
    setSystemKeyboards(std::nullopt);
  }
  // The current theme is static state that outlives the fixture, so the default is selected and
  // loaded again before the base class tears down.
  void TearDown() override {
    settings.setSetting(OrvalaSetting::Theme, "default");
    ThemeManager::loadTheme();
    setSystemKeyboards(std::nullopt);
    LanguagesTest::TearDown();
  }
  // The keyboards the user has added ("AppleKeyboards"), or no list at all.
  static void setSystemKeyboards(std::optional<int> count) {
    auto global = platform::UserDefaults::globalDomain();
    // No value and zero are different states: the first removes the key, the second stores an
    // empty array.
    if (!count) {
      (void)global->removeObject(platform::kSystemKeyboardsKey);
      return;
    }
    platform::PlistArray list;
    for (int i = 0; i < *count; ++i) list.push_back(platform::PlistValue("keyboard" + std::to_string(i)));
    (void)global->setObject(platform::kSystemKeyboardsKey, platform::PlistValue(list));
  }
  static std::optional<platform::Image> themeImage(const char* key) {
    return ThemeManager::currentTheme()->imageForKey(key);
  }
  // Gives a button without a touch-up action the word "none", so that the tables can state its
  // absence as an ordinary string.
  static std::string actionOf(const KeyboardButton& button) {
    return button.touchUpAction() ? button.touchUpAction()->description() : "none";
  }
  // Compares pixels because the two images may be separate objects. Two missing images count as
  // the same, so a caller that needs an image must check that there is one.
  static bool sameImage(const std::optional<platform::Image>& a, const std::optional<platform::Image>& b) {
    if (!a || !b) return !a && !b;
    return a->rgbaPixels() == b->rgbaPixels();
  }

  OrvalaSharedSettingsManager settings;
  KeyboardControlManager manager;
  std::shared_ptr<Recorder> receiver = std::make_shared<Recorder>();
};

// With two keyboards added, the globe key appears in its usual form, with the globe image, the
// .NextKeyboard action and a menu. The other variants have a test of their own.
TEST_F(KeyboardControlManagerTest, EachTypeGetsItsClassLookActionAndMenu) {
  setSystemKeyboards(2);
  manager.setEnabledLanguages({"en_US", "fr_FR"});
  struct Row {
    Type type;
    std::function<bool(const KeyboardButton&)> isOfClass;
    std::optional<std::string> title;
    const char* image;  // theme key, "none", or "any" for the extension's own image (if present)
    std::string action;
    std::optional<std::vector<std::string>> menu;
  };
  // The argument is a typed null pointer that only carries the class to test for and is never
  // dereferenced. The check it returns also accepts subclasses.
  auto is = [](auto* probe) {
    using T = std::remove_pointer_t<decltype(probe)>;
    return [](const KeyboardButton& b) { return dynamic_cast<const T*>(&b) != nullptr; };
  };
  // A dynamic_cast would succeed for every subclass, so the exact type is compared to show that
  // these keys are plain buttons.
  auto exactlyKeyboardButton = [](const KeyboardButton& b) { return typeid(b) == typeid(KeyboardButton); };
  const std::vector<Row> rows = {
      {Type::TextInput("@"), exactlyKeyboardButton, "@", "none", ".EnterText(@)", std::nullopt},
      {Type::Spacebar(), is((NotificationButton*)nullptr), std::nullopt, "none", ".Space", std::nullopt},
      {Type::SplitSpacebar(), exactlyKeyboardButton, std::nullopt, "none", ".Space", std::nullopt},
      {Type::ReturnKey(), is((AuxiliaryKeyboardButton*)nullptr), std::nullopt, "returnNormal", ".Return", std::nullopt},
      {Type::Emoji(), exactlyKeyboardButton, std::nullopt, "any", ".EmojiMode", std::nullopt},
      {Type::NextKeyboard(), is((AuxiliaryKeyboardMenuButton*)nullptr), std::nullopt, "globeThick", ".NextKeyboard",
       std::vector<std::string>{"en_US", "fr_FR", kEmoji}},
      {Type::ModeToggle(), is((DraggableButton*)nullptr), "123", "none", ".TogglePrimaryDisplay", std::nullopt},
      {Type::ModeToggleNoDrag(), exactlyKeyboardButton, "123", "none", ".TogglePrimaryDisplay", std::nullopt},
      {Type::Punctuation(), is((AuxiliaryKeyboardMenuButton*)nullptr), std::nullopt, "any", ".EnterText(.)",
       std::vector<std::string>{",", "?", "!", ";"}},
      {Type::URLMenu(), is((AuxiliaryKeyboardMenuButton*)nullptr), ".", "none", ".EnterText(.)",
       std::vector<std::string>{".com", ".org", ".edu", ".net"}},
      {Type::None(), exactlyKeyboardButton, std::nullopt, "none", "none", std::nullopt},
      {Type::ShiftToggle(), exactlyKeyboardButton, std::nullopt, "none", "none", std::nullopt},
      {Type::Delete(), exactlyKeyboardButton, std::nullopt, "none", "none", std::nullopt},
      {Type::Shift(), exactlyKeyboardButton, std::nullopt, "none", "none", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type.description());
    const auto button = manager.controlForControlType(row.type);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->controlType(), row.type);
    EXPECT_TRUE(row.isOfClass(*button));
    EXPECT_EQ(button->titleForState(ControlStateNormal), row.title);
    const std::string image = row.image;
    if (image == "none") {
      EXPECT_FALSE(button->imageForState(ControlStateNormal));
    } else if (image != "any") {
      // Without this check a missing theme image and a button without an image would pass as equal
      // in sameImage().
      ASSERT_TRUE(themeImage(row.image));
      EXPECT_TRUE(sameImage(button->imageForState(ControlStateNormal), themeImage(row.image)));
    } else if (const auto own = button->imageForState(ControlStateNormal)) {
      // Reached only if the extension's image could be loaded; when it is absent the row expects
      // nothing about it. A template image is drawn in the tint colour, not in its own colours.
      EXPECT_EQ(own->renderingMode(), platform::ImageRenderingMode::AlwaysTemplate);
    }
    EXPECT_EQ(actionOf(*button), row.action);
    // The cast gives null for a button that is no menu key, and the row then has to expect no
    // menu. A menu key without entries compares the same way.
    const auto* menuKey = dynamic_cast<const MenuButton*>(button.get());
    EXPECT_EQ(menuKey ? menuKey->menuItems() : std::nullopt, row.menu);
  }
}

TEST_F(KeyboardControlManagerTest, CachedTypesAreHandedOutAgainTakenFromTheirContainer) {
  auto container = std::make_shared<platform::View>(Rect(0, 0, 320, 50));
  const auto space = manager.controlForControlType(Type::Spacebar());
  container->addSubview(space);
  // Hidden and still in a container, the button shows that asking for it again undoes both.
  space->setHidden(true);
  const auto again = manager.controlForControlType(Type::Spacebar());
  EXPECT_EQ(again, space);
  EXPECT_EQ(again->superview(), nullptr);
  EXPECT_FALSE(again->isHidden());
  // Another cached type: two requests in a row give the same object.
  EXPECT_EQ(manager.controlForControlType(Type::URLMenu()), manager.controlForControlType(Type::URLMenu()));

  // These types are not cached. Each request makes a new button, so several can be on the keyboard
  // at once, and the earlier ones stay in their container.
  for (const Type& type : {Type::Emoji(), Type::SplitSpacebar(), Type::None(), Type::TextInput(",")}) {
    auto first = manager.controlForControlType(type);
    container->addSubview(first);
    EXPECT_NE(first, manager.controlForControlType(type)) << type.description();
    EXPECT_EQ(first->superview(), container) << "a new button leaves the old one where it is";
  }
}

// The rows fix the choice. With other keyboards, or no list, the key moves to the next keyboard.
// As the only keyboard it moves to the next language if there are two, and with one language it
// opens emoji, or does nothing when emoji prediction is on.
TEST_F(KeyboardControlManagerTest, TheGlobeKeyFollowsTheLanguagesAndTheKeyboardsAdded) {
  struct Row {
    const char* name;
    std::vector<std::string> languages;
    std::optional<int> keyboards;
    bool emojiPrediction;
    const char* image;  // "globe", "emoji" (the extension's own image, when it has one) or "none"
    std::string action;
    std::optional<std::vector<std::string>> menu;
  };
  const std::vector<Row> rows = {
      {"one language, only keyboard, emoji predicted", {"en_US"}, 1, true, "none", "none", std::nullopt},
      {"one language, only keyboard", {"en_US"}, 1, false, "emoji", ".EmojiMode", std::nullopt},
      {"one language, other keyboards",
       {"en_US"},
       2,
       false,
       "globe",
       ".NextKeyboard",
       std::vector<std::string>{"en_US", kEmoji}},
      {"two languages, only keyboard",
       {"en_US", "de_DE"},
       1,
       true,
       "globe",
       ".NextLanguage",
       std::vector<std::string>{"en_US", "de_DE", kEmoji}},
      {"no list of keyboards",
       {"en_US"},
       std::nullopt,
       true,
       "globe",
       ".NextKeyboard",
       std::vector<std::string>{"en_US", kEmoji}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    setSystemKeyboards(row.keyboards);
    settings.setSetting(OrvalaSetting::EmojiPrediction, row.emojiPrediction);
    // A new manager for each row, made after the settings are in place: the globe key is cached,
    // so a shared manager would hand out the first row's variant again.
    KeyboardControlManager fresh;
    fresh.setEnabledLanguages(row.languages);
    // The key is a MenuButton in every variant; those without a menu report no menu items.
    const auto globe = std::dynamic_pointer_cast<MenuButton>(fresh.controlForControlType(Type::NextKeyboard()));
    ASSERT_NE(globe, nullptr);
    EXPECT_EQ(actionOf(*globe), row.action);
    EXPECT_EQ(globe->menuItems(), row.menu);
    const std::string image = row.image;
    // The "emoji" rows have no branch, because the extension's own image may be absent.
    if (image == "globe") {
      EXPECT_TRUE(sameImage(globe->imageForState(ControlStateNormal), themeImage("globeThick")));
      EXPECT_EQ(globe->minimumPressDuration(), 0.2);
      EXPECT_EQ(globe->recognitionDistance(), MenuButton::MenuGestureRecognitionDistance::Long);
    } else if (image == "none") {
      EXPECT_FALSE(globe->imageForState(ControlStateNormal));
    }
  }
}

// The menu is built when the key is made. The manager takes the new list, but the existing key
// keeps its old entries, so the languages have to be set before the key is first requested.
TEST_F(KeyboardControlManagerTest, ALaterLanguageListDoesNotReachAGlobeKeyAlreadyMade) {
  setSystemKeyboards(2);
  manager.setEnabledLanguages({"en_US"});
  const auto globe = std::dynamic_pointer_cast<MenuButton>(manager.controlForControlType(Type::NextKeyboard()));
  manager.setEnabledLanguages({"en_US", "fr_FR"});
  EXPECT_EQ(manager.enabledLanguages(), (std::vector<std::string>{"en_US", "fr_FR"}));
  EXPECT_EQ(globe->menuItems(), (std::vector<std::string>{"en_US", kEmoji}));
}

// A long press on the globe key in a window: the menu opens on the language after the saved one;
// the choice is reported to the key's receiver.
class GlobeMenuTest : public KeyboardControlManagerTest {
 protected:
  // Keyboards and languages are set before the key is requested, since its action and menu are
  // fixed when it is made. The entries are then A, B, C and the emoji, at indices 0 to 3.
  void SetUp() override {
    KeyboardControlManagerTest::SetUp();
    setSystemKeyboards(2);
    manager.setEnabledLanguages({"A", "B", "C"});
    globe = std::dynamic_pointer_cast<MenuButton>(manager.controlForControlType(Type::NextKeyboard()));
    ASSERT_NE(globe, nullptr);
    // The key spans x 40 to 80 and y 170 to 210, so the touches at (60, 190) begin at its centre.
    globe->setFrame(Rect(40, 170, 40, 40));
    globe->setReceiver(receiver);
    window->addSubview(globe);
  }
  // Holds the key for 0.2 s, moves by (dx, dy) and lifts there; the menu as it was open.
  std::shared_ptr<MenuView> press(double dx, double dy) {
    const double t = next;
    // Each press starts a second after the one before and lasts 0.35 s, so presses never overlap
    // and the clock only moves forward.
    next += 1;
    clock.play(*window, {{t, 1, TouchPhase::Began, {60, 190}}});
    clock.runTo(t + 0.2);
    // Fetched between the opening at 0.2 s and the lift, while the menu is up. The shared pointer
    // keeps the view alive for the caller after the touch has ended.
    auto menu = globe->menuView();
    clock.play(*window, {{t + 0.3, 1, TouchPhase::Moved, {60 + dx, 190 + dy}},
                         {t + 0.35, 1, TouchPhase::Ended, {60 + dx, 190 + dy}}});
    return menu;
  }
  platform::testing::TouchClock clock;
  std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(Rect(0, 0, 320, 216));
  std::shared_ptr<MenuButton> globe;
  double next = 0;
};

TEST_F(GlobeMenuTest, TheMenuOpensOnTheLanguageAfterTheSavedOne) {
  // After C, the last language, the highlight wraps to A at index 0 and does not go on to the
  // emoji entry at 3. A saved language that is not in the list also gives 0.
  const std::vector<std::pair<std::string, int>> rows = {{"C", 0}, {"A", 1}, {"B", 2}, {"X", 0}};
  for (const auto& [saved, index] : rows) {
    // Changed after the key was made and still followed, so the highlighted entry is worked out
    // when the menu opens, unlike the list of entries.
    settings.setSetting(OrvalaSetting::SavedLanguage, saved);
    const auto menu = press(0, 0);
    ASSERT_NE(menu, nullptr) << "opened after 0.2 s";
    EXPECT_EQ(menu->initialHighlightIndex(), index) << saved;
  }
}

TEST_F(GlobeMenuTest, AChoiceSwitchesLanguageTheEmojiEntryOpensEmojiAndNoChoiceMovesOn) {
  // The key sits at the left: the menu runs right from it, one 50-point cell per entry.
  press(0, -25);    // not more than 25 points: no choice
  // The touch ends at x = 60 + 55 = 115. Counted from the key's left edge at 40, the second cell
  // runs from 90 to 140.
  press(55, -40);   // over the second entry, "B"
  // Here x = 215, in the fourth cell, 190 to 240, which holds the emoji entry.
  press(155, -40);  // over "😃"
  press(400, -40);  // past every entry: nothing
  // Four presses give three actions. Lifting without a choice near the key moves to the next
  // language, while lifting beyond the entries sends nothing.
  EXPECT_EQ(receiver->sent, (std::vector<std::string>{".NextLanguage", ".ChangeLanguage(B)", ".EmojiMode"}));
  // A quick tap moves to the next keyboard.
  clock.play(*window, {{10, 1, TouchPhase::Began, {60, 190}}, {10.1, 1, TouchPhase::Ended, {60, 190}}});
  // The tap lasts 0.1 s, less than the 0.2 s hold, so no menu opens and the key sends its own
  // touch-up action.
  EXPECT_EQ(receiver->sent.back(), ".NextKeyboard");
}

TEST_F(KeyboardControlManagerTest, ThePeriodKeysTypeTheirChoiceAndNothingWithoutOne) {
  platform::testing::TouchClock clock;
  auto window = std::make_shared<platform::Window>(Rect(0, 0, 320, 216));
  auto url = manager.controlForControlType(Type::URLMenu());
  auto punctuation = manager.controlForControlType(Type::Punctuation());
  url->setFrame(Rect(40, 170, 40, 40));
  punctuation->setFrame(Rect(100, 170, 40, 40));
  url->setReceiver(receiver);
  punctuation->setReceiver(receiver);
  window->addSubview(url);
  window->addSubview(punctuation);
  // Long presses: on ".com" of the web-address key, then released above the punctuation menu.
  clock.play(*window, {{0, 1, TouchPhase::Began, {60, 190}}});
  // Lets the hold run long enough for the menu to open before the finger moves.
  clock.runTo(0.25);
  // Moving 40 points straight up from the key lands on the first entry, ".com".
  clock.play(*window, {{0.3, 1, TouchPhase::Moved, {60, 150}}, {0.35, 1, TouchPhase::Ended, {60, 150}}});
  clock.play(*window, {{1, 1, TouchPhase::Began, {120, 190}}});
  clock.runTo(1.25);
  // At y = 20 the finger is 170 points above where it began, well past the menu, so it lifts
  // without a choice.
  clock.play(*window, {{1.3, 1, TouchPhase::Moved, {120, 20}}, {1.35, 1, TouchPhase::Ended, {120, 20}}});
  // The single entry also shows that the second press did not fall back to the key's own
  // ".EnterText(.)": once the menu has been used, lifting outside it types nothing.
  EXPECT_EQ(receiver->sent, std::vector<std::string>{".EnterText(.com)"});
}

// The title is pushed to the mode keys that exist at the time of the call and is not kept for
// later ones. Code that makes a mode key afterwards has to set the title again, or the key shows
// "123".
TEST_F(KeyboardControlManagerTest, TheModeTitleGoesToTheModeKeysMadeSoFar) {
  const auto noDrag = manager.controlForControlType(Type::ModeToggleNoDrag());
  manager.setModeButtonTitle("ABC");
  EXPECT_EQ(noDrag->titleForState(ControlStateNormal), "ABC");
  const auto toggle = manager.controlForControlType(Type::ModeToggle());
  EXPECT_EQ(toggle->titleForState(ControlStateNormal), "123") << "made after the title was set";
  manager.setModeButtonTitle("#+=");
  EXPECT_EQ(toggle->titleForState(ControlStateNormal), "#+=");
  EXPECT_EQ(noDrag->titleForState(ControlStateNormal), "#+=");
}

TEST_F(KeyboardControlManagerTest, TheGlobeSpinsOneTurnASecondAfterTheDelayUntilStopped) {
  platform::testing::TouchClock clock;
  // There is no key to spin yet, and the request is not remembered: the key made below starts
  // without an animation.
  manager.startActivityAnimation(2.5);  // no globe key yet: nothing, and no globe made
  manager.stopActivityAnimation();
  setSystemKeyboards(2);
  const auto globe = manager.controlForControlType(Type::NextKeyboard());
  const auto layer = globe->imageView()->layer();
  EXPECT_EQ(layer->animationForKey(KeyboardControlManager::ROTATION_ANIMATION_KEY), nullptr);

  // The animation's beginTime is an absolute time, so the uptime is read just before the start and
  // the 2.5 s delay is added to it in the check.
  const double start = platform::systemUptime();
  manager.startActivityAnimation(2.5);
  const auto spin = std::dynamic_pointer_cast<const platform::BasicAnimation>(
      layer->animationForKey(KeyboardControlManager::ROTATION_ANIMATION_KEY));
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->keyPath(), "transform.rotation.z");
  EXPECT_TRUE(spin->isCumulative());
  EXPECT_EQ(spin->timing().duration, 1);
  // With one second a turn, 200 repeats end the spin after 200 seconds even if nobody stops it.
  EXPECT_EQ(spin->timing().repeatCount, 200);
  EXPECT_DOUBLE_EQ(spin->timing().beginTime, start + 2.5);
  EXPECT_EQ(spin->timingFunction(),
            platform::MediaTimingFunction::functionWithName(platform::TimingFunctionName::Linear));
  // A quarter of a turn a quarter of a second after the delay, steadily.
  clock.runTo(2.75);
  // An animation changes only what is shown, not the layer's own transform, so the angle has to be
  // read from the presentation values.
  const platform::AffineTransform shown = layer->presentationValues().transform;
  // For a rotation a is the cosine and b the sine, so atan2(b, a) gives the angle. At 2.75 s the
  // spin has run for 0.25 s, a quarter of 2π, which is π/2; the tolerance allows for rounding.
  EXPECT_NEAR(std::atan2(shown.b, shown.a), std::numbers::pi / 2, 1e-6);

  manager.stopActivityAnimation();
  EXPECT_EQ(layer->animationForKey(KeyboardControlManager::ROTATION_ANIMATION_KEY), nullptr);
}

TEST_F(KeyboardControlManagerTest, OnlyKeyboardMeansAListOfExactlyOneKeyboard) {
  // SetUp() has removed the key. A missing list counts as "not the only keyboard", which is why
  // the globe key then offers .NextKeyboard.
  EXPECT_FALSE(KeyboardControlManager::isOnlyKeyboard()) << "no list";
  setSystemKeyboards(1);
  EXPECT_TRUE(KeyboardControlManager::isOnlyKeyboard());
  setSystemKeyboards(2);
  EXPECT_FALSE(KeyboardControlManager::isOnlyKeyboard());
  // An empty list gives the same answer as a missing one: the count has to be exactly one.
  setSystemKeyboards(0);
  EXPECT_FALSE(KeyboardControlManager::isOnlyKeyboard());
  (void)platform::UserDefaults::globalDomain()->setObject(platform::kSystemKeyboardsKey,
                                                          platform::PlistValue(std::string("one")));
  EXPECT_FALSE(KeyboardControlManager::isOnlyKeyboard()) << "not an array";
}

TEST_F(KeyboardControlManagerTest, TheNoticeDisplayIsTheSpaceBarOnceItHasBeenMade) {
  EXPECT_EQ(manager.notificationDisplay(), nullptr);
  // The second call would return a button if the first had made and cached one.
  EXPECT_EQ(manager.notificationDisplay(), nullptr) << "asking does not make one";
  const auto space = manager.controlForControlType(Type::Spacebar());
  const auto display = manager.notificationDisplay();
  ASSERT_NE(display, nullptr);
  // The display is handed out through a different type from the button, so it is cast to
  // KeyboardButton before the two addresses are compared.
  EXPECT_EQ(dynamic_cast<KeyboardButton*>(display.get()), space.get());
  display->setPermanentNotification("English");
  // A notice set through the display is read back from the space bar itself, so both names refer
  // to one object with one state.
  EXPECT_EQ(std::dynamic_pointer_cast<NotificationButton>(space)->permanentNotification(), "English");
}

}  // namespace
}  // namespace orvala
