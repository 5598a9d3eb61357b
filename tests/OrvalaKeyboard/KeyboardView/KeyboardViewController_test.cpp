// The keyboard view controller as built and laid out on each device: its view tree, the frames
// of the candidate row, key area, shift and delete keys, bottom row and side panels, the theme's
// look, the loading wait, the strip above the container, and pictures of the keyboard.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/KeyboardView/ShiftDeleteLayout.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardFixture.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardViewTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/SystemKeyboards.h"
#include "Platform/ui/drawing/Image.h"
#include "Platform/ui/views/Appearance.h"

namespace orvala {
namespace {

using platform::Rect;
using platform::View;
using testing::KeyboardFixture;
using Device = KeyboardDisplayDevice;
using Orientation = SimpleInterfaceOrientation;
using Side = ContainerPosition;
using T = KeyboardControlType;

// Builds the keyboard through a fixture from a screen width, a mode and sometimes a hand, then
// compares the controller's views with the layout values, the theme and fixed numbers. Settings
// and theme are stored before a fixture is built, because the controller reads them while it is
// set up and laid out. Later changes go to the manager or the settings, and a layout or update
// call on the controller then carries them into the views. Several tests keep the old views or the
// old theme at hand to tell a reused object from a new one.
const Device allDevices[] = {Device::iPhone5, Device::iPhone6, Device::iPhone6Plus, Device::iPad};

// Gives each test the same stored settings to start from, so a theme or switch that one test
// leaves changed, such as the dark theme after the pictures, does not reach the next.
class KeyboardViewControllerTest : public testing::KeyboardViewTest {
 protected:
  void SetUp() override {
    testing::KeyboardViewTest::SetUp();
    OrvalaSharedSettingsManager shared;
    shared.setShowSpacebar(true);
    shared.setEmojiPredictionEnabled(true);
    shared.setOneHandedButton(true);
    shared.setTheme("Default");
    // Loading comes after the theme's name is stored, since the tests take the current theme from
    // the manager afterwards.
    ThemeManager::loadTheme();
    OrvalaExtensionSettingsManager().setIsRightHanded(true);
    // With the list removed, a test that cares about the number of system keyboards adds its own
    // entries before it builds a controller.
    platform::UserDefaults::globalDomain()->removeObject(platform::kSystemKeyboardsKey);
  }
};

// Raw pointers are enough for comparing identity and order; they stay valid only while the
// controller keeps its views.
std::vector<const View*> rootOrder(KeyboardViewController& c) {
  std::vector<const View*> order;
  for (const auto& v : c.view()->subviews()) order.push_back(v.get());
  return order;
}

TEST_F(KeyboardViewControllerTest, ViewTreeStandsInItsStackingOrder) {
  for (KeyboardMode mode : {KeyboardMode::Mode2d, KeyboardMode::Mode1d}) {
    SCOPED_TRACE(description(mode));
    KeyboardFixture k(375, mode);
    auto& c = *k.controller;
    std::vector<const View*> expected{c.backgroundView().get(), c.candidatesContainerView().get(),
                                      c.flexibleKeyboardView().get(), c.keyboardTouchView().get()};
    // In 2-D the shift and delete keys are children of the root view and come after the touch
    // view. In 1-D they must be absent from this list, because they belong to the candidate row
    // checked further down.
    if (mode == KeyboardMode::Mode2d) {
      expected.push_back(c.shiftyTogglerButton().get());
      expected.push_back(c.deleteButton().get());
    }
    expected.push_back(c.bottomButtonsContainerView().get());
    expected.push_back(c.leftButtonsContainer().get());
    expected.push_back(c.rightButtonsContainer().get());
    EXPECT_EQ(rootOrder(c), expected);
    // The candidate row: the emoji button, the candidate bar, the one-handed button (and in 1-D
    // the shift and delete keys at its ends).
    const auto& row = c.candidatesContainerView()->subviews();
    // The row is indexed up to 2 below, so a shorter one has to stop the test here. In 1-D it also
    // holds the shift and delete keys, hence a lower bound and not an exact count.
    ASSERT_GE(row.size(), 3u);
    EXPECT_EQ(row[0], c.emojiButton());
    EXPECT_EQ(row[1], c.candidatesViewController()->view());
    EXPECT_EQ(row[2], c.oneHandedModeButton());
    if (mode == KeyboardMode::Mode1d) {
      EXPECT_EQ(c.shiftyTogglerButton()->superview(), c.candidatesContainerView());
      EXPECT_EQ(c.deleteButton()->superview(), c.candidatesContainerView());
    }
    EXPECT_EQ(c.candidatesViewController()->parentViewController(), &c);
    EXPECT_TRUE(c.view()->isMultipleTouchEnabled());
  }
}

TEST_F(KeyboardViewControllerTest, FramesOnEveryDeviceOrientationAndMode) {
  for (KeyboardMode mode : {KeyboardMode::Mode2d, KeyboardMode::Mode1d}) {
    for (Orientation orientation : {Orientation::Portrait, Orientation::Landscape}) {
      for (Device device : allDevices) {
        const platform::Float W = testing::screenWidth(device, orientation);
        // The fixture is told only the width and the mode; the assertion on the device makes sure
        // that this width led to the layout values meant for this round before frames are compared
        // with them.
        KeyboardFixture k(W, mode);
        auto& c = *k.controller;
        const LayoutValueCollection v = k.manager->keyboardLayoutValues();
        SCOPED_TRACE(v.description());
        ASSERT_EQ(v.device(), device);
        // The side panels take their widths from the screen and the rest is the middle column. On
        // a 375 screen with a left panel of 55 and none on the right, the middle is 320 wide and
        // starts at 55.
        const platform::Float L = v.leftBonusWidth, R = v.rightBonusWidth, middle = W - L - R;
        const platform::Float kh = v.keyboardHeight();
        EXPECT_EQ(k.host.inputView->frame().size.height, v.totalHeight()) << "the host was resized";
        EXPECT_EQ(c.view()->frame().size.height, v.totalHeight());
        // The pieces stack without gaps: the candidate row fills 4 to 44, the key area starts at
        // 44 and the bottom row follows it. A key area of 174 puts the bottom row at 218.
        EXPECT_EQ(c.candidatesContainerView()->frame(), Rect(L, 4, middle, 40));
        EXPECT_EQ(c.flexibleKeyboardView()->frame(), Rect(L, 44, middle, kh));
        EXPECT_EQ(c.keyboardTouchView()->frame(), c.flexibleKeyboardView()->frame());
        EXPECT_EQ(c.bottomButtonsContainerView()->frame(), Rect(L, 44 + kh, middle, v.bottomButtonsHeight()));
        EXPECT_EQ(c.bottomButtonsContainerView()->isHidden(), !v.bottomButtonsVisible);
        // The panels' hosts start level with the candidate row and reach the keyboard's foot, so a
        // total height of 262 gives them 258. A side without a panel keeps its host, which is then
        // hidden.
        EXPECT_EQ(c.leftButtonsContainer()->frame(), Rect(0, 4, L, v.totalHeight() - 4));
        EXPECT_EQ(c.rightButtonsContainer()->frame(), Rect(W - R, 4, R, v.totalHeight() - 4));
        // The background covers the keyboard from its top edge at least down to the bottom row.
        EXPECT_EQ(c.backgroundView()->frame().minY(), 0);
        EXPECT_EQ(c.backgroundView()->frame().size.width, W);
        EXPECT_GE(c.backgroundView()->frame().maxY(), c.bottomButtonsContainerView()->frame().minY());

        if (mode == KeyboardMode::Mode2d) {
          // The expected frames come from the placement function itself, so this shows that the
          // controller applies its result to the key area's frame. The phone test below pins the
          // actual numbers.
          const auto placement = shiftDeletePlacement2D(v, c.flexibleKeyboardView()->frame(), false);
          EXPECT_EQ(c.shiftyTogglerButton()->frame(), placement.shiftFrame);
          EXPECT_EQ(c.deleteButton()->frame(), placement.deleteFrame);
          EXPECT_EQ(c.shiftyTogglerButton()->touchInsets(), placement.shiftTouchInsets);
          // The keys sit on the third letter row, inside the key area.
          EXPECT_GE(c.shiftyTogglerButton()->frame().minY(), c.flexibleKeyboardView()->frame().minY());
          EXPECT_LE(c.deleteButton()->frame().maxY(), c.flexibleKeyboardView()->frame().maxY());
        } else {
          // These frames are in the candidate row's coordinates, so they begin near 0 and not at
          // the left panel's width. Both keys stand 2 from the row's ends, and the bar begins 4
          // past the shift key: a shift key 40 wide would put it at 46.
          EXPECT_EQ(c.shiftyTogglerButton()->frame(), Rect(2, 0, v.shiftButtonWidth, 40));
          EXPECT_EQ(c.deleteButton()->frame(), Rect(middle - v.deleteButtonWidth - 2, 0, v.deleteButtonWidth, 40));
          EXPECT_EQ(c.candidatesViewController()->view()->frame().minX(), 2 + v.shiftButtonWidth + 4);
          EXPECT_TRUE(c.emojiButton()->isHidden());
        }
        // The bottom row's buttons tile it from margin to margin.
        const auto& buttons = c.bottomButtonsContainerView()->buttons();
        // A hidden bottom row must hold no buttons. In a visible one the frames count from the
        // container's left edge, so the last button ends at the middle width less 2, whatever the
        // side panels take.
        if (v.bottomButtonsVisible) {
          ASSERT_FALSE(buttons.empty());
          EXPECT_EQ(buttons.front()->frame().minX(), 2);
          EXPECT_EQ(buttons.back()->frame().maxX(), middle - 2);
          EXPECT_EQ(buttons.front()->controlType(), T::ModeToggle());
          EXPECT_EQ(buttons.back()->controlType(), T::ReturnKey());
        } else {
          EXPECT_TRUE(buttons.empty());
        }
        // Side panels: the table's type on each side, sized to its host.
        const auto expectPanel = [&](SidePanelType type, const std::shared_ptr<SideButtonContainerView>& panel,
                                     const std::shared_ptr<View>& hostView) {
          // A side of type None has neither a panel nor a visible host. The return leaves only the
          // lambda, as does a failed assertion below, so the other side is still checked.
          if (type == SidePanelType::None) {
            EXPECT_EQ(panel, nullptr);
            EXPECT_TRUE(hostView->isHidden());
            return;
          }
          ASSERT_NE(panel, nullptr);
          EXPECT_FALSE(hostView->isHidden());
          EXPECT_EQ(panel->containerType(), type);
          // The panel lies inside its host, so it is compared with the host's bounds, whose origin
          // is its own, and not with the host's frame.
          EXPECT_EQ(panel->frame(), hostView->bounds());
          EXPECT_FALSE(panel->buttons().empty());
        };
        expectPanel(v.sidePanelLeft, c.leftButtonsView(), c.leftButtonsContainer());
        expectPanel(v.sidePanelRight, c.rightButtonsView(), c.rightButtonsContainer());
      }
    }
  }
}

TEST_F(KeyboardViewControllerTest, PhoneInPortraitAsDrawnInPoints) {
  KeyboardFixture k(375, KeyboardMode::Mode2d);
  auto& c = *k.controller;
  // Both keys stand 120 below the top of the key area, which starts at 44. Their margins differ:
  // the shift key begins 2 from the left edge, while the delete key ends at 369, 6 short of the
  // right one.
  EXPECT_EQ(c.shiftyTogglerButton()->frame(), Rect(2, 164, 48, 42));
  EXPECT_EQ(c.deleteButton()->frame(), Rect(321, 164, 48, 42));
  // One-handed and emoji buttons on the right (right hand), the bar up to them.
  EXPECT_EQ(c.oneHandedModeButton()->frame(), Rect(331, 0, 42, 40));
  EXPECT_EQ(c.emojiButton()->frame(), Rect(285, 0, 42, 40));
  // Worked from the right edge: the one-handed button ends at 373, the emoji button at 327, and
  // the bar at 281, with gaps of 4 between them and a margin of 2 outside.
  EXPECT_EQ(c.candidatesViewController()->view()->frame(), Rect(0, 0, 281, 40));
  std::vector<Rect> row;
  for (const auto& b : c.bottomButtonsContainerView()->buttons()) row.push_back(b->frame());
  // The space bar takes what the others leave: 375 less two margins of 2, four gaps of 4 and four
  // buttons of 42 is 187.
  EXPECT_EQ(row, (std::vector<Rect>{Rect(2, 0, 42, 42), Rect(48, 0, 42, 42), Rect(94, 0, 187, 42), Rect(285, 0, 42, 42),
                                    Rect(331, 0, 42, 42)}))
      << "mode, globe, space, punctuation, return";
}

TEST_F(KeyboardViewControllerTest, OneHandedOnEachSide) {
  for (Side side : {Side::Left, Side::Right}) {
    SCOPED_TRACE(description(side));
    KeyboardFixture k(375, KeyboardMode::Mode2d, side);
    auto& c = *k.controller;
    const bool left = side == Side::Left;
    const auto& panel = left ? c.leftButtonsView() : c.rightButtonsView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->containerType(), SidePanelType::OneHanded);
    // Only the chosen side gets a panel; the other side's must be null.
    EXPECT_EQ(left ? c.rightButtonsView() : c.leftButtonsView(), nullptr);
    const Rect host = left ? c.leftButtonsContainer()->frame() : c.rightButtonsContainer()->frame();
    EXPECT_EQ(host, left ? Rect(0, 4, 55, 258) : Rect(320, 4, 55, 258));
    // The panel takes 55 of the 375 points, so the key area keeps 320 and moves right only when
    // the panel is on the left. The shift key narrows from 48 to 36 with it.
    EXPECT_EQ(c.flexibleKeyboardView()->frame(), Rect(left ? 55 : 0, 44, 320, 174));
    EXPECT_EQ(c.shiftyTogglerButton()->frame().size.width, 36);
    EXPECT_TRUE(c.oneHandedModeButton()->isHidden()) << "the layout has no room for it";
    // The wider gap of 4 faces the keys and the gap of 2 faces the screen's edge: on the left the
    // button covers 2 to 51 of 55, on the right 4 to 53. It ends at 256, 2 above the host's foot
    // at 258.
    EXPECT_EQ(panel->buttons()[1]->frame(), Rect(left ? 2 : 4, 52, 49, 204));
    k.drawPicture(std::string("keyboard-2d-onehanded-") + (left ? "left" : "right"));
  }
}

TEST_F(KeyboardViewControllerTest, SidePanelReplacedOnlyWhenItsTypeChanges) {
  KeyboardFixture k(667, KeyboardMode::Mode2d);
  auto& c = *k.controller;
  // This copy of the pointer keeps the first panel alive after the controller drops it, so its
  // identity and its missing superview can still be checked.
  const auto column = c.rightButtonsView();
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->containerType(), SidePanelType::SingleColumn);
  c.layoutSidePanels();
  EXPECT_EQ(c.rightButtonsView(), column) << "same type, same panel";
  // The mode is set on the manager; the update and the layout pass that follow let the controller
  // see that the right side now wants another panel type.
  k.manager->setMode(KeyboardMode::Mode1d);
  c.updateKeyboard(true);
  k.layout();
  ASSERT_NE(c.rightButtonsView(), nullptr);
  EXPECT_EQ(c.rightButtonsView()->containerType(), SidePanelType::Compact);
  EXPECT_EQ(column->superview(), nullptr) << "the column left its host";
  k.drawPicture("keyboard-1d-landscape-side-panels");
  k.manager->setMode(KeyboardMode::Mode2d);
  c.updateKeyboard(true);
  k.drawPicture("keyboard-2d-landscape-side-panels");
}

