#pragma once
// The app the keyboard types into: a notes screen with one text field, which has the focus. The
// field asks for sentence capitals and leaves autocorrection to the keyboard, as a plain notes
// app does. It fills the screen under the title down to the keyboard: the screen follows the
// window's keyboard notifications, shrinking the field to the space above the keyboard's frame
// when it shows (or changes its frame) and growing it back when it hides. The field shows the
// whole text and scrolls to the cursor (NoteField.h). The keyboard reaches it as the host's
// current text-document proxy (the field's document). Main thread only.

#include <memory>

#include "Platform/keyboardhost/HostTextField.h"
#include "Platform/keyboardhost/TextDocumentProxy.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/views/Window.h"
#include "tools/orvala-sim/src/NoteField.h"

namespace orvalasim {

class SimulatedApp : public platform::TextDocumentProxyProvider {
 public:
  // The title over the field.
  static constexpr const char* kTitle = "Notes";
  // The screen's layout: the status bar and the title above the field, the margin around it.
  static constexpr platform::Float kStatusBarHeight = 20;
  static constexpr platform::Float kTitleHeight = 44;
  static constexpr platform::Float kMargin = 8;

  SimulatedApp();

  std::shared_ptr<platform::TextDocumentProxy> providedTextDocumentProxy() override { return field_->sharedDocument(); }

  platform::HostTextField& textField() { return field_->document(); }
  const platform::HostTextField& textField() const { return field_->document(); }
  const std::shared_ptr<NoteField>& fieldView() const { return field_; }

  // Shows the screen in `window` (as its root view controller) and gives the field the focus, as
  // a person's tap on it does.
  void showIn(platform::Window& window);

 private:
  std::shared_ptr<NoteField> field_;
  std::shared_ptr<platform::ViewController> screen_;
};

}  // namespace orvalasim
