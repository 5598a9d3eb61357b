#pragma once
// The overlay that covers the candidate bar while a long-pressed word is about to be forgotten:
// an undo button over the leftmost 15 % (an "undo" icon above the caption "undo") and, over the
// rest, a tappable label that reads Unlearned "word".
//
// The overlay only builds and lays out these controls and colours the undo button while it is
// pressed. What the controls do, and when the overlay shows and goes, belong to the candidate bar,
// which attaches its own actions to `undoButton()` and `forgotLabelButton()`.
//
// Layout (W × H the overlay's size): undo button at (0, 0, 0.15 W, H), its corners rounded by 4;
// the label area centred in what is left, 1 point in from either edge, never narrower than 44
// points (it then overlaps the undo button or runs past the right edge). The label is one line
// at the theme's "font", never shrunk, cut in the middle when too long. Every layout pass may
// run again (rotation, resizing) without adding views twice or doubling any action.
//
// Colours and the icon come from the current theme (ThemeManager::currentTheme). Views are made
// with std::make_shared (or the make functions); main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/controls/Button.h"
#include "Platform/ui/controls/Control.h"
#include "Platform/ui/controls/ImageView.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/drawing/Color.h"

namespace orvala {

class UndoButton : public platform::Button {
 public:
  using Float = platform::Float;

  explicit UndoButton(platform::Rect frame = {});

  // The theme's "undo" image at its own size (empty when the theme has none).
  const std::shared_ptr<platform::ImageView>& undoActionImage() const { return undoActionImage_; }
  // Shows "undo" once laid out.
  const std::shared_ptr<platform::Label>& undoActionLabel() const { return undoActionLabel_; }

  // The backgrounds while not highlighted and while highlighted; every write recolours the
  // button, and an absent colour clears its background.
  const std::optional<platform::Color>& keyColourNormal() const { return keyColourNormal_; }
  void setKeyColourNormal(std::optional<platform::Color> colour);
  const std::optional<platform::Color>& keyColourHighlighted() const { return keyColourHighlighted_; }
  void setKeyColourHighlighted(std::optional<platform::Color> colour);

  // The platform's flag, then a recolour (whatever the value).
  void setHighlighted(bool highlighted) override;

  // The icon 4 points above the middle, the caption's bottom 4 points above the bottom edge.
  void layoutSubviews() override;

 private:
  void recolour();

  std::shared_ptr<platform::ImageView> undoActionImage_;
  std::shared_ptr<platform::Label> undoActionLabel_;
  std::optional<platform::Color> keyColourNormal_;
  std::optional<platform::Color> keyColourHighlighted_;
};

class ForgetCandidateView : public platform::Control {
 public:
  using Float = platform::Float;

  static constexpr Float UNDO_LABEL_PADDING = 1.0;

  // The overlay the candidate bar shows for `candidate`: styled, with its texts set.
  static std::shared_ptr<ForgetCandidateView> make(platform::Rect frame, const std::string& candidate);

  // Unstyled, without a word (the parts are there, but no colours or texts).
  explicit ForgetCandidateView(platform::Rect frame = {});

  const std::shared_ptr<platform::Label>& forgotLabel() const { return forgotLabel_; }
  const std::shared_ptr<UndoButton>& undoButton() const { return undoButton_; }
  // Holds the label and takes the taps on the label area.
  const std::shared_ptr<platform::Control>& forgotLabelButton() const { return forgotLabelButton_; }
  const std::string& candidate() const { return candidate_; }
  // Unlearned "word", with straight quotation marks.
  const std::string& undoText() const { return undoText_; }

  void layoutSubviews() override;

  // The overlay's own actions on the undo button: highlight on touch down, and on a release
  // inside a "buttonClick" log line and the highlight off.
  void buttonDown(platform::Control* sender);
  void buttonClicked(platform::Control* sender);

 private:
  void style(const std::string& candidate);

  std::shared_ptr<platform::Label> forgotLabel_;
  std::shared_ptr<UndoButton> undoButton_;
  std::shared_ptr<platform::Control> forgotLabelButton_;
  std::string candidate_;
  std::string undoText_;
};

}  // namespace orvala
