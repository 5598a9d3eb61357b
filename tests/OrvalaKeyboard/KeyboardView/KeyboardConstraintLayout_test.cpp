// The keyboard face's constraint frame on every device, orientation and mode; the set built
// once; the key view taking up the host's height; touches in the strip above the container.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/KeyboardView/KeyboardConstraintLayout.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardHostTree.h"
#include "OrvalaKeyboard/KeyboardView/support/StandInKeyboardManager.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/ui/controllers/ViewController.h"

namespace orvala {
namespace {

using platform::Float;
using platform::Rect;
using platform::View;
using Device = KeyboardDisplayDevice;
using Orientation = SimpleInterfaceOrientation;

// The keyboard face's views as plain views, in the keyboard view controller's stacking order.
struct Face {
  std::shared_ptr<platform::ViewController> controller = std::make_shared<platform::ViewController>();
  // Its height of 300 is deliberate: the layout centres this view on the keys and must not resize
  // it, which the frame test checks.
  std::shared_ptr<View> background = std::make_shared<View>(Rect(0, 0, 100, 300));
  std::shared_ptr<View> candidates = std::make_shared<View>();
  std::shared_ptr<View> keyView = std::make_shared<View>();
  std::shared_ptr<View> touchView = std::make_shared<View>();
  std::shared_ptr<View> bottomRow = std::make_shared<View>();
  std::shared_ptr<View> leftHost = std::make_shared<View>();
  std::shared_ptr<View> rightHost = std::make_shared<View>();
  // Belongs to one face and keeps its constraints between passes, so a new Face means a first pass
  // again.
  KeyboardConstraintLayout layout;

