// Device classes, side panels, the values of the other mode and their once-only box.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/Geometry/LazyValueBox.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"

namespace orvala {
namespace {

using Device = KeyboardDisplayDevice;
using Orientation = SimpleInterfaceOrientation;
using Mode = KeyboardMode;

// The switch sits in the shared settings manager, not in a collection, so a test whose expected
// heights depend on it has to set it before the 1-D values are built.
class LayoutValueCollectionTest : public testing::LanguagesTest {
 protected:
  static void setShowSpacebar(bool on) { OrvalaSharedSettingsManager().setShowSpacebar(on); }
};

TEST(KeyboardDisplayDeviceTest, ClassFromExactWidth) {
  // Widths are matched exactly, with both the portrait and the landscape width of a class listed,
  // such as 375 and 667. A width that matches nothing, such as 375.5, 0 or -375, falls back to the
  // iPhone5 class rather than to the nearest one.
  const std::pair<double, Device> widths[] = {
      {375, Device::iPhone6}, {667, Device::iPhone6}, {414, Device::iPhone6Plus}, {736, Device::iPhone6Plus},
      {768, Device::iPad},    {1024, Device::iPad},   {320, Device::iPhone5},     {568, Device::iPhone5},
      {480, Device::iPhone5}, {0, Device::iPhone5},   {375.5, Device::iPhone5},   {-375, Device::iPhone5},
  };
  for (const auto& [width, device] : widths) EXPECT_EQ(keyboardDisplayDeviceForViewWidth(width), device) << width;
  EXPECT_EQ(description(Device::iPhone5), "iPhone 4/5");
  EXPECT_EQ(description(Device::iPhone6), "iPhone6");
  EXPECT_EQ(description(Device::iPhone6Plus), "iPhone6+");
  EXPECT_EQ(description(Device::iPad), "iPad");
}

TEST(SidePanelTypeTest, NumberOfButtons) {
  // DoubleColumn counts 0 buttons just as None does, so a count of zero does not by itself tell
  // that there is no panel.
  const std::pair<SidePanelType, int> panels[] = {
      {SidePanelType::None, 0},         {SidePanelType::Compact, 3},   {SidePanelType::CompactDouble, 4},
      {SidePanelType::SingleColumn, 5}, {SidePanelType::OneHanded, 2}, {SidePanelType::DoubleColumn, 0},
  };
  for (const auto& [panel, buttons] : panels) EXPECT_EQ(numberOfButtons(panel), buttons);
}

TEST_F(LayoutValueCollectionTest, TransitionDifferences) {
  struct Row {
    Device device;
    Orientation orientation;
    Mode mode;
    bool showSpacebar;
    double keyboardHeight, totalHeight, left, right, width;
  };
  // The signs differ by kind. Heights are the other mode minus this one: 1-D portrait on iPhone6
  // gives 174 - 80 = 94. Widths count what the keys gain as the side bonus shrinks: iPhone5
  // landscape goes from 80 a side in 1-D to 0 in 2-D, so each side gives +80 and the whole 160. On
  // iPhone6 in landscape both modes have 72 a side, hence 0.
  const Row rows[] = {
      {Device::iPhone6, Orientation::Portrait, Mode::Mode1d, true, 94, 100, 0, 0, 0},
      {Device::iPhone6, Orientation::Portrait, Mode::Mode1d, false, 94, 136, 0, 0, 0},
      {Device::iPhone6, Orientation::Portrait, Mode::Mode2d, true, -94, -100, 0, 0, 0},
      {Device::iPhone5, Orientation::Landscape, Mode::Mode1d, true, 126 - 64, 206 - 110, 80, 80, 160},
      {Device::iPhone5, Orientation::Landscape, Mode::Mode2d, true, 64 - 126, 110 - 206, -80, -80, -160},
      {Device::iPhone6, Orientation::Landscape, Mode::Mode1d, true, 126 - 70, 206 - 116, 0, 0, 0},
  };
  for (const Row& row : rows) {
    // Has to precede both the constructor and the transition reads: a 1-D row takes the setting
    // when built, while a 2-D row takes it when its other mode is first read. It moves the first
    // total from 262 - 162 = 100 to 262 - 126 = 136.
    setShowSpacebar(row.showSpacebar);
    const LayoutValueCollection v(row.device, row.orientation, row.mode);
    SCOPED_TRACE(v.description() + (row.showSpacebar ? " with space bar" : ""));
    EXPECT_EQ(v.transitionKeyboardHeightDifference(), row.keyboardHeight);
    EXPECT_EQ(v.transitionTotalHeightDifference(), row.totalHeight);
    EXPECT_EQ(v.transitionWidthDifferenceLeft(), row.left);
    EXPECT_EQ(v.transitionWidthDifferenceRight(), row.right);
    EXPECT_EQ(v.transitionKeyboardWidthDifference(), row.width);
  }
}

TEST_F(LayoutValueCollectionTest, OneHandedTransitionKeepsTheSide) {
  const LayoutValueCollection v(Device::iPhone6, Orientation::Portrait, Mode::Mode2d, ContainerPosition::Left);
  const LayoutValueCollection next = v.nextLayout();
  EXPECT_EQ(next.description(), "iPhone6 Portrait 1D Left");
  EXPECT_EQ(next.leftBonusWidth, 55);
  // Both modes reserve the same 55 on the left, so the difference cancels to 0. A side lost on the
  // way to the other mode would show up here as 55.
  EXPECT_EQ(v.transitionWidthDifferenceLeft(), 0);
}

// The other mode's values are built on the first read and kept for every copy: a 1-D collection
// reads the space-bar setting when it is built, so a later change shows whether it was rebuilt.
TEST_F(LayoutValueCollectionTest, OtherModeIsBuiltOnceOnFirstReadForAllCopies) {
  setShowSpacebar(true);
  const LayoutValueCollection grid(Device::iPhone6, Orientation::Portrait, Mode::Mode2d);
  // Copied while the other mode is still unread, so the checks below show that the copies share
  // one box and not just a finished value.
  const LayoutValueCollection copy = grid;
  setShowSpacebar(false);  // after building, before the first read
  const LayoutValueCollection line = copy.nextLayout();
  EXPECT_EQ(line.description(), "iPhone6 Portrait 1D None");
  EXPECT_FALSE(line.bottomButtonsVisible);

  // A rebuild from here on would see the space bar on and give a visible bottom row, so the false
  // results below prove that the value first read through the copy is also what the original
  // returns.
  setShowSpacebar(true);
  EXPECT_FALSE(grid.nextLayout().bottomButtonsVisible);
  EXPECT_FALSE(copy.nextLayout().bottomButtonsVisible);
  // 126 is the 1-D total without its bottom row. A value rebuilt with the space bar on would give
  // 162 - 262 instead.
  EXPECT_EQ(grid.transitionTotalHeightDifference(), 126 - 262);

  // The other mode's collection has a box of its own, empty until read: its other mode is a new
  // collection equal to the first, built now.
  const LayoutValueCollection back = line.nextLayout();
  EXPECT_EQ(back, grid);
  const LayoutValueCollection lineAgain = back.nextLayout();
  // Equality goes by name, so these two match even though the bottom row is hidden in one and
  // visible in the other. The next check is what shows that this one was built anew.
  EXPECT_EQ(lineAgain, line);
  EXPECT_TRUE(lineAgain.bottomButtonsVisible);
}

TEST(LazyValueBoxTest, ComputesOnFirstReadOnly) {
  int calls = 0;
  LazyValueBox<std::string> box([&calls] {
    ++calls;
    return std::string("value ") + std::to_string(calls);
  });
  // Looking at the stored value must not run the closure; the count stays 0 until value() is
  // called.
  EXPECT_FALSE(box.storedValue());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(box.value(), "value 1");
  EXPECT_EQ(box.value(), "value 1");
  EXPECT_EQ(calls, 1);
  // Storing nullopt empties the box, so the next read runs the closure again and yields "value 2".
  // Storing a real value replaces the content without a call, which is why the count ends at 2.
  box.setStoredValue(std::nullopt);
  EXPECT_EQ(box.value(), "value 2");
  box.setStoredValue("set");
  EXPECT_EQ(box.value(), "set");
  EXPECT_EQ(calls, 2);
}

TEST(LazyValueBoxTest, ConcurrentFirstReadsRunTheClosureOnce) {
  // Whether the first reads really collide depends on scheduling, so the race is repeated with a
  // fresh box each round.
  for (int round = 0; round < 20; ++round) {
    std::atomic<int> calls{0};
    LazyValueBox<std::vector<int>> box([&calls] {
      calls.fetch_add(1);
      return std::vector<int>(1000, 7);
    });
    std::atomic<bool> go{false};
    std::vector<std::thread> readers;
    // Sized before the threads start and not resized after, so each reader writes its own element
    // without a lock.
    std::vector<size_t> sizes(8, 0);
    for (size_t t = 0; t < sizes.size(); ++t) {
      // The index is captured by value because the loop changes it while the threads run; the rest
      // is captured by reference and stays alive until the joins below.
      readers.emplace_back([&, t] {
        while (!go.load()) std::this_thread::yield();
        sizes[t] = box.value().size();
      });
    }
    go = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(calls.load(), 1);
    for (size_t size : sizes) EXPECT_EQ(size, 1000u);
  }
}

// The main thread and the background layout computation read the other mode of copies of one
// collection at the same moment; both get the one complete value.
TEST_F(LayoutValueCollectionTest, ConcurrentReadsOfTheOtherModeAgree) {
  setShowSpacebar(true);
  for (int round = 0; round < 10; ++round) {
    const LayoutValueCollection grid(Device::iPad, Orientation::Portrait, Mode::Mode2d, ContainerPosition::Right);
    std::atomic<bool> go{false};
    std::vector<double> heights(4, 0);
    std::vector<std::thread> readers;
    for (size_t t = 0; t < heights.size(); ++t) {
      // Each thread owns its own copy of the collection, so the box behind the copies is what the
      // threads contend for.
      readers.emplace_back([&, t, copy = grid] {
        while (!go.load()) std::this_thread::yield();
        heights[t] = copy.transitionTotalHeightDifference();
      });
    }
    go = true;
    for (auto& reader : readers) reader.join();
    // With the space bar on, the iPad's 1-D portrait total is 168 against 274 in 2-D; the
    // one-handed side does not alter heights.
    for (double h : heights) EXPECT_EQ(h, 168 - 274);
  }
}

}  // namespace
}  // namespace orvala
