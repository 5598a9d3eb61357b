// One key of the key area: what a key item, the case, the font and the colours do to it, the glyph
// it prepares for the other layout, and its cross-fade in a pan between the layouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Controller/support/TransitionTestSupport.h"
#include "OrvalaKeyboard/Keys/KeyboardKeyButton.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/ui/views/Window.h"

namespace orvala {
namespace {

using platform::Color;
using platform::Float;
using platform::Rect;

KeyboardKeyItem item(const std::string& glyph, Rect frame = Rect(10.4, 20.6, 30.2, 40), Float fontSize = 21) {
  return KeyboardKeyItem(KeyboardItem::glyph(glyph, std::optional<int>{}), frame, fontSize);
}

// Runs the next-glyph work: the global queue, then what it handed to the main queue.
void drainQueues() {
  platform::DispatchQueue::global().waitUntilIdle();
  platform::DispatchQueue::main().waitUntilIdle();
}

TEST(KeyboardKeyButton, ANewKeyIsEmptyWithTheThemesFontAndTextColour) {
  auto key = KeyboardKeyButton::make(Rect());
  const auto theme = ThemeManager::currentTheme();
  ASSERT_EQ(key->subviews().size(), 2u);
  EXPECT_EQ(key->subviews().back(), key->label());  // in front
  EXPECT_EQ(key->subviews().front(), key->labelForAnimatedTransitioning());
  EXPECT_EQ(key->layer()->cornerRadius(), 4);
  EXPECT_TRUE(key->clipsToBounds());
  EXPECT_EQ(key->label()->text(), "");
  EXPECT_EQ(key->label()->font().pointSize(), PLACEHOLDER_FONT_SIZE);
  EXPECT_EQ(key->label()->font().fontName(), theme->fontForKey("font", PLACEHOLDER_FONT_SIZE).fontName());
  EXPECT_EQ(key->label()->textColor(), theme->colourForKey("keyTextColour"));
  EXPECT_EQ(key->labelForAnimatedTransitioning()->textColor(), theme->colourForKey("keyTextColour"));
  EXPECT_FALSE(key->keyItem());
  EXPECT_FALSE(key->backgroundColor());
}

TEST(KeyboardKeyButton, AKeyItemPlacesTheKeyAndShowsItsGlyphInTheChosenCase) {
  auto key = KeyboardKeyButton::make(Rect());
  key->setKeyItem(item("a"));
  EXPECT_EQ(key->frame(), Rect(10, 20, 31, 41));  // the smallest whole-point rectangle around it
  EXPECT_EQ(key->label()->text(), "A");
  EXPECT_EQ(key->label()->font().pointSize(), 21);
  EXPECT_EQ(key->label()->alpha(), 1);
  EXPECT_TRUE(key->labelForAnimatedTransitioning()->isHidden());
  EXPECT_EQ(key->labelForAnimatedTransitioning()->alpha(), 0);
  EXPECT_EQ(key->labelForAnimatedTransitioning()->font().pointSize(), 21);
  EXPECT_GT(key->label()->frame().size.width, 0);  // sized to fit its text

  key->setDisplayAsLowercase(true);
  EXPECT_EQ(key->label()->text(), "a");
  key->label()->setText("stale");
  key->setDisplayAsLowercase(true);  // the same value still shows the glyph again
  EXPECT_EQ(key->label()->text(), "a");

  key->layoutSubviews();
  const Rect label = key->label()->frame();
  EXPECT_NEAR(label.origin.x + label.size.width / 2, key->bounds().size.width / 2, 1);
  EXPECT_NEAR(label.origin.y + label.size.height / 2, key->bounds().size.height / 2, 1);
}

TEST(KeyboardKeyButton, NoKeyItemEmptiesBothLabelsAndKeepsFrameAndFonts) {
  auto key = KeyboardKeyButton::make(Rect());
  key->setKeyItem(item("b"));
  key->labelForAnimatedTransitioning()->setText("n");
  key->setKeyItem(std::nullopt);
  EXPECT_EQ(key->label()->text(), "");
  EXPECT_EQ(key->labelForAnimatedTransitioning()->text(), "");
  EXPECT_EQ(key->frame(), Rect(10, 20, 31, 41));
  EXPECT_EQ(key->label()->font().pointSize(), 21);
  key->setDisplayAsLowercase(false);  // without an item nothing is shown
  EXPECT_EQ(key->label()->text(), "");
}

TEST(KeyboardKeyButton, TheTypefaceComesFromTheFontAndTheSizeFromTheKeyItem) {
  auto key = KeyboardKeyButton::make(Rect());
  key->setKeyItem(item("c"));
  const auto bold = platform::Font::withName("DejaVuSans-Bold", 30);
  ASSERT_TRUE(bold);
  key->setFont(*bold);
  EXPECT_EQ(key->label()->font().fontName(), "DejaVuSans-Bold");
  EXPECT_EQ(key->label()->font().pointSize(), 21);
  EXPECT_EQ(key->labelForAnimatedTransitioning()->font().fontName(), "DejaVuSans-Bold");
  EXPECT_EQ(key->labelForAnimatedTransitioning()->font().pointSize(), 21);
  key->setFont(std::nullopt);
  EXPECT_EQ(key->label()->font().fontName(), "DejaVuSans-Bold");
  key->setKeyItem(item("c", Rect(0, 0, 10, 10), 13));
  EXPECT_EQ(key->label()->font().fontName(), "DejaVuSans-Bold");
  EXPECT_EQ(key->label()->font().pointSize(), 13);
}

TEST(KeyboardKeyButton, TheBackgroundFollowsTheHighlight) {
  const Color normal = Color::fromRGBA(0, 0, 1, 0.2);
  const Color highlighted = Color::fromRGBA(1, 0, 0);
  auto key = KeyboardKeyButton::make(Rect());
  key->setKeyColourNormal(normal);
  EXPECT_EQ(key->backgroundColor(), normal);
  key->setHighlighted(true);
  EXPECT_FALSE(key->backgroundColor());  // no highlight colour yet
  key->setKeyColourHighlighted(highlighted);
  EXPECT_EQ(key->backgroundColor(), highlighted);
  key->setHighlighted(false);
  EXPECT_EQ(key->backgroundColor(), normal);
}

TEST(KeyboardKeyButton, TheNextGlyphIsPreparedOffTheCallersThread) {
  struct Case {
    const char* name;
    std::optional<KeyboardKeyItem> next;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"another glyph", item("q"), "Q"},
      {"the same glyph", item("a", Rect(0, 0, 20, 20), 13), std::nullopt},
      {"no key there", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    auto key = KeyboardKeyButton::make(Rect());
    key->setKeyItem(item("a"));
    key->setNextKeyItem(c.next);
    EXPECT_FALSE(key->nextKeyItem()) << c.name;  // never kept
    drainQueues();
    EXPECT_EQ(key->nextKeyItemGlyph(), c.expected) << c.name;
  }
}

TEST(KeyboardKeyButton, OnlyTheLatestNextKeyItemCounts) {
  auto key = KeyboardKeyButton::make(Rect());
  key->setKeyItem(item("a"));
  key->setNextKeyItem(item("x"));
  key->setNextKeyItem(item("y"));
  drainQueues();
  EXPECT_EQ(key->nextKeyItemGlyph(), "Y");
  // A write applied on the spot drops the result of an earlier one still on its way.
  key->setNextKeyItem(item("z"));
  key->prepareNextKeyItemNow(item("w"));
  drainQueues();
  EXPECT_EQ(key->nextKeyItemGlyph(), "W");
  // A key released before its work lands is simply gone.
  key->setNextKeyItem(item("v"));
  std::weak_ptr<KeyboardKeyButton> weak = key;
  key.reset();
  drainQueues();
  EXPECT_TRUE(weak.expired());
}

TEST(KeyboardKeyButton, TheCrossFadeByProgress) {
  struct Row {
    Float progress, next, current;
  };
  const Row rows[] = {{0, 0, 1}, {0.25, 0.25, 0.5}, {0.5, 0.5, 0}, {1, 1, 0}};
  auto key = KeyboardKeyButton::make(Rect());
  for (const Row& r : rows) {
    key->applyTransitionProgress(r.progress);
    EXPECT_DOUBLE_EQ(key->labelForAnimatedTransitioning()->alpha(), r.next) << r.progress;
    EXPECT_DOUBLE_EQ(key->label()->alpha(), r.current) << r.progress;
  }
}

// The key as a participant of a real pan: up 100 points means 100 %.
class KeyInATransition : public ::testing::Test {
 protected:
  void SetUp() override {
    window_->addSubview(container_);
    container_->addSubview(key_);
    key_->setKeyItem(item("a"));
    coordinator_ = InteractiveTransitionCoordinator::make(
        container_, TransitionState(PanTransitionStateExitCondition::Up(100), 100 / 1.2, "to 1D"));
  }

