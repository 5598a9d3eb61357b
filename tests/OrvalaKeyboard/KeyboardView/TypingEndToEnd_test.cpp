// Typing through the whole keyboard: touches at the centres of the keys of "hello", injected
// through the window into the keyboard view, reach the real text engine over the real word
// engine and the English data; the host's field reads "hello" and the candidate bar holds the
// engine's candidates. Skipped without the English data (scripts/setup.sh builds it).
#include <gtest/gtest.h>

#include <filesystem>

#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardFixture.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardViewTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/TextEngine/RichTextDocumentProxy.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/OperationQueue.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/keyboardhost/HostTextField.h"
#include "Platform/ui/support/TouchScript.h"
#include "Wordloom/CDisambiguator.h"

namespace orvala {
namespace {

using platform::Point;
using platform::TouchPhase;

// Hands out the same field on every request, so the text the proxy writes is the text the test
// reads at the end.
class FieldProvider : public platform::TextDocumentProxyProvider {
 public:
  std::shared_ptr<platform::TextDocumentProxy> providedTextDocumentProxy() override { return field; }
  std::shared_ptr<platform::HostTextField> field = std::make_shared<platform::HostTextField>("");
};

class TypingEndToEndTest : public testing::KeyboardViewTest {
 protected:
  void SetUp() override {
    testing::KeyboardViewTest::SetUp();
    // Skipping returns from SetUp at once and keeps the test's body from running, so the settings
    // below are written only when the data is there. The base class has to be set up before this
    // check because TearDown runs after a skip too.
    if (!std::filesystem::exists(std::filesystem::path(ORVALA_ENGLISH_DATA) / "reference.db")) {
      GTEST_SKIP() << "no English data at " << ORVALA_ENGLISH_DATA;
    }
    // The test expects "hello" in lower case from an empty field, so automatic capitals must be
    // off before the keyboard is built.
    OrvalaSharedSettingsManager shared;
    shared.setShowSpacebar(true);
    shared.setAutocapsEnabled(false);
  }
};

TEST_F(TypingEndToEndTest, TapsOfHelloReachTheHostFieldAndTheCandidateBar) {
  platform::testing::TouchClock touches;
  testing::KeyboardFixture k(375, KeyboardMode::Mode2d);
  // The engine's layout: the English letters' points in the unit square of the 2-D keyboard.
  auto layout = wordloom::DisambiguatorLayout::initWithLanguage("en", "qwerty", true);
  for (const auto& [glyph, point] : k.manager->language()->normalizedLayoutForMode(KeyboardMode::Mode2d)) {
    // Only glyphs of one byte are placed, which leaves out longer key names and characters that
    // take several bytes in UTF-8. The cast keeps a byte above 127 from turning negative where
    // char is signed.
    if (glyph.size() == 1) layout->position2DGlyph(static_cast<unsigned char>(glyph[0]), point.x, point.y);
  }
  platform::TemporaryDirectory mutableDir("orvala-kbview-typing");
  bool loaded = false;
  auto engine =
      wordloom::CDisambiguator::initWithReferenceDir(ORVALA_ENGLISH_DATA, mutableDir.path().string(), layout,
                                                     [&](const wordloom::LoadResult& r) { loaded = r.loaded(); });
  // Loading reports through a callback, so the main run loop has to turn until the flag is set.
  // After 120 seconds without success the test ends here, before anything is built on an engine
  // that has no data.
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return loaded; }, 120));

  auto provider = std::make_shared<FieldProvider>();
  auto proxy = std::make_shared<RichTextDocumentProxy>(provider);
  auto textEngine = TextEngine::create(engine, proxy, k.manager);
  auto& c = *k.controller;
  // Closes the circle: the controller passes key input to the text engine, while the engine's
  // candidates and shift changes come back to the controller. This must be in place before the
  // first touch is played.
  c.setInputReceiver(textEngine);
  c.setTextManipulator(proxy);
  textEngine->candidates()->setReceiver(k.controller);
  textEngine->shiftMachine().addObserver(k.controller);

  double now = 0;
  for (const char* letter : {"h", "e", "l", "l", "o"}) {
    Point centre;
    for (const auto& view : c.flexibleKeyboardView()->viewsForHitTesting()) {
      auto key = std::dynamic_pointer_cast<KeyboardKeyButton>(view);
      if (key && key->keyItem() && key->keyItem()->lowercase() == letter) {
        const auto f = key->frame();
        // A key's frame is in its superview's coordinates, so the centre is converted from there;
        // a null target means the window's coordinates, in which the touches are played.
        centre =
            key->superview()->convertPointToView({f.minX() + f.size.width / 2, f.minY() + f.size.height / 2}, nullptr);
      }
    }
    // Each tap is held for 0.05 seconds and starts 0.3 after the last one ended: the first runs
    // from 0.30 to 0.35, the second from 0.65 to 0.70. Time must keep rising across letters, and
    // the gap keeps the two taps of "l" apart.
    now += 0.3;
    touches.play(*k.host.window, {{now, 1, TouchPhase::Began, centre}, {now + 0.05, 1, TouchPhase::Ended, centre}});
    now += 0.05;
    // Each tap's search answers on the main queue.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !textEngine->state().activeDisambiguatorInput; }, 10.0))
        << letter;
  }
  // The field can be complete before the bar is filled, so this waits separately, treating both a
  // missing list and an empty one as not yet shown.
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] {
        auto shown = c.candidatesViewController()->candidates();
        return shown && !shown->getCandidates().empty();
      },
      30));
  EXPECT_EQ(provider->field->text(), "hello");
  const auto shown = c.candidatesViewController()->candidates();
  ASSERT_NE(shown, nullptr);
  bool hasHello = false;
  for (const auto& candidate : c.candidatesViewController()->fullCandidatesArray())
    hasHello |= candidate.text == "hello";
  EXPECT_TRUE(hasHello) << "the engine's candidates are in the bar";
  // The order matters: the test gives up its text engine, then lets the engine's queue finish, and
  // drains the main run loop last, because finishing operations may still post blocks to it. All
  // of this happens while the locals those blocks might use are alive.
  textEngine.reset();
  engine->queue().waitUntilAllOperationsAreFinished();
  platform::RunLoop::main().drain();
}

}  // namespace
}  // namespace orvala
