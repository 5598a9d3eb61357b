#pragma once
// The app the keyboard types into: a notes screen with one text field, which has the focus. The
// field asks for sentence capitals and leaves autocorrection to the keyboard, as a plain notes
// app does, and shows its whole text over several lines with the cursor after it, so that a
// picture of the screen shows everything typed. The keyboard reaches it as the host's current
// text-document proxy (the field's document). Main thread only.

#include <memory>

#include "Platform/keyboardhost/HostTextField.h"
#include "Platform/keyboardhost/TextDocumentProxy.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace orvalasim {

// A text field that wraps its text over as many lines as its height holds, and draws the cursor
// at the end of the text while it has the focus.
class NoteField : public platform::TextField {
 public:
  void drawRect(platform::GraphicsContext& context, platform::Rect rect) override;
};

class SimulatedApp : public platform::TextDocumentProxyProvider {
 public:
  // The title over the field.
  static constexpr const char* kTitle = "Notes";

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
