#pragma once
// What makes the control buttons of the strips around the keys: one button for a control type,
// never none. The keyboard's control manager is the generator of the keyboard view's strips
// (bottom row, side panels), which hold it weakly. It may hand out the same button again for a
// type it keeps, taking it out of the strip it was in. Main thread only.

#include <memory>

#include "OrvalaKeyboard/Controller/KeyboardAction.h"
#include "OrvalaKeyboard/Keys/KeyboardButton.h"

namespace orvala {

class KeyboardControlGenerator {
 public:
  virtual ~KeyboardControlGenerator() = default;
  virtual std::shared_ptr<KeyboardButton> controlForControlType(const KeyboardControlType& type) = 0;
};

}  // namespace orvala
