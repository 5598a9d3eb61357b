#pragma once
// The app the keyboard types into: one text field with the focus, which the keyboard reaches as
// the host's current text-document proxy. The field asks for sentence capitals and leaves
// autocorrection to the keyboard, as a plain notes app does.

#include <memory>

#include "Platform/keyboardhost/HostTextField.h"
#include "Platform/keyboardhost/TextDocumentProxy.h"

namespace orvalasim {

class SimulatedApp : public platform::TextDocumentProxyProvider {
 public:
  SimulatedApp();

  std::shared_ptr<platform::TextDocumentProxy> providedTextDocumentProxy() override { return field_; }

  platform::HostTextField& textField() { return *field_; }
  const platform::HostTextField& textField() const { return *field_; }

 private:
  std::shared_ptr<platform::HostTextField> field_;
};

}  // namespace orvalasim