TEST_F(KeyboardViewControllerTest, BottomRowButtonsRebuiltOnlyWhenItsItemsChange) {
  KeyboardFixture k(375, KeyboardMode::Mode2d);
  auto& c = *k.controller;
  // A copy of the list of pointers: equal lists mean the same button objects were kept, unequal
  // ones that the row was built anew.
  const auto buttons = c.bottomButtonsContainerView()->buttons();
  c.layoutBottomButtons();
  EXPECT_EQ(c.bottomButtonsContainerView()->buttons(), buttons);
  k.manager->setKeyboardType(platform::KeyboardType::EmailAddress);
  c.layoutBottomButtons();
  EXPECT_NE(c.bottomButtonsContainerView()->buttons(), buttons);
  // Index 3 is the place after mode, globe and space, where the ordinary portrait row has its
  // punctuation key.
  EXPECT_EQ(c.bottomButtonsContainerView()->items()[3], T::TextInput("@"));
}

TEST_F(KeyboardViewControllerTest, GlobeKeyByLanguagesKeyboardsAndEmojiPrediction) {
  // The keyboard is listed before the controller is built, so that the controller counts itself as
  // the only one.
  ASSERT_TRUE(platform::addSystemKeyboard("com.orvala.OrvalaKeyboard"));
  const auto hasGlobe = [](KeyboardViewController& c) {
    const auto& items = c.bottomButtonsContainerView()->items();
    return std::find(items.begin(), items.end(), T::NextKeyboard()) != items.end();
  };
  KeyboardFixture k(375, KeyboardMode::Mode2d);
  auto& c = *k.controller;
  EXPECT_TRUE(c.isOnlyKeyboard());
  EXPECT_FALSE(hasGlobe(c)) << "one language, one keyboard, emoji prediction on";
  // From the state without a globe, one condition is changed at a time and put back before the
  // next, so each appearance of the key has a single cause.
  OrvalaSharedSettingsManager().setEmojiPredictionEnabled(false);
  c.layoutBottomButtons();
  EXPECT_TRUE(hasGlobe(c));
  OrvalaSharedSettingsManager().setEmojiPredictionEnabled(true);
  k.manager->setEnabledLanguages({"en", "de"});
  c.layoutBottomButtons();
  EXPECT_TRUE(hasGlobe(c));
  // A second system keyboard is only seen by a new controller.
  k.manager->setEnabledLanguages({"en"});
  // With one language and emoji prediction back on, only the second system keyboard can bring the
  // globe back. The existing controller keeps the answer it had, even after laying out its bottom
  // row again.
  ASSERT_TRUE(platform::addSystemKeyboard("com.example.other"));
  c.layoutBottomButtons();
  EXPECT_FALSE(hasGlobe(c));
  KeyboardFixture fresh(375, KeyboardMode::Mode2d);
  EXPECT_TRUE(hasGlobe(*fresh.controller));
}

