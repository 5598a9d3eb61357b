// The install button on its own, on the virtual clock: its look per state, the fades between
// them, taps and the callback, the transitions it makes itself, a forced colour, and its
// constraints (made once).
#include "Orvala/ThemeGallery/BuyButtonView.h"

#include <gtest/gtest.h>

#include "Orvala/ThemeGallery/ThemePacks.h"
#include "Platform/ui/support/TouchScript.h"

namespace orvala {
namespace {

using Kind = BuyButtonState::Kind;
using platform::Color;
using platform::TouchPhase;

// The tests compare colours with EXPECT_EQ, so a shade changed in the view must be changed here
// too. Channels are written as n / 255, so blue is 0, 122, 255.
const Color kBlue = Color::fromRGBA(0, 122 / 255.0, 1, 1);
const Color kGreen = Color::fromRGBA(34 / 255.0, 159 / 255.0, 25 / 255.0, 1);
const Color kGrey = Color::fromRGBA(181 / 255.0, 182 / 255.0, 183 / 255.0, 1);
const Color kWhite = Color::fromRGBA(1, 1, 1, 1);

// A catalogue pack in a given state.
std::shared_ptr<BuyableThemePack> packIn(ThemePackState state) {
  auto pack =
      std::make_shared<BuyableThemePack>("com.test.Ocean", "Ocean", std::nullopt, std::nullopt, platform::JSONValue());
  pack->setState(state);
  return pack;
}

// Puts one button in a window and records what its callback sees. The callback notes the button's
// state at the moment it runs, which lets a test tell whether it came before or after the state
// change.
class BuyButtonViewTest : public ::testing::Test {
 protected:
  BuyButtonViewTest() {
    window->addSubview(button);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    button->setCallback([this] {
      ++calls;
      stateAtCallback = button->currentButtonState();
    });
    // tap() aims by the button's frame, so the layout has to be done before the first tap.
    window->layoutIfNeeded();
  }
  // A tap on the button's centre at `at` seconds.
  void tap(double at) {
    // The window is the button's superview, so the frame is already in window coordinates. With a
    // height of 30, the centre lies 15 below the frame's top.
    const platform::Rect f = button->frame();
    const platform::Point centre{f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2};
    // Times are absolute on the virtual clock, so later taps need later times. tap(0.1) goes down
    // at 0.1 and lifts at 0.15.
    clock.play(*window, {{at, 1, TouchPhase::Began, centre}, {at + 0.05, 1, TouchPhase::Ended, centre}});
  }
  // The presentation value is the opacity at the clock's current moment. The view's own alpha can
  // already hold the end value while a fade is still running.
  platform::Float labelAlphaShown() const { return button->buyLabel()->layer()->presentationValues().opacity; }
  platform::Float ringAlphaShown() const {
    return button->downloadProgressView()->layer()->presentationValues().opacity;
  }

