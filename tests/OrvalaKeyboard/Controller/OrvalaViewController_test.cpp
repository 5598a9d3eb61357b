// The plug-in's principal view controller, loaded through the keyboard host as the system loads
// it: its container and height constraint, the letter keyboard it presents and tells of the
// keyboard's appearance, the emoji board swap, the proof file, and the host's notifications.
#include "OrvalaKeyboard/Controller/OrvalaViewController.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "OrvalaKeyboard/Candidates/EmojiViewController.h"
#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Controller/support/ControllerTestSupport.h"
#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/audio/SystemSound.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/ContainerAccess.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/Log.h"
#include "Platform/keyboardhost/KeyboardHost.h"
#include "Platform/ui/layout/LayoutConstraint.h"
#include "Platform/ui/touch/Touch.h"
#include "Platform/ui/views/View.h"
#include "Platform/ui/views/Window.h"

namespace fs = std::filesystem;

namespace orvala {
namespace {

using testing::engine;

constexpr const char* kPrincipal = "OrvalaViewController";

// An emoji board that records what its host tells it, in one journal with the letter keyboard's
// lines.
class StandInEmojiBoard : public OrvalaInputController {
 public:
  explicit StandInEmojiBoard(std::vector<std::string>& journal) : journal_(journal) {
    journal_.push_back("board made");
  }
  void hostDidAppear() override { journal_.push_back("board appeared"); }
  void hostWillDisappear() override { journal_.push_back("board disappears"); }
  void embedKeyboardViewController() override {
    journal_.push_back(std::string("board embedded") + (host() ? " with host" : ""));
  }
  std::shared_ptr<KeyboardHost> host() const override { return host_.lock(); }
  void setHost(std::weak_ptr<KeyboardHost> host) override { host_ = host; }
  void textWillChange(platform::HostTextField*) override { journal_.push_back("board textWillChange"); }
  void textDidChange(platform::HostTextField*) override { journal_.push_back("board textDidChange"); }
  void selectionWillChange(platform::HostTextField*) override { journal_.push_back("board selectionWillChange"); }
  void selectionDidChange(platform::HostTextField*) override { journal_.push_back("board selectionDidChange"); }

 private:
  std::vector<std::string>& journal_;
  std::weak_ptr<KeyboardHost> host_;
};

class OrvalaViewControllerTest : public testing::ControllerTest {
 protected:
  void TearDown() override {
    system.reset();
    platform::setSharedContainersWritable(true);
    testing::ControllerTest::TearDown();
  }
  // The plug-in loaded and the keyboard shown for a field.
  std::shared_ptr<OrvalaViewController> show(std::shared_ptr<platform::HostTextField> field) {
    if (!system->isLoaded()) {
      auto loaded = system->loadPlugin(ORVALA_KEYBOARD_PLUGIN, kPrincipal);
      EXPECT_TRUE(loaded.isOk()) << loaded.message();
    }
    auto shown = system->showKeyboard(std::move(field));
    EXPECT_TRUE(shown.isOk()) << shown.message();
    system->window()->layoutIfNeeded();
    return std::dynamic_pointer_cast<OrvalaViewController>(system->keyboardController());
  }
  std::shared_ptr<OrvalaController> letters(const OrvalaViewController& host) {
    return std::dynamic_pointer_cast<OrvalaController>(host.keyboardController());
  }

