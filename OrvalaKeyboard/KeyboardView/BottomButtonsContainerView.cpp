/*
 * Describes the strip's buttons as slots, has bottomRowFrames place them and hands the frames back
 * by index, so the slots must stay in button order.
 */
#include "OrvalaKeyboard/KeyboardView/BottomButtonsContainerView.h"

#include "OrvalaKeyboard/KeyboardView/ButtonStripLayout.h"

namespace orvala {

void BottomButtonsContainerView::layoutSubviews() {
  if (!layoutValues()) return;
  std::vector<BottomRowSlot> slots;
  slots.reserve(buttons().size());
  for (const auto& button : buttons()) {
    const KeyboardControlType type = button->controlType();
    // The space bar's type width is 0; the flag is what makes it stretch.
    slots.push_back({widthForButtonType(type), type.kind() == KeyboardControlType::Kind::Spacebar});
  }
  const auto frames = bottomRowFrames(slots, bounds().size, *layoutValues());
  for (std::size_t i = 0; i < frames.size(); ++i) buttons()[i]->setFrame(frames[i]);
}

}  // namespace orvala
