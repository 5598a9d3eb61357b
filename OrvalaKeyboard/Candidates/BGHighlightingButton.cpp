#include "OrvalaKeyboard/Candidates/BGHighlightingButton.h"

namespace orvala {

void BGHighlightingButton::setHighlighted(bool highlighted) {
  const bool wasHighlighted = isHighlighted();
  platform::Button::setHighlighted(highlighted);
  if (highlighted) {
    if (!wasHighlighted) _defaultBackgroundColor = backgroundColor();
    setBackgroundColor(highlightedBackgroundColor_);
  } else {
    setBackgroundColor(_defaultBackgroundColor);
  }
}

}  // namespace orvala