  std::optional<platform::KeyboardHost> system{std::in_place, platform::Rect(0, 0, 375, 667)};
  std::shared_ptr<platform::HostTextField> field = std::make_shared<platform::HostTextField>();
};

TEST_F(OrvalaViewControllerTest, TheHostLoadsThePluginAndTheKeyboardTakesItsHeightBelowTheField) {
  auto keyboard = show(field);
  ASSERT_TRUE(keyboard);
  auto controller = letters(*keyboard);
  ASSERT_TRUE(controller);
  EXPECT_EQ(keyboard->providedTextDocumentProxy(), field);
  // The letter keyboard's view controller sits in the container.
  auto& view = keyboardView();
  EXPECT_EQ(keyboard->keyboardViewController().get(), &view);
  EXPECT_EQ(view.view()->superview(), keyboard->viewForEmbeddingKeyboard());

  // The height constraint of 219 at 950 is installed, and the second hostDidAppear gave it the
  // keyboard's full height (2-D portrait on this screen).
  const auto constraint = keyboard->heightConstraint();
  EXPECT_EQ(constraint->priority(), 950);
  EXPECT_EQ(constraint->installedOn(), keyboard->inputView());
  EXPECT_EQ(constraint->constant(), controller->keyboardLayoutValues().totalHeight());
  EXPECT_EQ(constraint->constant(), 262);
  EXPECT_EQ(keyboard->inputView()->frame(), platform::Rect(0, 667 - 262, 375, 262));
  // The container is 260 high whatever the input view's height, pinned to its bottom.
  const auto container = keyboard->viewForEmbeddingKeyboard()->frame();
  EXPECT_EQ(container, platform::Rect(0, 2, 375, 260));
  EXPECT_FALSE(keyboard->viewForEmbeddingKeyboard()->backgroundColor());  // no debug colour
  EXPECT_EQ(view.view()->frame().size.width, 375);

  // Hidden and shown again: a new principal controller and letter keyboard, the same engine.
  std::weak_ptr<OrvalaViewController> first = keyboard;
  std::weak_ptr<OrvalaController> firstLetters = controller;
  keyboard.reset();
  controller.reset();
  system->hideKeyboard();
  drain();
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(firstLetters.expired());
  auto again = show(field);
  ASSERT_TRUE(again);
  EXPECT_EQ(letters(*again)->disambiguator(), engine());
  EXPECT_EQ(testing::madeKeyboardViewControllers().size(), 2u);
  system->unloadPlugin();
  EXPECT_FALSE(system->isKeyboardShown());
}

TEST_F(OrvalaViewControllerTest, AKeyboardTallerThanTheContainerTakesTouchesInTheStripAboveIt) {
  auto keyboard = show(field);
  ASSERT_TRUE(keyboard);
  // The letter keyboard's own constraints make its view as tall as the input view (262 here).
  const auto root = keyboardView().view();
  root->addConstraint(platform::LayoutConstraint::constraintWithItem(
      root, platform::LayoutAttribute::Height, platform::LayoutRelation::Equal, nullptr,
      platform::LayoutAttribute::NotAnAttribute, 1, keyboard->heightConstraint()->constant()));
  const auto bar = std::make_shared<platform::View>(platform::Rect(0, 0, 375, 40));
  root->addSubview(bar);
  system->window()->layoutIfNeeded();
  ASSERT_EQ(root->frame(), platform::Rect(0, -2, 375, 262)) << "2 points above the container's top";
  const auto& input = keyboard->inputView();
  // 1 point below the input view's top: above the container, inside the keyboard's bar.
  EXPECT_EQ(system->window()->viewForTouchAt(input->convertPointToView({200, 1}, nullptr)).get(), bar.get());
  EXPECT_EQ(system->window()->viewForTouchAt(input->convertPointToView({200, 20}, nullptr)).get(), bar.get());
}

TEST_F(OrvalaViewControllerTest, AtStartUpTheFirstHostDidAppearReachesOnlyThePlaceholder) {
  // Shown in a field where the first one already cannot size anything: the only constraint the
  // input view has until viewWillAppear is the placeholder.
  auto keyboard = std::make_shared<OrvalaViewController>();
  EXPECT_FALSE(keyboard->heightConstraint()->isActive());
  keyboard->loadViewIfNeeded();  // viewDidLoad: the letter keyboard, told hostDidAppear once
  ASSERT_TRUE(letters(*keyboard));
  EXPECT_FALSE(keyboard->heightConstraint()->isActive());
  EXPECT_EQ(keyboard->heightConstraint()->constant(), 262);  // the placeholder took it
  keyboard->viewWillAppear(false);
  EXPECT_EQ(keyboard->heightConstraint()->constant(), 219);
  EXPECT_EQ(keyboard->heightConstraint()->priority(), 950);
  EXPECT_TRUE(keyboard->heightConstraint()->isActive());
  keyboard->viewDidAppear(false);
  EXPECT_EQ(keyboard->heightConstraint()->constant(), 262);
  // A second viewWillAppear adds a newer constraint; the earlier one stays installed.
  auto earlier = keyboard->heightConstraint();
  keyboard->viewWillAppear(false);
  EXPECT_NE(keyboard->heightConstraint(), earlier);
  EXPECT_TRUE(earlier->isActive());
}

TEST_F(OrvalaViewControllerTest, FieldChangesReachTheLetterKeyboardWithTheirTraits) {
  auto keyboard = show(field);
  auto controller = letters(*keyboard);
  system->focusField(
      testing::fieldWithTraits(testing::makeTraits(std::nullopt, std::nullopt, platform::KeyboardType::NumberPad)));
  EXPECT_EQ(controller->keyboardType(), platform::KeyboardType::NumberPad);
  EXPECT_EQ(controller->currentKeyboardDisplayCharacterSet(), KeyboardDisplayCharacterSet::Numbers);
  EXPECT_TRUE(keyboardView().told("bottom buttons"));
}

TEST_F(OrvalaViewControllerTest, TheEmojiBoardReplacesTheLetterKeyboardInOrderAndBackAgain) {
  std::vector<std::string> journal;
  OrvalaViewController::setEmojiBoardFactory([&journal, this] {
    // The letter keyboard has been told to disappear before the board is made.
    journal.push_back(keyboardView().told("transition coordinator released") ? "letters told" : "letters not told");
    return std::make_shared<StandInEmojiBoard>(journal);
  });
  auto keyboard = show(field);
  std::weak_ptr<OrvalaController> letterKeyboard = letters(*keyboard);
  auto textEngine = letterKeyboard.lock()->textEngine();

  letterKeyboard.lock()->showEmojiKeyboard();
  EXPECT_TRUE(letterKeyboard.expired());  // released by the host, after its operation returned
  EXPECT_EQ(journal,
            (std::vector<std::string>{"letters told", "board made", "board embedded with host", "board appeared"}));
  EXPECT_EQ(keyboard->sharedTextEngine(), textEngine);
  EXPECT_EQ(keyboard->sharedDisambiguator(), engine());
  keyboard->textDidChange(nullptr);
  keyboard->selectionDidChange(nullptr);
  EXPECT_EQ(journal.back(), "board selectionDidChange");

  // Back to the letters: a new letter keyboard with a full start-up.
  keyboard->presentInputControllerWithType(OrvalaInputControllerType::OrvalaKeyboard);
  EXPECT_EQ(journal.back(), "board disappears");
  ASSERT_TRUE(letters(*keyboard));
  EXPECT_EQ(testing::madeKeyboardViewControllers().size(), 2u);
  // Only the newest keyboard view controller is a child, and only its view is in the container.
  EXPECT_EQ(keyboard->childViewControllers().size(), 1u);
  EXPECT_EQ(keyboard->childViewControllers()[0].get(), &keyboardView());
  ASSERT_EQ(keyboard->viewForEmbeddingKeyboard()->subviews().size(), 1u);
  EXPECT_EQ(keyboard->viewForEmbeddingKeyboard()->subviews()[0], keyboardView().view());
  system->window()->layoutIfNeeded();
  EXPECT_EQ(keyboardView().view()->frame().size.width, 375);

  keyboard->setSharedTextEngine(nullptr);
  EXPECT_EQ(keyboard->sharedDisambiguator(), nullptr);
}

TEST_F(OrvalaViewControllerTest, PresentingTheLettersAgainBuildsANewKeyboardAfterTheOldOneDisappears) {
  auto keyboard = show(field);
  std::weak_ptr<OrvalaController> old = letters(*keyboard);
  old.lock()->hostDidAppear();
  keyboard->presentInputControllerWithType(OrvalaInputControllerType::OrvalaKeyboard);
  EXPECT_TRUE(old.expired());
  EXPECT_TRUE(testing::madeKeyboardViewControllers()[0]->told("transition coordinator released"));
  EXPECT_NE(letters(*keyboard), nullptr);
}

TEST_F(OrvalaViewControllerTest, TheEmojiKeyShowsTheRealEmojiBoardWithTheLetterKeyboardsTextEngine) {
  auto keyboard = show(field);
  auto textEngine = letters(*keyboard)->textEngine();
  letters(*keyboard)->showEmojiKeyboard();
  auto board = std::dynamic_pointer_cast<EmojiViewController>(keyboard->keyboardController());
  ASSERT_TRUE(board);
  EXPECT_EQ(board->host().get(), static_cast<KeyboardHost*>(keyboard.get()));
  EXPECT_EQ(keyboard->keyboardViewController(), board);
  // Back to the letters: the board gives the text engine up.
  keyboard->presentInputControllerWithType(OrvalaInputControllerType::OrvalaKeyboard);
  EXPECT_EQ(keyboard->sharedTextEngine(), nullptr);
  EXPECT_TRUE(letters(*keyboard));
}

TEST_F(OrvalaViewControllerTest, ABoardThatCannotBeMadeBringsTheLettersBackAndIsLogged) {
  OrvalaViewController::setEmojiBoardFactory([]() -> std::shared_ptr<OrvalaInputController> { return nullptr; });
  auto keyboard = show(field);
  std::weak_ptr<OrvalaController> old = letters(*keyboard);
  platform::LogCapture log;
  old.lock()->showEmojiKeyboard();
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "no emoji board could be made"));
  auto now = letters(*keyboard);
  ASSERT_TRUE(now);
  EXPECT_TRUE(old.expired());
  EXPECT_NE(now->textEngine(), nullptr);
}

