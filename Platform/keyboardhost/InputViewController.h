#pragma once
// The base of a custom keyboard's principal view controller: what the keyboard sees of the host.
//
// - `textDocumentProxy()`: the host's current text field (the host sets it; null before).
// - `inputView()`: the keyboard's view, the controller's own view; the host places it under its
//   fields, pinned to the window's left, right and bottom edges. Its height comes from the
//   keyboard's own constraints on it (at any priority above the host's standard height, which the
//   host holds at priority 500), so a size change from the host (rotation) or a height the
//   keyboard asks for goes through constraints, as on the phone.
// - `advanceToNextInputMode()`: asks the host for the user's next keyboard.
// - `requestSupplementaryLexiconWithCompletion`: the host's text replacements and contact names,
//   answered on the main queue.
// - `textWillChange` / `textDidChange` / `selectionWillChange` / `selectionDidChange`: told by the
//   host whenever the field's text or cursor changes by the host's own hand, or the user moves to
//   another field (whose traits may differ); the base does nothing.
// - `hasFullAccess()`: the host's full-access switch. A keyboard normally finds it out by trying to
//   write into the shared container, which the switch allows or denies (ContainerAccess.h).
//
// Main thread only. The host owns the controller while the keyboard is shown and lets it go when
// the keyboard is hidden; showing it again makes a new one in the same process.

#include <functional>
#include <memory>

#include "Platform/keyboardhost/HostTextField.h"
#include "Platform/keyboardhost/Lexicon.h"
#include "Platform/ui/controllers/ViewController.h"

namespace platform {

class KeyboardHost;

class InputViewController : public ViewController, public TextInputDelegate {
 public:
  InputViewController();
  ~InputViewController() override;

  std::shared_ptr<TextDocumentProxy> textDocumentProxy() const { return textDocumentProxy_.lock(); }
  const std::shared_ptr<View>& inputView() { return view(); }

  void advanceToNextInputMode();
  void requestSupplementaryLexiconWithCompletion(std::function<void(const Lexicon&)> completion);
  bool hasFullAccess() const;

  void textWillChange(HostTextField* textInput) override {}
  void textDidChange(HostTextField* textInput) override {}
  void selectionWillChange(HostTextField* textInput) override {}
  void selectionDidChange(HostTextField* textInput) override {}

 private:
  friend class KeyboardHost;
  std::weak_ptr<TextDocumentProxy> textDocumentProxy_;
  KeyboardHost* host_ = nullptr;
};

}  // namespace platform