  // Begins a pan, moves it to `percent` and leaves the finger down.
  void panTo(Float percent) {
    pan_.beginTransition({100, 200}, -1);
    pan_.moveBy(-percent);
  }

  std::shared_ptr<platform::Window> window_ = std::make_shared<platform::Window>(Rect(0, 0, 320, 480));
  std::shared_ptr<platform::View> container_ = std::make_shared<platform::View>(Rect(0, 0, 320, 260));
  std::shared_ptr<KeyboardKeyButton> key_ = KeyboardKeyButton::make(Rect());
  std::shared_ptr<InteractiveTransitionCoordinator> coordinator_;
  testing::PanDriver pan_{*window_};
};

TEST_F(KeyInATransition, CrossFadesToTheNextGlyphAndBackOnCancel) {
  key_->setNextKeyItem(item("q"));
  drainQueues();
  coordinator_->addInteractiveTransitionParticipant(key_);
  panTo(25);
  EXPECT_FALSE(key_->clipsToBounds());
  EXPECT_FALSE(key_->labelForAnimatedTransitioning()->isHidden());
  EXPECT_EQ(key_->labelForAnimatedTransitioning()->text(), "Q");
  EXPECT_DOUBLE_EQ(key_->labelForAnimatedTransitioning()->alpha(), 0.25);
  EXPECT_DOUBLE_EQ(key_->label()->alpha(), 0.5);
  pan_.lift();  // 25 + 35 is short of the threshold
  EXPECT_TRUE(key_->clipsToBounds());
  EXPECT_TRUE(key_->labelForAnimatedTransitioning()->isHidden());
  EXPECT_EQ(key_->labelForAnimatedTransitioning()->alpha(), 0);
  EXPECT_EQ(key_->label()->alpha(), 1);
  EXPECT_EQ(key_->label()->text(), "A");
}

TEST_F(KeyInATransition, AKeyShowingTheSameGlyphThereDoesNotFade) {
  key_->setNextKeyItem(item("a", Rect(0, 0, 20, 20), 13));
  drainQueues();
  coordinator_->addInteractiveTransitionParticipant(key_);
  panTo(60);
  EXPECT_EQ(key_->label()->alpha(), 1);
  EXPECT_TRUE(key_->labelForAnimatedTransitioning()->isHidden());
  EXPECT_TRUE(key_->clipsToBounds());
  pan_.lift();
}

TEST_F(KeyInATransition, AKeyWithNoKeyThereFadesOutByHalfWay) {
  key_->setNextKeyItem(std::nullopt);
  drainQueues();
  coordinator_->addInteractiveTransitionParticipant(key_);
  panTo(50);
  EXPECT_EQ(key_->label()->alpha(), 0);
  pan_.lift();
  EXPECT_EQ(key_->label()->alpha(), 1);
}

// Stands in for the key layout view, which the coordinator reaches before the keys: on
// completion it gives the key the next layout's item in the case of the moment.
class LayoutStandIn : public InteractiveTransitionParticipant {
 public:
  LayoutStandIn(std::shared_ptr<KeyboardKeyButton> key, KeyboardKeyItem next) : key_(std::move(key)), next_(next) {}
  void interactiveTransitionBegan(InteractiveTransitionCoordinator&) override {}
  void interactiveTransitionUpdated(InteractiveTransitionCoordinator&) override {}
  void interactiveTransitionCompleted(InteractiveTransitionCoordinator&) override {
    key_->setDisplayAsLowercase(lowercase);
    key_->setKeyItem(next_);
  }
  void interactiveTransitionCanceled(InteractiveTransitionCoordinator&) override {}
  bool lowercase = false;

