// Typing through the engine by the glyph points of the English language model: the taps of a
// word, each at its key's point in the model's normalised layout, read back as that word.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "Platform/foundation/RunLoop.h"
#include "Wordloom/CDisambiguator.h"
#include "Wordloom/support/ObjectTestSupport.h"

namespace orvala {
namespace {

using wordloom::CDisambiguator;

class TypingTest : public testing::LanguagesTest {
 protected:
  // The base class goes first, since it prepares the platform root and the bundle that the model
  // is loaded from. The main run loop is shared by the whole process, so work left over from
  // another test is cleared.
  void SetUp() override {
    testing::LanguagesTest::SetUp();
    platform::RunLoop::main().reset();
    model = KeyboardDataLoader().loadLanguageModel("en");
  }
  void TearDown() override {
    platform::RunLoop::main().reset();
    testing::LanguagesTest::TearDown();
  }

  // Makes the asynchronous loading look synchronous. The callback writes to locals of this
  // function, so the run loop is turned until it has run. The engine gets the layout of the same
  // model that `type` takes its points from.
  std::shared_ptr<CDisambiguator> load(const std::string& referenceDir, const std::string& mutableDir,
                                       KeyboardMode mode) {
    bool done = false;
    wordloom::LoadResult result;
    auto engine = CDisambiguator::initWithReferenceDir(
        referenceDir, mutableDir, model->disambiguatorLayoutForMode(mode), [&](const wordloom::LoadResult& r) {
          result = r;
          done = true;
        });
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return done; }, 60.0));
    EXPECT_TRUE(result.loaded()) << result.message;
    return engine;
  }

  // The engine's best reading of taps at the keys of `word`.
  std::string type(CDisambiguator& engine, const std::string& word, KeyboardMode mode) {
    std::vector<std::shared_ptr<wordloom::Tap>> taps;
    // Goes byte by byte, so `word` must be ASCII. A letter without a key ends the reading with "".
    for (char letter : word) {
      auto point = model->pointFromGlyph(std::string(1, letter), mode);
      EXPECT_TRUE(point) << letter;
      if (!point) return "";
      // A grid tap carries both coordinates. A line tap carries only x, so the three staggered
      // heights play no part in the reading.
      taps.push_back(mode == KeyboardMode::Mode2d
                         ? wordloom::Tap::tapWithPoint(platform::Point{point->first, point->second}, 0.0)
                         : wordloom::Tap::tapWithLocation(point->first, 0.0));
    }
    // A new delegate for each word, so that deliveries for an earlier word cannot be taken for
    // this one.
    auto delegate = std::make_shared<objecttest::RecordingDelegate>();
    engine.setDelegate(delegate);
    engine.disambiguateWithInput(wordloom::DisambiguatorInput::inputWithTapArray(taps), "", 2.0, false, false);
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return !delegate->deliveries.empty(); }, 60.0));
    // The last delivery counts. No delivery, missing results and an empty list all become "",
    // which no tested word equals.
    if (delegate->deliveries.empty() || !delegate->deliveries.back().results ||
        delegate->deliveries.back().results->count() == 0) {
      return "";
    }
    return delegate->deliveries.back().results->resultAtIndex(0).text();
  }

  // Loaded anew for each test; the taps and the engine layout both come from it and therefore
  // agree.
  std::shared_ptr<LanguageModel> model;
};

TEST_F(TypingTest, HelloOnASmallLexiconInBothModes) {
  // "hello" among its near neighbours "help" and "hell".
  objecttest::LanguageFolders folders;
  for (KeyboardMode mode : {KeyboardMode::Mode2d, KeyboardMode::Mode1d}) {
    // Each mode has its own mutable folder, so the two engines do not share files there.
    auto engine = load(folders.referenceDir, folders.mutableDir + "-" + key(mode), mode);
    EXPECT_EQ(type(*engine, "hello", mode), "hello") << key(mode);
    EXPECT_EQ(type(*engine, "world", mode), "world") << key(mode);
  }
}

TEST_F(TypingTest, HelloOnTheBuiltEnglishData) {
  if (testing::builtEnglishData().empty())
    GTEST_SKIP() << "the English data of the build is not there (scripts/setup.sh)";
  // An empty path would not equal the expected text, so the dereferences below are reached only
  // with a value.
  ASSERT_EQ(model->referenceDirectoryPath(), testing::builtEnglishData().string());
  for (KeyboardMode mode : {KeyboardMode::Mode2d, KeyboardMode::Mode1d}) {
    auto engine = load(*model->referenceDirectoryPath(), *model->mutableDirectoryPath() + "-" + key(mode), mode);
    EXPECT_EQ(type(*engine, "hello", mode), "hello") << key(mode);
  }
}

}  // namespace
}  // namespace orvala