TEST_F(OrvalaViewControllerTest, DisappearingTellsTheKeyboardAndLogsIt) {
  auto keyboard = show(field);
  auto controller = letters(*keyboard);
  platform::LogCapture log;
  keyboard->viewWillDisappear(false);
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "OrvalaViewController viewWillDisappear"));
  EXPECT_EQ(controller->textEngine(), nullptr);
  EXPECT_EQ(keyboard->keyboardController(), controller);  // it stays the current one
  keyboard->didReceiveMemoryWarning();
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "Orvala received memory warning"));
}

TEST_F(OrvalaViewControllerTest, HidingTheKeyboardLearnsTheWordInProgress) {
  auto keyboard = show(field);
  auto controller = letters(*keyboard);
  ASSERT_TRUE(controller);
  engine()->finishLoad();
  drain();
  engine()->learned.clear();
  for (const char* letter : {"h", "i"}) controller->textEngine()->press(0.5, 0.5, letter);
  EXPECT_TRUE(engine()->learned.empty()) << "nothing is learned while the word is being typed";
  keyboard->viewWillDisappear(false);
  EXPECT_EQ(engine()->learned, std::vector<std::string>{"Hi"}) << "as typed, with the sentence's capital";
}

TEST_F(OrvalaViewControllerTest, TheProofFileIsWrittenWithFullAccessOnly) {
  std::error_code ec;
  fs::remove(proof_file_url(), ec);
  system->setFullAccess(false);
  show(field);
  platform::DispatchQueue::global(platform::QualityOfService::Background).waitUntilIdle();
  EXPECT_FALSE(fs::exists(proof_file_url()));
  system->hideKeyboard();

  system->setFullAccess(true);
  show(field);
  platform::DispatchQueue::global(platform::QualityOfService::Background).waitUntilIdle();
  EXPECT_TRUE(fs::exists(proof_file_url()));
  EXPECT_EQ(fs::file_size(proof_file_url()), 0u);
}

