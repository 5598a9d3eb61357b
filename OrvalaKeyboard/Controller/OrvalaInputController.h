#pragma once
// The keyboard's host view controller and the input controllers it presents, one at a time: the
// letter keyboard (OrvalaController) and the emoji board.
//
// KeyboardHost is what an input controller sees of its host: the container its view controller
// goes into, the input view's height constraint it sizes the keyboard with, the text engine handed
// from the letter keyboard to the emoji board, presentation of another input controller, and the
// platform's next-keyboard and supplementary-lexicon services. The host owns its current input
// controller; input controllers hold their host weakly.
//
// OrvalaInputController is what the host drives: it is told when the keyboard appears and is
// about to disappear, it embeds its view controller, and it receives the platform's four text and
// selection notifications (as a platform::TextInputDelegate). Main thread only.

#include <functional>
#include <memory>

#include "OrvalaKeyboard/Languages/KeyboardMode.h"
#include "Platform/keyboardhost/HostTextField.h"
#include "Platform/keyboardhost/Lexicon.h"
#include "Platform/keyboardhost/TextDocumentProxy.h"
#include "Platform/ui/layout/LayoutConstraint.h"

namespace platform {
class View;
class ViewController;
}  // namespace platform

namespace orvala {

class TextEngine;

class KeyboardHost : public platform::TextDocumentProxyProvider {
 public:
  // The view an input controller's view controller is embedded in.
  virtual std::shared_ptr<platform::View> viewForEmbeddingKeyboard() = 0;
  // The input view's height constraint; input controllers size the keyboard by its constant.
  virtual std::shared_ptr<platform::LayoutConstraint> heightConstraint() = 0;
  // The text engine the letter keyboard hands to the emoji board (owning).
  virtual std::shared_ptr<TextEngine> sharedTextEngine() = 0;
  virtual void setSharedTextEngine(std::shared_ptr<TextEngine> textEngine) = 0;
  // Shows `controller` in viewForEmbeddingKeyboard, replacing the one shown before.
  virtual void displayContentController(std::shared_ptr<platform::ViewController> controller) = 0;
  // Replaces the current input controller by a new one of that type.
  virtual void presentInputControllerWithType(OrvalaInputControllerType type) = 0;
  // The platform switches to the user's next keyboard.
  virtual void advanceToNextInputMode() = 0;
  // Asks the platform for its supplementary lexicon; the completion runs on the main queue.
  virtual void requestSupplementaryLexiconWithCompletion(std::function<void(const platform::Lexicon&)> completion) = 0;
};

class OrvalaInputController : public platform::TextInputDelegate {
 public:
  virtual void hostDidAppear() = 0;
  virtual void hostWillDisappear() = 0;
  virtual void embedKeyboardViewController() = 0;
  // Held weakly.
  virtual std::shared_ptr<KeyboardHost> host() const = 0;
  virtual void setHost(std::weak_ptr<KeyboardHost> host) = 0;
};

}  // namespace orvala
