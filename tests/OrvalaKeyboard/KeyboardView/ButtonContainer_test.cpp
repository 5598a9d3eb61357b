// The strips of control buttons: buttons made from the items through the generator, rebuilt
// only when the items change, the bottom row's packing and the side panels' family.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/KeyboardView/BottomButtonsContainerView.h"
#include "OrvalaKeyboard/KeyboardView/SideButtonContainerView.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardViewTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/ui/drawing/Image.h"

namespace orvala {
namespace {

using platform::Rect;
using T = KeyboardControlType;
using Device = KeyboardDisplayDevice;
using Orientation = SimpleInterfaceOrientation;
using Side = ContainerPosition;
using Style = KeyboardButton::ButtonStyle;

// Drives the button strips through their life: a strip gets a generator and a receiver, turns its
// item list into buttons, and places them once it has layout values and a pass runs. Buttons are
// compared by pointer, which tells a kept button from an equal new one. The bottom row takes its
// items from the caller, while a side panel gets its list from its type and side when it is
// created, before it can build anything. Touch actions end in the recording receiver, which keeps
// their kinds in order.
class RecordingReceiver : public KeyboardActionReceiver {
 public:
  void handleKeyboardAction(const KeyboardAction& action) override { kinds.push_back(action.kind()); }
  std::vector<KeyboardAction::Kind> kinds;
};

class ButtonContainerTest : public testing::KeyboardViewTest {
 protected:
  // Hands over the two collaborators and builds nothing. A side panel that already has its items
  // still has no buttons after this, until configureSubviews runs.
  template <class Container>
  void wire(Container& container) {
    container.setControlGenerator(generator);
    container.setReceiver(receiver);
  }
  // The space bar is on this list, and the tests count on the generator returning the same space
  // bar button for each request, even one from another strip.
  std::shared_ptr<testing::StandInControlGenerator> generator =
      std::make_shared<testing::StandInControlGenerator>(std::vector<T>{T::Spacebar(), T::ReturnKey()});
  std::shared_ptr<RecordingReceiver> receiver = std::make_shared<RecordingReceiver>();
  const LayoutValueCollection phone2D{Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode2d};
};

TEST_F(ButtonContainerTest, ButtonsAreRebuiltOnlyWhenTheItemListChanges) {
  auto row = std::make_shared<BottomButtonsContainerView>();
  wire(*row);
  row->configureSubviews();
  // No items have been set, so there is nothing to build, although the generator is in place.
  EXPECT_TRUE(row->buttons().empty());
  const std::vector<T> items{T::ModeToggle(), T::Spacebar(), T::TextInput("@"), T::ReturnKey()};
  row->updateItems(items, phone2D);
  ASSERT_EQ(row->buttons().size(), 4u);
  // A copy of the list, not a reference. It also keeps the old buttons alive, so a later button
  // can't reuse an old address and pass for the same one.
  const auto first = row->buttons();
  EXPECT_EQ(generator->made, 4);
  for (const auto& button : first) {
    EXPECT_EQ(button->style(), Style::Default);
    EXPECT_EQ(button->receiver(), receiver);
    EXPECT_EQ(button->superview().get(), row.get());
  }
  // Placing the buttons marks the row once more; the second pass finds nothing to change.
  row->layoutIfNeeded();
  row->layoutIfNeeded();
  // Must be clean here, or the needsLayout check after the repeated update would prove nothing.
  ASSERT_FALSE(row->needsLayout());
  // The same list, texts included: same buttons, but a layout pass is still asked for.
  row->updateItems({T::ModeToggle(), T::Spacebar(), T::TextInput("@"), T::ReturnKey()}, phone2D);
  EXPECT_EQ(row->buttons(), first);
  // The count still stands at 4: the generator was not asked again, rather than asked and its
  // buttons dropped.
  EXPECT_EQ(generator->made, 4);
  EXPECT_TRUE(row->needsLayout());
  // Another text is another list.
  row->updateItems({T::ModeToggle(), T::Spacebar(), T::TextInput("#"), T::ReturnKey()}, phone2D);
  // One changed item rebuilds the strip, so the text key is a new object, while the space bar
  // comes back from the generator unchanged.
  EXPECT_NE(row->buttons()[2], first[2]);
  EXPECT_EQ(row->buttons()[1], first[1]) << "the generator keeps its space bar";
  EXPECT_EQ(row->items()[2], T::TextInput("#"));
}

TEST_F(ButtonContainerTest, CachedButtonTakenByAnotherStripStaysListedButNotShown) {
  auto a = std::make_shared<BottomButtonsContainerView>();
  auto b = std::make_shared<BottomButtonsContainerView>();
  wire(*a);
  wire(*b);
  a->updateItems({T::ModeToggle(), T::Spacebar()}, phone2D);
  const auto spacebar = a->buttons()[1];
  b->updateItems({T::Spacebar()}, phone2D);
  EXPECT_EQ(b->buttons()[0], spacebar);
  // A view has one superview, so adding the button to b takes it out of a.
  EXPECT_EQ(spacebar->superview().get(), b.get());
  // The list in a is not told of the move: it still names a button that now shows elsewhere.
  EXPECT_EQ(a->buttons()[1], spacebar);
  a->updateItems({T::ModeToggle(), T::Spacebar()}, phone2D);
  EXPECT_EQ(spacebar->superview().get(), b.get()) << "an unchanged list does not take it back";
  a->setFrame(Rect(0, 0, 375, 42));
  a->layoutIfNeeded();
  // The row spans 2 to 373. The mode key and one gap bring the space bar to x = 48, leaving 325.
  // The subtracted numbers are the 42-point key, its 4-point gap and the two 2-point margins.
  EXPECT_EQ(spacebar->frame().size.width, 375 - (42 + 4 + 4)) << "a's pass still sets its frame";
}

TEST_F(ButtonContainerTest, WithoutALiveGeneratorTheOldButtonsComeBack) {
  auto row = std::make_shared<BottomButtonsContainerView>();
  wire(*row);
  row->updateItems({T::ModeToggle(), T::ReturnKey()}, phone2D);
  const auto buttons = row->buttons();
  // Empties the items and the view tree but keeps the button list, which the rebuild below falls
  // back on.
  row->clearItems();
  EXPECT_TRUE(row->items().empty());
  EXPECT_TRUE(row->subviews().empty());
  EXPECT_EQ(row->buttons(), buttons);
  // Lets go of the fixture's reference. The case depends on the strip not keeping the generator
  // alive itself.
  generator.reset();
  row->configureSubviews();
  // Buttons and items disagree from here on: two buttons are shown for an empty list.
  EXPECT_EQ(row->subviews().size(), 2u) << "the previous buttons, restyled and retargeted";
  EXPECT_TRUE(row->items().empty());
}

TEST_F(ButtonContainerTest, WidthsByButtonType) {
  auto row = std::make_shared<BottomButtonsContainerView>();
  EXPECT_EQ(row->widthForButtonType(T::ReturnKey()), 0) << "no layout values yet";
  const LayoutValueCollection v(Device::iPhone6, Orientation::Landscape, KeyboardMode::Mode2d);
  row->layoutWithLayoutValues(v);
  // Zero means that the type has no fixed width here. For the space bar it is not a width to draw,
  // since the bottom row gives it what the other keys leave.
  const std::pair<T, platform::Float> widths[] = {
      {T::ReturnKey(), v.returnButtonWidth},
      {T::ModeToggle(), v.modeButtonWidth},
      {T::Delete(), v.deleteButtonWidth},
      {T::Shift(), v.shiftButtonWidth},
      {T::NextKeyboard(), v.extraButtonWidth},
      {T::Punctuation(), v.extraButtonWidth},
      {T::URLMenu(), v.extraButtonWidth},
      {T::TextInput("anything"), v.extraButtonWidth},
      {T::None(), 0},
      {T::Spacebar(), 0},
      {T::SplitSpacebar(), 0},
      {T::Emoji(), 0},
      {T::ModeToggleNoDrag(), 0},
      {T::ShiftToggle(), 0},
  };
  for (const auto& [type, width] : widths) EXPECT_EQ(row->widthForButtonType(type), width) << type.description();
  // Were these two widths equal, the table could not tell a return key measured as an extra key
  // from a correct one.
  EXPECT_NE(v.returnButtonWidth, v.extraButtonWidth);
}

TEST_F(ButtonContainerTest, BottomRowPlacesItsButtonsOnlyOnceItHasValues) {
  auto row = std::make_shared<BottomButtonsContainerView>();
  wire(*row);
  row->setFrame(Rect(0, 0, 375, 42));
  // Forces a pass while the row has neither values nor items, which it has to survive without
  // placing anything.
  row->setNeedsLayout();
  row->layoutIfNeeded();
  EXPECT_EQ(row->position(), Side::Bottom);
  row->updateItems({T::ModeToggle(), T::NextKeyboard(), T::Spacebar(), T::Punctuation(), T::ReturnKey()}, phone2D);
  row->layoutIfNeeded();
  std::vector<Rect> frames;
  for (const auto& b : row->buttons()) frames.push_back(b->frame());
  // Four 42-point keys, four 4-point gaps and two 2-point margins take 188 of the 375 points,
  // leaving 187 for the space bar. It runs from 94 to 281, and the next key starts at 285.
  EXPECT_EQ(frames, (std::vector<Rect>{Rect(2, 0, 42, 42), Rect(48, 0, 42, 42), Rect(94, 0, 187, 42),
                                       Rect(285, 0, 42, 42), Rect(331, 0, 42, 42)}));
}

TEST_F(ButtonContainerTest, SidePanelFamilyByType) {
  // Requested and reported types are separate columns because DoubleColumn comes back as None,
  // with no items.
  struct Row {
    SidePanelType requested, reported;
    std::vector<T> left, right;
  } rows[] = {
      {SidePanelType::None, SidePanelType::None, {}, {}},
      {SidePanelType::DoubleColumn, SidePanelType::None, {}, {}},
      {SidePanelType::CompactDouble, SidePanelType::CompactDouble, {}, {}},
      {SidePanelType::Compact,
       SidePanelType::Compact,
       {T::ModeToggleNoDrag(), T::NextKeyboard(), T::SplitSpacebar()},
       {T::Emoji(), T::ReturnKey(), T::SplitSpacebar()}},
      {SidePanelType::SingleColumn,
       SidePanelType::SingleColumn,
       {T::TextInput("@"), T::TextInput("/"), T::TextInput("*"), T::TextInput("!"), T::NextKeyboard()},
       {T::TextInput("#"), T::TextInput("\""), T::TextInput("'"), T::TextInput("?"), T::TextInput(".")}},
      {SidePanelType::OneHanded, SidePanelType::OneHanded, {T::None(), T::None()}, {T::None(), T::None()}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.requested));
    const auto left = SideButtonContainerView::containerViewOfType(row.requested, Side::Left);
    const auto right = SideButtonContainerView::containerViewOfType(row.requested, Side::Right);
    EXPECT_EQ(left->containerType(), row.reported);
    // The factory has filled in the items although no generator exists yet, so items and buttons
    // may differ at this stage.
    EXPECT_EQ(left->items(), row.left);
    EXPECT_EQ(right->items(), row.right);
    EXPECT_EQ(left->preferredButtonStyle(), Style::Pale);
    EXPECT_TRUE(left->buttons().empty()) << "no generator yet";
    // One-handed panels are left out, so nothing here settles what one lists for a side other than
    // left or right.
    if (row.requested != SidePanelType::OneHanded) {
      EXPECT_TRUE(SideButtonContainerView::containerViewOfType(row.requested, Side::Top)->items().empty());
    }
  }
}

TEST_F(ButtonContainerTest, SidePanelBuiltBeforeItsGeneratorGetsButtonsOnlyFromConfigureSubviews) {
  auto panel = SideButtonContainerView::containerViewOfType(SidePanelType::SingleColumn, Side::Right);
  wire(*panel);
  // The list equals the one the panel was created with, so the update sees no change and skips the
  // build, even though a generator is now available.
  panel->updateItems(panel->defaultItems(), phone2D);
  EXPECT_TRUE(panel->buttons().empty()) << "the same list builds nothing";
  // Builds from the current items without comparing lists, which makes it the needed step after
  // wiring a side panel.
  panel->configureSubviews();
  ASSERT_EQ(panel->buttons().size(), 5u);
  for (const auto& b : panel->buttons()) EXPECT_EQ(b->style(), Style::Pale);
}

TEST_F(ButtonContainerTest, SidePanelsPlaceTheirButtons) {
  OrvalaSharedSettingsManager().setShowSpacebar(true);
  const LayoutValueCollection landscape2D(Device::iPhone6, Orientation::Landscape, KeyboardMode::Mode2d);
  auto column = SideButtonContainerView::containerViewOfType(SidePanelType::SingleColumn, Side::Left);
  wire(*column);
  column->configureSubviews();
  column->setFrame(Rect(0, 0, 72, 202));
  column->layoutWithLayoutValues(landscape2D);
  column->layoutIfNeeded();
  EXPECT_EQ(column->buttons()[0]->frame(), Rect(2, 0, 66, 40));
  // The first button is 40 high and the others 34, with 6-point gaps: 40 + 6 + 3 * (34 + 6) = 166.
  // It ends at 200, 2 short of the panel's height.
  EXPECT_EQ(column->buttons()[4]->frame(), Rect(2, 166, 66, 34));

  const LayoutValueCollection landscape1D(Device::iPhone5, Orientation::Landscape, KeyboardMode::Mode1d);
  auto compact = SideButtonContainerView::containerViewOfType(SidePanelType::Compact, Side::Right);
  wire(*compact);
  compact->configureSubviews();
  compact->setFrame(Rect(0, 0, 80, 106));
  compact->layoutWithLayoutValues(landscape1D);
  compact->layoutIfNeeded();
  // Confirms which button comes first, since the frames below are matched to buttons by index
  // alone.
  EXPECT_EQ(compact->buttons()[0]->controlType(), T::Emoji());
  EXPECT_EQ(compact->buttons()[0]->frame(), Rect(2, 0, 42, 40));
  EXPECT_EQ(compact->buttons()[1]->frame(), Rect(48, 0, 28, 40));
  // The third button takes the whole second row: from 2 to 76 across, as wide as the two buttons
  // above it with their gap, and from 46 to 104 down.
  EXPECT_EQ(compact->buttons()[2]->frame(), Rect(2, 46, 74, 58));

  // The four-button panel has no items of its own and places nothing.
  auto grid = SideButtonContainerView::containerViewOfType(SidePanelType::CompactDouble, Side::Left);
  wire(*grid);
  grid->configureSubviews();
  grid->layoutWithLayoutValues(landscape1D);
  grid->layoutIfNeeded();
  EXPECT_TRUE(grid->buttons().empty());
}

TEST_F(ButtonContainerTest, OneHandedPanelButtonsMoveTheKeyboardOrLeaveOneHandedUse) {
  const auto pixels = [](const std::string& name) { return platform::Image::named(name)->rgbaPixels(); };
  // The helper above dereferences the loaded image unchecked, so unavailable image resources
  // should stop the test here instead of crashing it.
  ASSERT_TRUE(platform::Image::named("onehanded-right"));
  for (Side side : {Side::Left, Side::Right}) {
    SCOPED_TRACE(description(side));
    const LayoutValueCollection values(Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode2d, side);
    auto panel = SideButtonContainerView::containerViewOfType(SidePanelType::OneHanded, side);
    wire(*panel);
    panel->configureSubviews();
    ASSERT_EQ(panel->buttons().size(), 2u);
    const auto toggleImage = panel->buttons()[0]->imageForState(platform::ControlStateNormal);
    ASSERT_TRUE(toggleImage);
    EXPECT_EQ(toggleImage->renderingMode(), platform::ImageRenderingMode::AlwaysTemplate);
    // Pixels are compared because the button holds a template-mode image, which need not be the
    // object that a fresh lookup returns. The picture follows the panel's own side.
    EXPECT_EQ(toggleImage->rgbaPixels(), pixels(side == Side::Right ? "onehanded-right" : "onehanded-left"));
    EXPECT_EQ(panel->buttons()[1]->imageForState(platform::ControlStateNormal)->rgbaPixels(), pixels("twohanded-x"));
    // Pressed before any frame is set: the actions don't depend on layout.
    panel->buttons()[0]->performTouchUpAction();
    panel->buttons()[1]->performTouchUpAction();
    panel->setFrame(Rect(0, 0, 55, 258));
    panel->layoutWithLayoutValues(values);
    panel->layoutIfNeeded();
    // The margin is 2 towards the screen edge and 4 towards the keys, so the sides mirror each
    // other: 2 + 49 + 4 = 55 on the left, 4 + 49 + 2 on the right.
    const platform::Float x = side == Side::Left ? 2 : 4;
    EXPECT_EQ(panel->buttons()[0]->frame(), Rect(x, 0, 49, 40));
    EXPECT_EQ(panel->buttons()[1]->frame(), Rect(x, 52, 49, 204));
  }
  // The receiver is shared by both passes of the loop, hence two pairs, each in the order pressed.
  EXPECT_EQ(receiver->kinds, (std::vector<KeyboardAction::Kind>{
                                 KeyboardAction::Kind::OneHandedSideToggle, KeyboardAction::Kind::OneHandedMode,
                                 KeyboardAction::Kind::OneHandedSideToggle, KeyboardAction::Kind::OneHandedMode}));
}

}  // namespace
}  // namespace orvala
