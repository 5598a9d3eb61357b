#pragma once
// What the key view (FlexibleKeyboardView) asks of the keyboard controller: the keyboard shown
// now, the layout values of the moment, and the keyboard a change of mode would show; it tells
// the data source of each new current key map (keyboardUpdatedLayout). The key view asks on the
// main thread only: its background work gets everything it needs
// handed over when it starts.
//
// The protocol's home is the controller's protocols; until they are in the tree it is declared
// here in the same form.

#if __has_include("OrvalaKeyboard/Controller/ControllerProtocols.h")
#include "OrvalaKeyboard/Controller/ControllerProtocols.h"
#else
#include <memory>

#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/Languages/KeyboardLayoutModel.h"

namespace orvala {

class KeyboardLayoutMap;

class KeyboardLayoutDataSource {
 public:
  virtual ~KeyboardLayoutDataSource() = default;
  // The keyboard on screen; null until a language is set up.
  virtual std::shared_ptr<KeyboardLayoutModel> keyboard() const = 0;
  virtual LayoutValueCollection keyboardLayoutValues() const = 0;
  // The letters of the other mode in the current language.
  virtual std::shared_ptr<KeyboardLayoutModel> keyboardForNextModeChange() = 0;
  // The key view's new key map.
  virtual void keyboardUpdatedLayout(const KeyboardLayoutMap& layoutMap) = 0;
};

}  // namespace orvala
#endif
