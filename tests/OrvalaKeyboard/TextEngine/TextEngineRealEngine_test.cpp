// The text engine over the real word engine and the bundle's English data: noisy taps of
// "hello world" in an empty field with automatic capitals give "Hello world ".
#include <stdlib.h>

#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "Platform/foundation/Characters.h"
#include "Platform/foundation/OperationQueue.h"
#include "Platform/foundation/RunLoop.h"
#include "Wordloom/CDisambiguator.h"
#include "support/EngineHarness.h"

namespace orvala::testing {
namespace {

class RealEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    reference_ = ORVALA_ENGLISH_DATA;
    if (!std::filesystem::exists(reference_ / "reference.db")) {
      GTEST_SKIP() << "no English data at " << reference_ << " (scripts/setup.sh builds it)";
    }
  }
  // The engine loaded from the English data, with the test layout's keys, its mutable files in
  // `mutableDir`.
  std::shared_ptr<wordloom::CDisambiguator> loadEngine(const std::filesystem::path& mutableDir) {
    FakeLayout keys;
    auto layout = wordloom::DisambiguatorLayout::initWithLanguage("en", "qwerty", true);
    for (const auto& [glyph, point] : keys.points) {
      layout->position2DGlyph(static_cast<unsigned char>(glyph[0]), static_cast<float>(point.x),
                              static_cast<float>(point.y));
    }
    bool loaded = false;
    auto engine = wordloom::CDisambiguator::initWithReferenceDir(reference_.string(), mutableDir.string(), layout,
                                                                 [&](const wordloom::LoadResult& r) {
                                                                   EXPECT_TRUE(r.loaded()) << r.message;
                                                                   loaded = true;
                                                                 });
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return loaded; }, 60.0));
    EXPECT_TRUE(engine->isLoaded());
    return engine;
  }
  std::filesystem::path reference_;
};

TEST_F(RealEngine, NoisyTapsOfHelloWorldBecomeCapitalisedWords) {
  platform::LogCapture log;
  platform::testing::TempRoot root;
  auto engine = loadEngine(root.path() / "mutable");
  ASSERT_TRUE(engine->isLoaded());

  auto field = std::make_shared<platform::HostTextField>("");
  auto provider = std::make_shared<FieldProvider>();
  provider->proxy = field;
  auto proxy = std::make_shared<RichTextDocumentProxy>(provider);
  auto keyLayout = std::make_shared<FakeLayout>();
  auto textEngine = TextEngine::create(engine, proxy, keyLayout);
  textEngine->shiftMachine().evalAutoshift();  // as the keyboard does when it appears

  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-0.025, 0.025);
  const auto waitForAnswer = [&] {
    EXPECT_TRUE(
        platform::RunLoop::main().runUntil([&] { return !textEngine->state().activeDisambiguatorInput; }, 10.0));
  };
  for (const char c : std::string("hello world ")) {
    if (c == ' ') {
      textEngine->space();
    } else {
      const auto point = *keyLayout->pointFromGlyph(std::string(1, c));
      textEngine->press(point.x + noise(random), point.y + noise(random), std::string(1, c));
    }
    waitForAnswer();
  }
  EXPECT_EQ(field->text(), "Hello world ");
  textEngine.reset();
  engine->queue().waitUntilAllOperationsAreFinished();
  platform::RunLoop::main().drain();
}

// Exact taps of words with apostrophes and hyphens, of addresses and of a habitual space after the
// keyboard's own, each in a fresh field: the text is what the user meant.
TEST_F(RealEngine, ExactTapsWriteWhatWasMeant) {
  platform::LogCapture log;
  platform::testing::TempRoot root;
  auto engine = loadEngine(root.path() / "mutable");
  ASSERT_TRUE(engine->isLoaded());

  const std::pair<std::string, std::string> cases[] = {
      {"I don't know ", "I don't know "},       {"send an e-mail ", "Send an e-mail "},
      {"www.example.com ", "www.example.com "}, {"write to bob@example.com ", "Write to bob@example.com "},
      {"wait, what ", "Wait, what "},  // the typed space follows the comma's own
  };
  for (const auto& [typed, meant] : cases) {
    SCOPED_TRACE(typed);
    auto field = std::make_shared<platform::HostTextField>("");
    auto provider = std::make_shared<FieldProvider>();
    provider->proxy = field;
    auto proxy = std::make_shared<RichTextDocumentProxy>(provider);
    auto keyLayout = std::make_shared<FakeLayout>();
    auto textEngine = TextEngine::create(engine, proxy, keyLayout);
    textEngine->shiftMachine().evalAutoshift();
    for (const auto character : platform::graphemes(typed)) {
      const std::string c(character);
      if (c == " ") {
        textEngine->space();
      } else if (const auto point = keyLayout->pointFromGlyph(c)) {
        textEngine->press(point->x, point->y, c);
      } else {
        textEngine->preciseEntry(c);
      }
      EXPECT_TRUE(
          platform::RunLoop::main().runUntil([&] { return !textEngine->state().activeDisambiguatorInput; }, 10.0));
    }
    EXPECT_EQ(field->text(), meant);
    textEngine.reset();
  }
  engine->queue().waitUntilAllOperationsAreFinished();
  platform::RunLoop::main().drain();
}

}  // namespace
}  // namespace orvala::testing
