#pragma once
// What the key view (FlexibleKeyboardView) asks of the keyboard controller: the keyboard shown
// now, the layout values of the moment, and the keyboard a change of mode would show. The key
// view only asks; it never tells the data source anything (keyboardUpdatedLayout is for others).
//
// Main thread only: the key view takes everything its background work needs on the main thread
// when it starts that work, so the answers need not be safe to give from another thread.

#include <memory>

#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/Languages/KeyboardLayoutModel.h"

namespace orvala {

class KeyboardLayoutMap;

class KeyboardLayoutDataSource {
 public:
  virtual ~KeyboardLayoutDataSource() = default;

  // The current keyboard; nothing until a language is set up.
  virtual std::shared_ptr<KeyboardLayoutModel> keyboard() = 0;
  // The current layout values, by value.
  virtual LayoutValueCollection keyboardLayoutValues() = 0;
  // The keyboard of the other letter mode (the current keyboard's mode toggled, letters), or
  // nothing without a language.
  virtual std::shared_ptr<KeyboardLayoutModel> keyboardForNextModeChange() = 0;
  // Told the key map of the current layout.
  virtual void keyboardUpdatedLayout(const KeyboardLayoutMap& layout) = 0;
};

}  // namespace orvala
