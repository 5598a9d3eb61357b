#pragma once
// The row of control buttons along the bottom of the keyboard (mode toggle, space bar, return
// and whatever the host field calls for): the buttons side by side at their types' widths from
// the left margin, a key gap apart, the space bar taking the width that is left, every button
// the row's full height. The keyboard view controller decides the items (updateItems).
//
// Main thread only.

#include "OrvalaKeyboard/KeyboardView/ButtonContainer.h"

namespace orvala {

class BottomButtonsContainerView : public ButtonContainer {
 public:
  // Always at the bottom, without items or buttons.
  BottomButtonsContainerView() : ButtonContainer(ContainerPosition::Bottom) {}

  // Places the buttons from the layout values; without values it touches nothing.
  void layoutSubviews() override;
};

}  // namespace orvala
