/*
 * Derives the heights from the stored sizes and compares them with those of the other mode, which
 * are fetched through the shared box.
 */
#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"

namespace orvala {

platform::Float LayoutValueCollection::keyboardHeight() const {
  if (_mode == KeyboardMode::Mode1d) return _height1D;
  // With keys of 42 and gaps of 12 this is 126 + 48 = 174.
  return 3 * keyHeight + 4 * keySpacingVertical;
}

platform::Float LayoutValueCollection::bottomButtonsHeight() const { return bottomButtonsVisible ? keyHeight : 0; }

platform::Float LayoutValueCollection::totalHeight() const {
  return paddingTop + keyboardHeight() + candidatesHeight + paddingBottom + bottomButtonsHeight();
}

LayoutValueCollection LayoutValueCollection::nextLayout() const { return _nextLayoutBox->value(); }

platform::Float LayoutValueCollection::transitionKeyboardHeightDifference() const {
  return nextLayout().keyboardHeight() - keyboardHeight();
}

platform::Float LayoutValueCollection::transitionTotalHeightDifference() const {
  return nextLayout().totalHeight() - totalHeight();
}

platform::Float LayoutValueCollection::transitionWidthDifferenceLeft() const {
  return leftBonusWidth - nextLayout().leftBonusWidth;
}

platform::Float LayoutValueCollection::transitionWidthDifferenceRight() const {
  return rightBonusWidth - nextLayout().rightBonusWidth;
}

// On iPhone5 in landscape the side areas are 80 each in 1-D and 0 in 2-D, so from 1-D this gives
// 160 and from 2-D -160.
platform::Float LayoutValueCollection::transitionKeyboardWidthDifference() const {
  return transitionWidthDifferenceLeft() + transitionWidthDifferenceRight();
}

}  // namespace orvala