TEST_F(KeyboardViewControllerTest, WidthChangeRunsTheRefreshOnceAndOnlyForANewWidth) {
  KeyboardFixture k(375, KeyboardMode::Mode2d);
  const auto refreshes = [&] {
    // The manager in the fixture records the calls made to it by name, so counting the name gives
    // the refreshes since the fixture was built.
    return std::count(k.manager->calls.begin(), k.manager->calls.end(), "keyboardNeedsRefresh");
  };
  EXPECT_EQ(refreshes(), 1) << "the first pass at a non-zero width";
  k.controller->view()->setNeedsLayout();
  k.layout();
  EXPECT_EQ(refreshes(), 1) << "the same width again";
  // A turn to landscape done by hand. The window, the input view and the manager each hold a width
  // of their own, and all three are changed before the layout pass; otherwise views of one width
  // would meet layout values of another.
  k.host.window->setFrame(Rect(0, 0, 667, testing::KeyboardHostTree::windowHeight));
  k.host.inputView->setFrame(Rect(0, k.host.inputView->frame().minY(), 667, k.host.inputView->frame().size.height));
  k.manager->setWidth(667);
  k.layout();
  EXPECT_EQ(refreshes(), 2);
  EXPECT_EQ(k.controller->rightButtonsView()->containerType(), SidePanelType::SingleColumn);
}