// Counts the touches that reach the next responder.
class TouchCounter : public platform::View {
 public:
  void touchesBegan(const platform::TouchSet& touches, const platform::Event*) override {
    ++calls;
    received += static_cast<int>(touches.size());
  }
  int calls = 0;
  int received = 0;
};

TEST_F(OrvalaViewControllerTest, EachTouchThatReachesItClicksWhenSoundsAreOnThenGoesOn) {
  auto keyboard = show(field);
  auto below = std::make_shared<TouchCounter>();
  below->addSubview(keyboard->inputView());  // the view controller's next responder's next
  auto touch = [&](int finger) {
    return std::make_shared<platform::Touch>(finger, nullptr, keyboard->inputView(), platform::Point{10, 10},
                                             platform::systemUptime(), 1);
  };
  const platform::TouchSet three = {touch(1), touch(2), touch(3)};
  platform::clearPlayedSounds();
  OrvalaSharedSettingsManager().setSoundEnabled(true);
  keyboard->touchesBegan(three, nullptr);
  const auto played = platform::playedSounds();
  ASSERT_EQ(played.size(), 3u);
  for (const auto& sound : played) EXPECT_EQ(sound.name, "click-tap.caf");
  EXPECT_EQ(below->calls, 1);
  EXPECT_EQ(below->received, 3);

  OrvalaSharedSettingsManager().setSoundEnabled(false);
  keyboard->touchesBegan(three, nullptr);
  EXPECT_EQ(platform::playedSounds().size(), 3u);
  EXPECT_EQ(below->calls, 2);
}

TEST_F(OrvalaViewControllerTest, NotificationsWithoutAnInputControllerDoNothing) {
  // Before its view loads the keyboard has no input controller: the host's notices about a field
  // with text in it (and the appearance calls) reach nothing and change nothing.
  auto keyboard = std::make_shared<OrvalaViewController>();
  field->insertText("Hello");
  const auto placeholder = keyboard->heightConstraint();
  const auto height = placeholder->constant();
  keyboard->textWillChange(field.get());
  keyboard->textDidChange(field.get());
  keyboard->selectionWillChange(field.get());
  keyboard->selectionDidChange(field.get());
  keyboard->viewDidAppear(false);
  keyboard->viewWillDisappear(false);
  EXPECT_EQ(keyboard->keyboardController(), nullptr);
  EXPECT_TRUE(testing::madeKeyboardViewControllers().empty());
  EXPECT_FALSE(keyboard->isViewLoaded());
  EXPECT_EQ(field->text(), "Hello");
  EXPECT_EQ(keyboard->heightConstraint(), placeholder);
  EXPECT_EQ(placeholder->constant(), height);
  EXPECT_FALSE(placeholder->isActive());
}

}  // namespace
}  // namespace orvala