  Face() {
    for (const auto& v : {background, candidates, keyView, touchView, bottomRow, leftHost, rightHost}) {
      // Otherwise each view's current frame would be turned into constraints of its own, which
      // would conflict with the layout's.
      v->setTranslatesAutoresizingMaskIntoConstraints(false);
      // The views need a common ancestor before constraints between them can be installed.
      root()->addSubview(v);
    }
  }
  const std::shared_ptr<View>& root() { return controller->view(); }
  // Filled by position, in a different order from the stacking list above. Most entries share one
  // type, so a swapped pair would still compile and would show up as wrong frames.
  KeyboardFaceViews views() {
    return {root(),
            candidates,
            leftHost,
            rightHost,
            keyView,
            touchView,
            bottomRow,
            background,
            controller->topLayoutGuide(),
            controller->bottomLayoutGuide()};
  }
  // Looks at the root and its direct children, where this face's constraints are installed;
  // anything deeper is not counted.
  std::size_t installedConstraintCount() {
    std::size_t count = root()->constraints().size();
    for (const auto& v : root()->subviews()) count += v->constraints().size();
    return count;
  }
};

class KeyboardConstraintLayoutTest : public testing::LanguagesTest {
 protected:
  void SetUp() override {
    testing::LanguagesTest::SetUp();
    // Set again before each test, since two of the tests below turn it off in the shared settings.
    OrvalaSharedSettingsManager().setShowSpacebar(true);
  }
};

TEST_F(KeyboardConstraintLayoutTest, FramesOnEveryDeviceOrientationAndMode) {
  for (KeyboardMode mode : {KeyboardMode::Mode2d, KeyboardMode::Mode1d}) {
    for (Orientation orientation : {Orientation::Portrait, Orientation::Landscape}) {
      for (Device device : {Device::iPhone5, Device::iPhone6, Device::iPhone6Plus, Device::iPad}) {
        const LayoutValueCollection v(device, orientation, mode);
        SCOPED_TRACE(v.description());
        const Float W = testing::screenWidth(device, orientation);
        testing::KeyboardHostTree host(W, v.totalHeight());
        // A new face for each combination, so each one goes through a true first pass rather than
        // a change of constants.
        Face face;
        host.embed(face.root());
        face.layout.update(face.views(), v);
        host.layout();

        // The first pass gives the bottom row keyHeight even where the row is hidden (1-D
        // landscape); the keyboard update that follows sets the layout's own heights.
        for (bool afterUpdate : {false, true}) {
          SCOPED_TRACE(afterUpdate ? "after the update" : "first pass");
          if (afterUpdate) {
            // Changes the constants of the set already built; it needs no views.
            face.layout.applyLayoutValues(v);
            host.layout();
          }
          const Float row = afterUpdate ? v.bottomButtonsHeight() : v.keyHeight;
          const Float kh = v.keyboardHeight();
          // From the top: a margin of 4, the 40-point candidate bar, the keys, the bottom row and
          // a margin of 2.
          const Float total = 4 + 40 + kh + row + 2;
          // Skipped on the first pass, where a hidden row still counts with keyHeight and makes
          // the sum exceed the layout's own total.
          if (afterUpdate) {
            EXPECT_EQ(total, v.totalHeight());
          }
          const Float L = v.leftBonusWidth, R = v.rightBonusWidth;
          const Float middle = W - L - R;
          // The face hangs from the container's bottom edge, so a face taller than the container
          // gets a negative y: 260 - 274 = -14.
          EXPECT_EQ(face.root()->frame(), Rect(0, host.containerHeight - total, W, total));
          EXPECT_EQ(face.candidates->frame(), Rect(L, 4, middle, 40));
          EXPECT_EQ(face.keyView->frame(), Rect(L, 44, middle, kh));
          EXPECT_EQ(face.touchView->frame(), face.keyView->frame());
          EXPECT_EQ(face.bottomRow->frame(), Rect(L, 44 + kh, middle, row));
          // The side hosts start below the top margin and run to the very bottom, past the 2-point
          // margin under the bottom row.
          EXPECT_EQ(face.leftHost->frame(), Rect(0, 4, L, total - 4));
          EXPECT_EQ(face.rightHost->frame(), Rect(W - R, 4, R, total - 4));
          EXPECT_EQ(face.background->frame().size.height, 300);
          // Only the centre is tied to the key view, so the background may reach beyond the keys
          // or fall short of them.
          EXPECT_EQ(face.background->center().y, face.keyView->center().y);
        }
      }
    }
  }
}

TEST_F(KeyboardConstraintLayoutTest, BuiltOnceLaterPassesOnlyChangeTheSixConstants) {
  const LayoutValueCollection portrait2D(Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode2d);
  testing::KeyboardHostTree host(375, portrait2D.totalHeight());
  Face face;
  host.embed(face.root());
  EXPECT_EQ(face.layout.flexibleKeyboardHeightConstraint()->installedOn(), nullptr) << "a placeholder at first";
  face.layout.update(face.views(), portrait2D);
  ASSERT_TRUE(face.layout.isBuilt());
  const std::size_t installed = face.installedConstraintCount();
  // Pins the size of the full set. Adding or removing a constraint in the layout means changing
  // this number too.
  EXPECT_EQ(installed, 26u);
  // Holds the object itself, so the later comparison shows that the constraint was changed and not
  // replaced.
  const auto keyHeight = face.layout.flexibleKeyboardHeightConstraint();
  // Below the required 1000, so this constraint can give way when the host dictates another
  // height; at 1000 the two would conflict.
  EXPECT_EQ(keyHeight->priority(), 900);
  EXPECT_EQ(keyHeight->installedOn(), face.keyView);
  EXPECT_EQ(face.layout.leftButtonsContainerWidthConstraint()->installedOn(), face.leftHost);
  EXPECT_EQ(face.layout.topMarginConstraint()->installedOn(), face.root());

  // A second pass for the one-handed layout of the other side: no new constraints, the same six
  // objects with new constants, and the frame follows.
  OrvalaSharedSettingsManager().setShowSpacebar(false);
  const LayoutValueCollection oneHanded1D(Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode1d,
                                          ContainerPosition::Right);
  face.layout.update(face.views(), oneHanded1D);
  // The layout changes only the face's own constants, so the test has to resize the host to match.
  host.setInputViewHeight(oneHanded1D.totalHeight());
  host.layout();
  EXPECT_EQ(face.installedConstraintCount(), installed);
  EXPECT_EQ(face.layout.flexibleKeyboardHeightConstraint(), keyHeight);
  EXPECT_EQ(keyHeight->constant(), 80);
  EXPECT_EQ(face.layout.bottomButtonsHeightConstraint()->constant(), 0) << "the hidden row's height";
  // 4 + 40 + 80 + 0 + 2 = 126. The right host is 4 shorter, 122, and its 55 points leave 320 for
  // the keys.
  EXPECT_EQ(face.root()->frame().size.height, 126);
  EXPECT_EQ(face.rightHost->frame(), Rect(375 - 55, 4, 55, 122));
  EXPECT_EQ(face.keyView->frame(), Rect(0, 44, 320, 80));
}

TEST_F(KeyboardConstraintLayoutTest, FirstPassSizesTheBottomRowEvenWhenItIsHidden) {
  // Overrides what SetUp chose, and comes before the values are built.
  OrvalaSharedSettingsManager().setShowSpacebar(false);
  const LayoutValueCollection v(Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode1d);
  ASSERT_FALSE(v.bottomButtonsVisible);
  Face face;
  // Works on a face that is in no host: building needs the views, not a window or a layout pass.
  face.layout.update(face.views(), v);
  // A first update does not yet give the hidden row its height of 0; that takes a second update or
  // applyLayoutValues.
  EXPECT_EQ(face.layout.bottomButtonsHeightConstraint()->constant(), v.keyHeight);
}

TEST_F(KeyboardConstraintLayoutTest, KeyViewTakesUpTheDifferenceToTheHostsHeight) {
  const LayoutValueCollection v(Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode2d);
  for (Float height : {Float(300), Float(230)}) {
    SCOPED_TRACE(height);
    testing::KeyboardHostTree host(375, height);
    Face face;
    host.embed(face.root());
    // Plays the part of a host that insists on a height. Being stronger than the key view's 900,
    // it wins, and the keys stretch or shrink.
    face.root()->addConstraint(platform::LayoutConstraint::constraintWithItem(
        face.root(), platform::LayoutAttribute::Height, platform::LayoutRelation::Equal, nullptr,
        platform::LayoutAttribute::NotAnAttribute, 1, height));
    face.layout.update(face.views(), v);
    host.layout();
    EXPECT_EQ(face.candidates->frame(), Rect(0, 4, 375, 40));
    // The 88 is everything but the keys: 4 + 40 + 42 + 2. That leaves 212 points for a height of
    // 300 and 142 for 230.
    EXPECT_EQ(face.keyView->frame(), Rect(0, 44, 375, height - 88));
    EXPECT_EQ(face.bottomRow->frame(), Rect(0, height - 44, 375, 42));
  }
}

TEST_F(KeyboardConstraintLayoutTest, MissingViewBuildsNothingAndTheNextPassTriesAgain) {
  const LayoutValueCollection v(Device::iPhone6, Orientation::Portrait, KeyboardMode::Mode2d);
  Face face;
  auto views = face.views();
  // Clears the entry in a local copy; the face still has its key view, so the second update below
  // gets a complete set.
  views.keyView = nullptr;
  face.layout.update(views, v);
  EXPECT_FALSE(face.layout.isBuilt());
  // All or nothing: no part of the set stays installed, so the retry can't install anything twice.
  EXPECT_EQ(face.installedConstraintCount(), 0u);
  face.layout.update(face.views(), v);
  EXPECT_TRUE(face.layout.isBuilt());
}

// A 274-point keyboard in the 260-point container reaches 14 points above it, over part of the
// candidate bar; a touch there must still find the bar.
TEST_F(KeyboardConstraintLayoutTest, TouchInTheStripAboveTheContainerReachesTheCandidateBar) {
  const LayoutValueCollection v(Device::iPhone6Plus, Orientation::Portrait, KeyboardMode::Mode2d);
  ASSERT_EQ(v.totalHeight(), 274);
  for (bool plainContainer : {false, true}) {
    SCOPED_TRACE(plainContainer ? "plain container" : "keyboard container");
    testing::KeyboardHostTree host(414, v.totalHeight(), plainContainer);
    Face face;
    host.embed(face.root());
    face.layout.update(face.views(), v);
    // Placed inside the candidates view, so the touch has to travel down through the container,
    // the face and that view to find it.
    auto bar = std::make_shared<View>(Rect(0, 0, 414, 40));
    face.candidates->addSubview(bar);
    host.layout();
    // The 14 points by which the face overshoots; without them there would be no strip to test.
    ASSERT_EQ(face.root()->frame().origin.y, -14);
    // 10 points into the bar, 4 points above the container's top edge.
    const platform::Point inStrip = face.root()->convertPointToView({200, 10}, nullptr);
    // Confirms that the point lies above the container: 10 - 14 = -4 in its coordinates.
    ASSERT_LT(host.container->convertPointFromView(inStrip, nullptr).y, 0);
    const auto hit = host.window->viewForTouchAt(inStrip);
    // A plain view turns away points outside its bounds before asking its subviews, so the bar is
    // never reached there.
    if (plainContainer) {
      EXPECT_NE(hit, bar) << "the fault the keyboard container mends";
    } else {
      EXPECT_EQ(hit, bar);
    }
    // Inside the container nothing changes.
    EXPECT_EQ(host.window->viewForTouchAt(face.root()->convertPointToView({200, 30}, nullptr)), bar);
  }
}

}  // namespace
}  // namespace orvala