TEST_F(KeyboardViewControllerTest, ThemeLookThroughTheAppearanceDefaultsAndTheKeyFont) {
  KeyboardFixture k(375, KeyboardMode::Mode2d);
  auto& c = *k.controller;
  // Held across the later theme change, so that the old theme's colours can still be compared with
  // the new one's.
  const auto theme = ThemeManager::currentTheme();
  EXPECT_EQ(c.shiftyTogglerButton()->titleColorForState(platform::ControlStateNormal),
            theme->colourForKey("secondaryButtonNormalTitleColour"));
  EXPECT_FALSE(c.shiftyTogglerButton()->backgroundImageForState(platform::ControlStateNormal)) << "2-D: none";
  ASSERT_TRUE(c.deleteButton()->imageForState(platform::ControlStateNormal));
  // Images are compared by their pixels, so two separately loaded copies of the same picture count
  // as equal.
  EXPECT_EQ(c.deleteButton()->imageForState(platform::ControlStateNormal)->rgbaPixels(),
            theme->imageForKey("backspaceNormal")->rgbaPixels());
  ASSERT_TRUE(c.flexibleKeyboardView()->fontForKeys());
  EXPECT_EQ(c.flexibleKeyboardView()->fontForKeys()->fontName(), theme->fontForKey("font", 12).fontName());
  EXPECT_EQ(c.flexibleKeyboardView()->fontForKeys()->pointSize(), 12);
  ASSERT_TRUE(c.backgroundView()->image());
  EXPECT_EQ(c.view()->backgroundColor(), platform::Color::clear());
  EXPECT_TRUE(hasInitializedAppearanceProxies());

  // Another theme: an unforced call keeps the old defaults, a forced one takes the new theme's.
  OrvalaSharedSettingsManager().setTheme("Dark");
  ThemeManager::loadTheme();
  const auto dark = ThemeManager::currentTheme();
  // The two themes must differ in this colour, or the checks below could not tell an unforced call
  // from a forced one.
  ASSERT_NE(dark->colourForKey("secondaryButtonNormalTitleColour"),
            theme->colourForKey("secondaryButtonNormalTitleColour"));
  const auto titleColourOfNewKey = [] {
    // A new button is made on each call and its colour is read once it is in a window, so the
    // answer shows the defaults in force at that moment and not what an existing key took on
    // earlier.
    auto probe = std::make_shared<AuxiliaryKeyboardButtonPlain>(Rect{});
    auto window = std::make_shared<platform::Window>(Rect(0, 0, 10, 10));
    window->addSubview(probe);
    return probe->titleColorForState(platform::ControlStateNormal);
  };
  // The defaults were already set up when the controller was built, so the unforced call leaves
  // them alone although the dark theme is now current.
  k.controller->configureAppearanceProxy(false);
  EXPECT_EQ(titleColourOfNewKey(), theme->colourForKey("secondaryButtonNormalTitleColour"));
  k.controller->configureAppearanceProxy(true);
  EXPECT_EQ(titleColourOfNewKey(), dark->colourForKey("secondaryButtonNormalTitleColour"));

  // Built after the dark theme was loaded, so its font comes from that theme; 1-D takes the thick
  // font where 2-D takes the plain one, both at 12 points.
  KeyboardFixture oneD(375, KeyboardMode::Mode1d);
  EXPECT_EQ(oneD.controller->flexibleKeyboardView()->fontForKeys()->fontName(),
            dark->fontForKey("fontThick", 12).fontName());
  EXPECT_TRUE(oneD.controller->shiftyTogglerButton()->backgroundImageForState(platform::ControlStateNormal))
      << "1-D keys stand on the theme's key image";
}

