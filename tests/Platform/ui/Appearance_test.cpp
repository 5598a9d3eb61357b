/*
 * Checks how defaults registered for a class reach its views. A test records values through the
 * proxy that appearance<T>() returns, and they are applied when a view of that class or a subclass
 * enters a window. The view tracks which properties were set on the instance itself, and a default
 * doesn't replace those. The registry is shared by the whole process, so the fixture resets it
 * around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/ui/controls/Button.h"
#include "Platform/ui/views/Appearance.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

// A type of its own lets a test register defaults that must not touch plain buttons.
class PlainKey : public Button {
 public:
  using Button::Button;
};
// One level further down, to show that defaults travel from a class to its subclasses.
class SpecialPlainKey : public PlainKey {
 public:
  using PlainKey::PlainKey;
};

// The red value serves as the image's identity: tests read it back as the first byte of the pixels
// to tell which image a button holds.
Image solid(std::uint8_t red) { return *Image::fromPixels(1, 1, {red, 0, 0, 255}); }

class AppearanceTest : public ::testing::Test {
 protected:
  // Resetting before and after keeps defaults from leaking in from an earlier test or out into a
  // later one.
  void SetUp() override { AppearanceRegistry::shared().reset(); }
  void TearDown() override { AppearanceRegistry::shared().reset(); }
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 100, 100));
  const Color clear = Color::clear();
  const Color yellow = Color::fromRGBA(1, 1, 0, 0.2);
  const Color white = Color::fromRGBA(1, 1, 1, 1);
  const Color grey = Color::fromRGBA(0.5, 0.5, 0.5, 1);
};

TEST_F(AppearanceTest, ClassDefaultsApplyOnEnteringAWindowExceptWhatTheInstanceSet) {
  auto proxy = appearance<PlainKey>();
  // A default may also be "no image". It must not wipe the image that the instance sets for the
  // same state below.
  proxy.setBackgroundImage(std::nullopt, ControlStateNormal);
  proxy.setBackgroundColor(clear);
  proxy.setBackgroundImage(solid(1), ControlStateHighlighted);
  proxy.setTitleColor(grey, ControlStateNormal);

  auto key = std::make_shared<PlainKey>(Rect(0, 0, 10, 10));
  key->setBackgroundImage(solid(9), ControlStateNormal);  // the instance's own, set before
  EXPECT_EQ(key->backgroundColor(), std::nullopt) << "nothing is applied outside a window";
  window->addSubview(key);

  // The matches are computed while the table is built, so the table has to come after the key has
  // entered the window.
  struct Row {
    const char* property;
    bool matches;
  };
  const std::vector<Row> rows = {
      {"the instance's normal background image stays",
       key->backgroundImageForState(ControlStateNormal) &&
           key->backgroundImageForState(ControlStateNormal)->rgbaPixels()[0] == 9},
      {"the class background colour applies", key->backgroundColor() == clear},
      {"the class highlighted background image applies",
       key->backgroundImageForState(ControlStateHighlighted)->rgbaPixels()[0] == 1},
      {"the class title colour applies", key->titleColorForState(ControlStateNormal) == grey},
  };
  for (const Row& row : rows) EXPECT_TRUE(row.matches) << row.property;
  // Properties that depend on a state carry it in their name. An image set for normal therefore
  // doesn't block the class default for highlighted.
  EXPECT_TRUE(key->isPropertySetByInstance("backgroundImage:normal"));
  EXPECT_FALSE(key->isPropertySetByInstance("backgroundColor")) << "applied defaults are not the instance's";
}

TEST_F(AppearanceTest, ALaterInstanceValueWinsAndNewerDefaultsReplaceOlderOnes) {
  // The key starts with the clear default, so the later change to yellow is visible.
  appearance<PlainKey>().setBackgroundColor(clear);
  auto key = std::make_shared<PlainKey>(Rect(0, 0, 10, 10));
  window->addSubview(key);
  EXPECT_EQ(key->backgroundColor(), clear);

  // A forced reconfiguration (debug colours) replaces the default; the next entry takes it.
  appearance<PlainKey>().setBackgroundColor(yellow);
  // Registering the same property for the same class again replaces the entry, so the count stays
  // at 1.
  EXPECT_EQ(AppearanceRegistry::shared().defaultCount(), 1u);
  key->removeFromSuperview();
  window->addSubview(key);
  EXPECT_EQ(key->backgroundColor(), yellow);

  // Once the instance sets the colour, no default overrides it.
  key->setBackgroundColor(white);
  // Leaving and entering again gives the yellow default another chance to apply; the white set on
  // the instance must survive it.
  key->removeFromSuperview();
  window->addSubview(key);
  EXPECT_EQ(key->backgroundColor(), white);
}

TEST_F(AppearanceTest, DefaultsReachSubclassesAndNotBaseClassesOrSiblings) {
  appearance<PlainKey>().setTitleColor(grey, ControlStateNormal);
  auto container = std::make_shared<View>(Rect(0, 0, 50, 50));
  auto plain = std::make_shared<PlainKey>(Rect(0, 0, 10, 10));
  auto special = std::make_shared<SpecialPlainKey>(Rect(0, 0, 10, 10));
  auto button = std::make_shared<Button>(Rect(0, 0, 10, 10));
  // The views join a container that is still outside the window, so the defaults have to reach
  // them through their parent's entry.
  container->addSubview(plain);
  container->addSubview(special);
  container->addSubview(button);
  window->addSubview(container);  // the whole subtree enters the window
  EXPECT_EQ(plain->titleColorForState(ControlStateNormal), grey);
  EXPECT_EQ(special->titleColorForState(ControlStateNormal), grey);
  EXPECT_EQ(button->titleColorForState(ControlStateNormal), white) << "a plain button keeps the default white";
}

TEST_F(AppearanceTest, ADefaultForASubclassRegisteredLaterWins) {
  appearance<PlainKey>().setBackgroundColor(clear);
  // Both defaults match a SpecialPlainKey, and the one registered second for the subclass shows.
  // It doesn't travel up, so the PlainKey keeps clear.
  appearance<SpecialPlainKey>().setBackgroundColor(yellow);
  auto special = std::make_shared<SpecialPlainKey>();
  auto plain = std::make_shared<PlainKey>();
  window->addSubview(special);
  window->addSubview(plain);
  EXPECT_EQ(special->backgroundColor(), yellow);
  EXPECT_EQ(plain->backgroundColor(), clear);
}

}  // namespace
}  // namespace platform
