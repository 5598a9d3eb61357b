#pragma once
// A button: a control that shows a title, an image and a background image, each chosen by the
// control's current state. A value set for a state is used in that state; a state without a
// value of its own uses the normal state's.
//
// Its parts are subviews made on first use: the background image view fills the bounds (at
// the back), and the image and the title label sit side by side, centred in the bounds less
// `contentEdgeInsets`; `imageEdgeInsets` and `titleEdgeInsets` then shrink (positive) or grow
// (negative) each part's own rectangle. Changing a state, a value or an inset updates the parts
// and marks the button for layout. Title colours and background images per state are
// appearance properties ("titleColor:<state>", "backgroundImage:<state>", "image:<state>").
// Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/controls/Control.h"
#include "Platform/ui/controls/ImageView.h"
#include "Platform/ui/controls/Label.h"

namespace platform {

class Button : public Control {
 public:
  Button();
  explicit Button(Rect frame);

  void setTitle(std::optional<std::string> title, ControlState state);
  std::optional<std::string> titleForState(ControlState state) const;
  void setTitleColor(std::optional<Color> color, ControlState state);
  // The normal state's colour, else white.
  Color titleColorForState(ControlState state) const;
  void setImage(std::optional<Image> image, ControlState state);
  std::optional<Image> imageForState(ControlState state) const;
  void setBackgroundImage(std::optional<Image> image, ControlState state);
  std::optional<Image> backgroundImageForState(ControlState state) const;

  // The values of the current state.
  std::optional<std::string> currentTitle() const { return titleForState(state()); }
  Color currentTitleColor() const { return titleColorForState(state()); }
  std::optional<Image> currentImage() const { return imageForState(state()); }
  std::optional<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

  // The label that shows the title (its text and colour follow the state; set its font here).
  const std::shared_ptr<Label>& titleLabel();
  const std::shared_ptr<ImageView>& imageView();

  EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
  void setContentEdgeInsets(EdgeInsets insets);
  EdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
  void setTitleEdgeInsets(EdgeInsets insets);
  EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
  void setImageEdgeInsets(EdgeInsets insets);

  // The image and title side by side plus the content insets.
  Size sizeThatFits(Size size) const override;
  Size intrinsicContentSize() const override { return sizeThatFits(Size{}); }
  void layoutSubviews() override;
  void stateDidChange() override;

 private:
  template <class T>
  using PerState = std::map<ControlState, T>;
  template <class T>
  static std::optional<T> lookUp(const PerState<T>& values, ControlState state);
  void ensureParts();
  void updateParts();
  Size titleSize() const;

  PerState<std::string> titles_;
  PerState<Color> titleColors_;
  PerState<Image> images_;
  PerState<Image> backgroundImages_;
  EdgeInsets contentEdgeInsets_;
  EdgeInsets titleEdgeInsets_;
  EdgeInsets imageEdgeInsets_;
  std::shared_ptr<ImageView> backgroundView_;
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<Label> titleLabel_;
};

// `rect` less `insets`: x + left, y + top, width − (left + right), height − (top + bottom).
inline Rect insetRect(Rect rect, EdgeInsets insets) {
  return Rect(rect.origin.x + insets.left, rect.origin.y + insets.top, rect.size.width - insets.left - insets.right,
              rect.size.height - insets.top - insets.bottom);
}

}  // namespace platform
