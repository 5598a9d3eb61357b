#pragma once
// An emoji board in a stand-in keyboard host: a host view controller with a container pinned to
// the bottom of its window, the input view's height constraint, a host text field, and the letter
// keyboard's text engine over a fake word engine as the shared engine. The device is chosen by
// its screen width; the board is made, embedded and told it appeared as the host does it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CandidatesTestSupport.h"
#include "OrvalaKeyboard/Candidates/EmojiViewController.h"
#include "OrvalaKeyboard/Controller/OrvalaInputController.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "OrvalaKeyboard/TextEngine/support/FakeDisambiguator.h"
#include "Platform/keyboardhost/HostTextField.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/views/Window.h"

namespace orvala::testing {

class StandInHost : public platform::ViewController, public KeyboardHost {
 public:
  void viewDidLoad() override;
  std::shared_ptr<platform::TextDocumentProxy> providedTextDocumentProxy() override { return field; }
  std::shared_ptr<platform::View> viewForEmbeddingKeyboard() override { return container; }
  std::shared_ptr<platform::LayoutConstraint> heightConstraint() override { return inputHeight; }
  std::shared_ptr<TextEngine> sharedTextEngine() override { return engine; }
  void setSharedTextEngine(std::shared_ptr<TextEngine> textEngine) override { engine = std::move(textEngine); }
  // Adds the controller as a child, its view pinned to the container's left, right and bottom.
  void displayContentController(std::shared_ptr<platform::ViewController> controller) override;
  void presentInputControllerWithType(OrvalaInputControllerType type) override { presented.push_back(type); }
  void advanceToNextInputMode() override {}
  void requestSupplementaryLexiconWithCompletion(std::function<void(const platform::Lexicon&)>) override {}

  std::shared_ptr<platform::HostTextField> field = std::make_shared<platform::HostTextField>();
  std::shared_ptr<platform::View> container;
  std::shared_ptr<platform::LayoutConstraint> inputHeight;
  std::shared_ptr<TextEngine> engine;
  std::vector<OrvalaInputControllerType> presented;
};

class BoardFixture : public ViewTestBase {
 protected:
  // A phone of 375 points unless a test picks another model first.
  BoardFixture();
  ~BoardFixture() override;

  // Sets the device ("iPhone7,2" 375 wide, "iPhone8,4" 320, "iPhone7,1" 414, "iPad4,1" 768) and
  // makes the window, host, engine and a new board.
  void makeBoard(const std::string& model = "iPhone7,2", bool withEngine = true);
  // A new board for the same host and engine, as after "ABC" and the emoji key again.
  void remakeBoard();
  void layout() { window->layoutIfNeeded(); }
  // The centre of grid item `item`, in window coordinates.
  platform::Point itemCentre(int item);
  // The grid's cells on screen by item, as texts.
  std::vector<std::string> visibleEmoji();
  // The window's size as the screen gives it now.
  void fitWindowToScreen();

  std::shared_ptr<platform::Window> window;
  std::shared_ptr<StandInHost> host;
  std::shared_ptr<FakeDisambiguator> engineObject;
  std::shared_ptr<EmojiViewController> board;
};

}  // namespace orvala::testing
