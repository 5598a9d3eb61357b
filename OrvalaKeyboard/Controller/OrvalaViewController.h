#pragma once
// The keyboard plug-in's principal class: the input view controller the host makes each time the
// keyboard is shown. A thin host for one input controller at a time (the letter keyboard or the
// emoji board): it gives it a container of fixed height (260 points, pinned to the input view's
// left, right and bottom edges, reaching above the input view's top when the keyboard is lower;
// a keyboard taller than it takes touches in the strip above it too, KeyboardContainerView) and
// the input view's height constraint (219 points at priority 950 from viewWillAppear on), passes
// the host's text and selection notifications on, and tells it when the keyboard appears and
// disappears. Touches that reach it click. Its view loading also writes the proof file that
// tells the app the keyboard has run (on a background queue; a failure, as without full access,
// is ignored).
//
// The letter keyboard is presented at viewDidLoad and told hostDidAppear then and again at
// viewDidAppear, the second time with the real height constraint. Presenting another input
// controller tells the current one hostWillDisappear and releases it; an input controller may ask
// for this from inside its own operation (it keeps itself alive until that returns).
//
// Owns its current input controller and the text engine handed to the emoji board (with that
// engine's engine object). Main thread only.

#include <functional>
#include <memory>

#include "OrvalaKeyboard/Controller/OrvalaInputController.h"
#include "Platform/keyboardhost/InputViewController.h"
#include "Wordloom/Disambiguator.h"

namespace orvala {

class OrvalaViewController : public platform::InputViewController, public KeyboardHost {
 public:
  // The container's fixed height.
  static constexpr platform::Float kContainerHeight = 260;
  // The priority of the input view's height constraint.
  static constexpr platform::LayoutPriority kHeightConstraintPriority = 950;

  // What presenting the emoji board makes: the emoji board's input controller.
  using EmojiBoardFactory = std::function<std::shared_ptr<OrvalaInputController>()>;
  // Replaces the maker of the emoji board (main thread); without one the emoji board's own is
  // installed when it is first needed. A maker that makes nothing is logged, and the letters are
  // presented again instead.
  static void setEmojiBoardFactory(EmojiBoardFactory factory);

  OrvalaViewController();
  ~OrvalaViewController() override;

  // --- View life cycle ---
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;

  // --- KeyboardHost ---
  std::shared_ptr<platform::TextDocumentProxy> providedTextDocumentProxy() override { return textDocumentProxy(); }
  std::shared_ptr<platform::View> viewForEmbeddingKeyboard() override { return _unmovableContainerView; }
  std::shared_ptr<platform::LayoutConstraint> heightConstraint() override { return inputViewHeightConstraint_; }
  std::shared_ptr<TextEngine> sharedTextEngine() override { return sharedTextEngine_; }
  void setSharedTextEngine(std::shared_ptr<TextEngine> textEngine) override;
  void displayContentController(std::shared_ptr<platform::ViewController> controller) override;
  void presentInputControllerWithType(OrvalaInputControllerType type) override;
  void advanceToNextInputMode() override { platform::InputViewController::advanceToNextInputMode(); }
  void requestSupplementaryLexiconWithCompletion(std::function<void(const platform::Lexicon&)> completion) override {
    platform::InputViewController::requestSupplementaryLexiconWithCompletion(std::move(completion));
  }

  // Every touch that reaches the view controller clicks (with full access and key sounds on),
  // then goes on to the base.
  void touchesBegan(const platform::TouchSet& touches, const platform::Event* event) override;

  // --- The host's notifications, passed on to the current input controller ---
  void textWillChange(platform::HostTextField* textInput) override;
  void textDidChange(platform::HostTextField* textInput) override;
  void selectionWillChange(platform::HostTextField* textInput) override;
  void selectionDidChange(platform::HostTextField* textInput) override;

  // --- Inspection ---
  const std::shared_ptr<OrvalaInputController>& keyboardController() const { return keyboardController_; }
  std::shared_ptr<platform::ViewController> keyboardViewController() const { return keyboardViewController_.lock(); }
  const std::shared_ptr<wordloom::Disambiguator>& sharedDisambiguator() const { return sharedDisambiguator_; }

 private:
  void writeProofFile();
  std::shared_ptr<OrvalaViewController> sharedSelf();

  std::weak_ptr<platform::ViewController> keyboardViewController_;
  std::shared_ptr<OrvalaInputController> keyboardController_;
  std::shared_ptr<platform::View> _unmovableContainerView;
  std::shared_ptr<platform::LayoutConstraint> inputViewHeightConstraint_;
  std::shared_ptr<TextEngine> sharedTextEngine_;
  std::shared_ptr<wordloom::Disambiguator> sharedDisambiguator_;
};

}  // namespace orvala