  // Declared first, so the clock exists before the window and button are made and outlives them.
  platform::testing::TouchClock clock;
  std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(platform::Rect(0, 0, 320, 100));
  std::shared_ptr<BuyButtonView> button = BuyButtonView::make();
  int calls = 0;
  // Empty until the first callback, and an empty optional equals no state, so a comparison also
  // fails if the callback never ran.
  std::optional<BuyButtonState> stateAtCallback;
};

TEST_F(BuyButtonViewTest, ANewButtonOffersToInstallInBlueWithTheCross) {
  EXPECT_EQ(button->currentButtonState(), BuyButtonState::Initial());
  EXPECT_TRUE(button->shouldDisplayTopCross());
  EXPECT_EQ(button->buyLabel()->text(), "INSTALL");
  EXPECT_EQ(button->buyLabel()->textColor(), kBlue);
  EXPECT_EQ(button->buyLabel()->layer()->borderColor(), kBlue);
  EXPECT_EQ(button->buyLabel()->topCross()->foregroundColor(), kBlue);
  EXPECT_FALSE(button->buyLabel()->topCrossHidden());
  EXPECT_EQ(button->downloadProgressView()->alpha(), 0);
  EXPECT_FALSE(button->productID());
}

TEST_F(BuyButtonViewTest, ATapStartsTheDownloadAndCallsBackOnceAfterTheStateChanged) {
  tap(0.1);
  // The install step is skipped by default, so one tap goes from Initial straight to
  // Downloading(0). The finger lifts at 0.15, so the label fades from 0.15 to 0.35 and the ring
  // from 0.35 to 0.55. The samples at 0.25, 0.4, 0.5 and 1.0 fall within and after those spans.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(stateAtCallback, BuyButtonState::Downloading(0));
  EXPECT_TRUE(button->downloadProgressView()->isSpinning());
  EXPECT_FALSE(button->shouldDisplayTopCross());
  // Label out over 0.2 s, then the ring in over the next 0.2 s.
  clock.runTo(0.25);
  EXPECT_GT(labelAlphaShown(), 0);
  EXPECT_LT(labelAlphaShown(), 1);
  EXPECT_EQ(ringAlphaShown(), 0);
  clock.runTo(0.4);
  EXPECT_EQ(labelAlphaShown(), 0);
  clock.runTo(0.5);
  EXPECT_GT(ringAlphaShown(), 0);
  EXPECT_LT(ringAlphaShown(), 1);
  clock.runTo(1.0);
  EXPECT_EQ(ringAlphaShown(), 1);
  // Taps while downloading change nothing.
  tap(1.2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(button->currentButtonState(), BuyButtonState::Downloading(0));
}

TEST_F(BuyButtonViewTest, WithTheInstallStepTheFirstTapOnlyAsksToConfirm) {
  // The order of callback and state change depends on the start. From Initial with the step
  // skipped, the callback sees Downloading(0); from Confirm it still sees Confirm. Code in the
  // callback can't take either order for granted.
  button->setShouldSkipInstallStep(false);
  tap(0.1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(button->currentButtonState(), BuyButtonState::Confirm());
  EXPECT_EQ(button->buyLabel()->textColor(), kGreen);
  EXPECT_EQ(button->buyLabel()->text(), "INSTALL");
  EXPECT_TRUE(button->buyLabel()->topCrossHidden());
  tap(0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(stateAtCallback, BuyButtonState::Confirm());  // called back before it moves on
  EXPECT_EQ(button->currentButtonState(), BuyButtonState::Downloading(0));
  EXPECT_TRUE(button->downloadProgressView()->isSpinning());
}

TEST_F(BuyButtonViewTest, FractionsFillTheRingAndStopTheSpin) {
  const auto& ring = button->downloadProgressView();
  button->setCurrentButtonState(BuyButtonState::Downloading(0));
  button->setCurrentButtonState(BuyButtonState::Downloading(0));
  EXPECT_TRUE(ring->isSpinning());
  // Setting Downloading(0) twice must not stack a second spin animation on the layer, so one key
  // is left.
  EXPECT_EQ(ring->spinnerLayer()->animationKeys().size(), 1u);
  // Both fades must be over before the fraction is set, since the later check for no second fade
  // holds only once the ring's alpha is 1.
  clock.runTo(1.0);
  ASSERT_EQ(ring->alpha(), 1);
  button->setCurrentButtonState(BuyButtonState::Downloading(0.5f));
  EXPECT_FALSE(ring->isSpinning());
  EXPECT_TRUE(ring->iconsHidden());
  // progress() takes the new target at once, while displayedProgress() moves towards it: between 0
  // and 0.5 at 1.1, and 0.5 by 1.3.
  EXPECT_FLOAT_EQ(ring->progress(), 0.5f);
  clock.runTo(1.1);
  EXPECT_GT(ring->displayedProgress(), 0);
  EXPECT_LT(ring->displayedProgress(), 0.5f);
  EXPECT_EQ(ringAlphaShown(), 1);  // no second fade: the ring was showing
  clock.runTo(1.3);
  EXPECT_FLOAT_EQ(ring->displayedProgress(), 0.5f);
}

TEST_F(BuyButtonViewTest, AFractionWithinTheFirstFadeFadesAgain) {
  button->setCurrentButtonState(BuyButtonState::Downloading(0));
  clock.runTo(0.1);
  button->setCurrentButtonState(BuyButtonState::Downloading(0.3f));
  // The ring's model alpha is still 0 until the label's fade ends: the fades are planned again.
  clock.runTo(0.15);
  EXPECT_LT(labelAlphaShown(), 1);
  // Even fades planned afresh at 0.1 take 0.2 s each and end by about 0.5, so by 1.0 both have
  // settled.
  clock.runTo(1.0);
  EXPECT_EQ(ringAlphaShown(), 1);
  EXPECT_EQ(labelAlphaShown(), 0);
  EXPECT_FLOAT_EQ(button->downloadProgressView()->displayedProgress(), 0.3f);
}

TEST_F(BuyButtonViewTest, InstalledShowsTheGreyLabelAtOnceOrOverAFifthOfASecond) {
  // Both passes share one button and one clock, so the animated pass uses later times (3.0 against
  // 1.0). It also starts from the Installed state the first pass left behind.
  for (bool animate : {false, true}) {
    SCOPED_TRACE(animate);
    button->setShouldAnimate(animate);
    button->setCurrentButtonState(BuyButtonState::Downloading(0.6f));
    clock.runTo(animate ? 3.0 : 1.0);
    const double at = animate ? 3.0 : 1.0;
    button->setCurrentButtonState(BuyButtonState::Installed());
    EXPECT_EQ(button->buyLabel()->text(), "INSTALLED");
    EXPECT_EQ(button->buyLabel()->textColor(), kGrey);
    EXPECT_EQ(button->buyLabel()->layer()->borderColor(), kGrey);
    EXPECT_TRUE(button->buyLabel()->topCrossHidden());
    EXPECT_FALSE(button->downloadProgressView()->isSpinning());
    // The fraction hid the ring's icons; Installed must bring them back.
    EXPECT_FALSE(button->downloadProgressView()->iconsHidden());
    if (animate) {
      clock.runTo(at + 0.1);
      EXPECT_GT(labelAlphaShown(), 0);
      EXPECT_LT(labelAlphaShown(), 1);
      clock.runTo(at + 0.3);
    }
    EXPECT_EQ(labelAlphaShown(), 1);
    EXPECT_EQ(ringAlphaShown(), 0);
    // Installed is an end state for taps: no callback and no change. The count stays 0 through
    // both passes.
    tap(at + 0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(button->currentButtonState(), BuyButtonState::Installed());
  }
}

TEST_F(BuyButtonViewTest, AForcedColourReplacesEveryStateColourAndTintsTheRing) {
  button->setForcedButtonColour(kWhite);
  // Forcing a colour repaints the label and ring at once, without waiting for a state change.
  EXPECT_EQ(button->buyLabel()->textColor(), kWhite);
  EXPECT_EQ(button->downloadProgressView()->tintColor(), kWhite);
  for (BuyButtonState state : {BuyButtonState::Initial(), BuyButtonState::Confirm(), BuyButtonState::Installed()}) {
    button->setCurrentButtonState(state);
    EXPECT_EQ(button->buyLabel()->textColor(), kWhite);
    EXPECT_EQ(button->buyLabel()->layer()->borderColor(), kWhite);
    EXPECT_EQ(button->buyLabel()->topCross()->foregroundColor(), kWhite);
  }
  // Pausing and resuming set the ring's tint themselves, so the forced colour has to win there
  // too.
  button->pauseDownloadProgress();
  EXPECT_EQ(button->downloadProgressView()->tintColor(), kWhite);
  button->resumeDownloadProgress();
  EXPECT_EQ(button->downloadProgressView()->tintColor(), kWhite);
  EXPECT_TRUE(button->downloadProgressView()->centreIconPath());

  // Without a forced colour the same calls give grey, then blue. The button's state stays Initial,
  // since pausing affects the ring and not the state.
  auto plain = BuyButtonView::make();
  plain->pauseDownloadProgress();
  EXPECT_EQ(plain->downloadProgressView()->tintColor(), kGrey);
  plain->resumeDownloadProgress();
  EXPECT_EQ(plain->downloadProgressView()->tintColor(), kBlue);
  EXPECT_EQ(plain->currentButtonState(), BuyButtonState::Initial());
}

TEST_F(BuyButtonViewTest, TheTransitionsItMakesItself) {
  // Each row gives the start state, whether the install step is skipped, the direction and the
  // expected state. Skipping matters only going forward from Initial. Going back leads from
  // Confirm and Downloading to Initial, but leaves Waiting and Installed where they are.
  struct Case {
    BuyButtonState from;
    bool skip;
    bool forward;
    BuyButtonState to;
  } cases[] = {
      {BuyButtonState::Initial(), true, true, BuyButtonState::Downloading(0)},
      {BuyButtonState::Initial(), false, true, BuyButtonState::Confirm()},
      {BuyButtonState::Initial(), true, false, BuyButtonState::Initial()},
      {BuyButtonState::Confirm(), false, true, BuyButtonState::Downloading(0)},
      {BuyButtonState::Confirm(), true, false, BuyButtonState::Initial()},
      {BuyButtonState::Waiting(), true, true, BuyButtonState::Downloading(0)},
      {BuyButtonState::Waiting(), true, false, BuyButtonState::Waiting()},
      {BuyButtonState::Downloading(0.4f), true, true, BuyButtonState::Installed()},
      {BuyButtonState::Downloading(0.4f), false, false, BuyButtonState::Initial()},
      {BuyButtonState::Installed(), true, true, BuyButtonState::Installed()},
      {BuyButtonState::Installed(), true, false, BuyButtonState::Installed()},
  };
  for (const Case& c : cases) {
    // The trace number is the kind's value times ten, plus one when going forward; the skip flag
    // is not part of it.
    SCOPED_TRACE(static_cast<int>(c.from.kind) * 10 + c.forward);
    // A new button per row keeps one row's state and flags out of the next.
    auto b = BuyButtonView::make();
    b->setShouldSkipInstallStep(c.skip);
    b->setCurrentButtonState(c.from);
    b->advanceToNextState(c.forward);
    EXPECT_EQ(b->currentButtonState(), c.to);
    // Going back must restore the look as well as the state: text, colour and cross.
    if (c.to == BuyButtonState::Initial()) {
      EXPECT_EQ(b->buyLabel()->text(), "INSTALL");
      EXPECT_EQ(b->buyLabel()->textColor(), kBlue);
      EXPECT_FALSE(b->buyLabel()->topCrossHidden());
    }
  }
}

TEST_F(BuyButtonViewTest, APackHandedOverSetsTheStateItStandsIn) {
  auto pack = packIn(ThemePackState::Downloading(0.3f));
  // The pack's state is translated into the button's own: a download keeps its fraction, and
  // Available becomes Initial.
  button->updateForThemePack(*pack);
  EXPECT_EQ(button->currentButtonState(), BuyButtonState::Downloading(0.3f));
  clock.runTo(1.0);
  EXPECT_EQ(labelAlphaShown(), 0);
  EXPECT_EQ(ringAlphaShown(), 1);
  EXPECT_FLOAT_EQ(button->downloadProgressView()->displayedProgress(), 0.3f);
  // After a failed install the pack is Available again: the install text comes back.
  pack->setState(ThemePackState::Available());
  button->updateForThemePack(*pack);
  EXPECT_EQ(button->currentButtonState(), BuyButtonState::Initial());
  EXPECT_EQ(button->buyLabel()->text(), "INSTALL");
  EXPECT_FALSE(button->buyLabel()->topCrossHidden());
  // The change back was made at 1.0, so half a second leaves room for the ring to go and the label
  // to return.
  clock.runTo(1.5);
  EXPECT_EQ(labelAlphaShown(), 1);
  EXPECT_EQ(ringAlphaShown(), 0);
  pack->setState(ThemePackState::Installed());
  button->updateForThemePack(*pack);
  EXPECT_EQ(button->currentButtonState(), BuyButtonState::Installed());
}

TEST_F(BuyButtonViewTest, ItsConstraintsAreMadeOnceAndSizeItToItsLabel) {
  // The fixture's first layout has already made the constraints. If later passes added them again,
  // nine would grow to 18, 27 and 36.
  const size_t made = button->constraints().size();
  EXPECT_EQ(made, 9u);
  for (int pass = 0; pass < 3; ++pass) {
    button->setNeedsUpdateConstraints();
    window->layoutIfNeeded();
  }
  EXPECT_EQ(button->constraints().size(), made);
  const platform::Size natural = button->buyLabel()->intrinsicContentSize();
  EXPECT_FLOAT_EQ(button->frame().size.height, 30);
  EXPECT_FLOAT_EQ(button->frame().size.width, natural.width);
  EXPECT_GE(button->frame().size.width, 30);
  const platform::Rect ring = button->downloadProgressView()->frame();
  const platform::Rect label = button->buyLabel()->frame();
  EXPECT_FLOAT_EQ(ring.size.width, 30);
  // The ring is 30 wide and shares the label's right and bottom edges, so for a label of width w
  // it covers the stretch from w - 30 to w.
  EXPECT_FLOAT_EQ(ring.origin.x + ring.size.width, label.origin.x + label.size.width);
  EXPECT_FLOAT_EQ(ring.origin.y + ring.size.height, label.origin.y + label.size.height);
}

}  // namespace
}  // namespace orvala
