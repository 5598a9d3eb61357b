#pragma once
// A button whose background colour changes while it is pressed: its own background, kept when
// the highlight turns on, comes back when it ends. The emoji board's "ABC" button. Main thread
// only.

#include <optional>

#include "Platform/ui/controls/Button.h"
#include "Platform/ui/drawing/Color.h"

namespace orvala {

class BGHighlightingButton : public platform::Button {
 public:
  using platform::Button::Button;

  // The background while highlighted (absent: cleared); a write alone changes nothing shown.
  const std::optional<platform::Color>& highlightedBackgroundColor() const { return highlightedBackgroundColor_; }
  void setHighlightedBackgroundColor(std::optional<platform::Color> colour) { highlightedBackgroundColor_ = colour; }

  // The platform's flag, then the colour: the highlighted one while highlighted, else the one
  // the button had when the highlight turned on (cleared when it never was highlighted). Repeated
  // reports of the same press keep the button's own colour.
  void setHighlighted(bool highlighted) override;

 private:
  std::optional<platform::Color> _defaultBackgroundColor;
  std::optional<platform::Color> highlightedBackgroundColor_;
};

}  // namespace orvala