 private:
  std::shared_ptr<KeyboardKeyButton> key_;
  KeyboardKeyItem next_;
};

// The pan began with the shift on, so the cross-fade shows the capital; the shift goes off
// mid-pan. The key after completion shows the lower case.
TEST_F(KeyInATransition, TheCaseAfterCompletionFollowsTheShiftOfTheMoment) {
  key_->setNextKeyItem(item("q"));
  drainQueues();
  auto layout = std::make_shared<LayoutStandIn>(key_, item("q", Rect(50, 50, 20, 20), 13));
  layout->lowercase = true;
  coordinator_->addInteractiveTransitionParticipant(layout);
  coordinator_->addInteractiveTransitionParticipant(key_);
  panTo(40);
  EXPECT_EQ(key_->labelForAnimatedTransitioning()->text(), "Q");
  key_->setDisplayAsLowercase(true);
  pan_.moveBy(-30);
  pan_.lift();
  EXPECT_EQ(key_->label()->text(), "q");
  EXPECT_EQ(key_->label()->alpha(), 1);
  EXPECT_TRUE(key_->labelForAnimatedTransitioning()->isHidden());
  // And the other way: caps on right after the switch.
  key_->setDisplayAsLowercase(false);
  EXPECT_EQ(key_->label()->text(), "Q");
}

TEST_F(KeyInATransition, AKeyItemAppliedAfterAFadeResetsTheLabels) {
  key_->setNextKeyItem(item("q"));
  drainQueues();
  coordinator_->addInteractiveTransitionParticipant(key_);
  panTo(50);
  key_->setKeyItem(item("s"));
  EXPECT_EQ(key_->label()->alpha(), 1);
  EXPECT_TRUE(key_->labelForAnimatedTransitioning()->isHidden());
  EXPECT_EQ(key_->labelForAnimatedTransitioning()->alpha(), 0);
  pan_.lift();
}

}  // namespace
}  // namespace orvala