TEST_F(KeyboardViewControllerTest, TouchInTheStripAboveTheContainerReachesTheCandidateBar) {
  KeyboardFixture k(414, KeyboardMode::Mode2d);
  auto& c = *k.controller;
  // At this width the keyboard's view begins 14 above its container. The candidate row starts 4
  // down in that view, so a point 6 into the bar lies at 4 + 6 - 14 = -4 in the container.
  ASSERT_EQ(c.view()->frame().origin.y, -14);
  const auto bar = c.candidatesViewController()->view();
  // 6 points into the bar, 4 points above the container's top.
  const platform::Point point = bar->convertPointToView({100, 6}, nullptr);
  // The point must really lie outside the container, or the hit test would prove nothing about the
  // strip.
  ASSERT_LT(k.host.container->convertPointFromView(point, nullptr).y, 0);
  const auto hit = k.host.window->viewForTouchAt(point);
  ASSERT_NE(hit, nullptr);
  // A view inside the bar may take the touch itself, so a descendant counts as well.
  EXPECT_TRUE(hit == bar || hit->isDescendantOfView(bar.get()));
}

TEST_F(KeyboardViewControllerTest, TheBottomRowDrawsThePunctuationFaceAndTheSpaceBarsRoundedEnds) {
  KeyboardFixture k(375, KeyboardMode::Mode2d);
  std::shared_ptr<KeyboardButton> punctuation;
  std::shared_ptr<KeyboardButton> space;
  for (const auto& button : k.controller->bottomButtonsContainerView()->buttons()) {
    if (button->controlType() == KeyboardControlType::Punctuation()) punctuation = button;
    if (button->controlType() == KeyboardControlType::Spacebar()) space = button;
  }
  ASSERT_TRUE(punctuation && space);
  const auto face = punctuation->imageForState(platform::ControlStateNormal);
  ASSERT_TRUE(face) << "the keyboard's own \"punctuation-button\" image";
  EXPECT_EQ(face->renderingMode(), platform::ImageRenderingMode::AlwaysTemplate);

  // The space bar is many times wider than its key image; its corners keep the image's radius.
  const auto path = k.drawPicture("keyboard-2d-bottom-row");
  // The file is read at scale 2, so each point covers two pixels in either direction.
  const auto picture = platform::Image::contentsOfFile(path, 2);
  ASSERT_TRUE(picture);
  const auto colourAt = [&](platform::Point p) {
    // Turns a window point into the offset of its four-byte pixel, rows first. In a picture 750
    // pixels wide, the point (10, 3) is row 6, column 20, so the offset is (6 * 750 + 20) * 4 =
    // 18080. Alpha is left out of the result.
    const std::size_t index =
        (static_cast<std::size_t>(p.y * 2) * picture->pixelWidth() + static_cast<std::size_t>(p.x * 2)) * 4;
    const auto& pixels = picture->rgbaPixels();
    return std::vector<int>{pixels[index], pixels[index + 1], pixels[index + 2]};
  };
  const platform::Rect bar = space->convertRectToView(space->bounds(), nullptr);
  // The bar has to be much wider than its corners for a stretched image to show; the portrait
  // layout gives it 187.
  ASSERT_GT(bar.size.width, 150);
  const auto middle = colourAt({bar.minX() + bar.size.width / 2, bar.minY() + bar.size.height / 2});
  // Two points to the left falls in the middle of the gap of 4 between the globe key and the space
  // bar.
  const auto between = colourAt({bar.minX() - 2, bar.minY() + bar.size.height / 2});  // the keyboard's background
  // If the bar and the background had the same colour, the corner checks below would mean nothing.
  ASSERT_NE(middle, between);
  EXPECT_EQ(colourAt({bar.minX() + 0.5, bar.minY() + 0.5}), between) << "the corner is cut";
  // Half a point into the corner is still background, yet 4 along and 1 down is already bar. An
  // image stretched over the full width would draw the curve out sideways and leave background
  // here.
  EXPECT_EQ(colourAt({bar.minX() + 4, bar.minY() + 1}), middle) << "by a small radius, not a stretched one";
  EXPECT_EQ(colourAt({bar.maxX() - 4, bar.minY() + 1}), middle);
  EXPECT_EQ(colourAt({bar.minX() + 1, bar.minY() + 4}), middle);
}

TEST_F(KeyboardViewControllerTest, PicturesOfTheKeyboard) {
  for (const char* themeName : {"Default", "Dark"}) {
    // The theme is stored and loaded before the fixture is built, so the keyboard is set up in the
    // theme its picture is named after.
    OrvalaSharedSettingsManager().setTheme(themeName);
    ThemeManager::loadTheme();
    for (KeyboardMode mode : {KeyboardMode::Mode2d, KeyboardMode::Mode1d}) {
      KeyboardFixture k(375, mode);
      // Mode and theme both go into the name, giving four different files from keyboard-2d-default
      // to keyboard-1d-dark; a shared name would let one picture replace another. Only the file's
      // existence is checked, not what it shows.
      const std::string name = std::string("keyboard-") + (mode == KeyboardMode::Mode2d ? "2d-" : "1d-") +
                               (std::string(themeName) == "Dark" ? "dark" : "default");
      const auto path = k.drawPicture(name);
      EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
  }
}

}  // namespace
}  // namespace orvala
