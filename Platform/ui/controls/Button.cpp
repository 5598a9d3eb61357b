/*
 * Keeps titles, colours and images in one map per kind, keyed by control state, and shows the
 * current state's values through three subviews. Setters change a map and then call updateParts(),
 * which creates the subviews if needed, copies the current values into them and asks for layout. A
 * state change takes the same path. layoutSubviews() then places the parts from the same sizes
 * that sizeThatFits() adds up.
 */
#include "Platform/ui/controls/Button.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Titles of buttons without a font of their own.
constexpr Float kTitleFontSize = 15;

}  // namespace

Button::Button() = default;

Button::Button(Rect frame) : Control(frame) {}

template <class T>
std::optional<T> Button::lookUp(const PerState<T>& values, ControlState state) {
  // Only an exact match of the whole combination counts. With values for normal and highlighted, a
  // button that is highlighted and selected gets the normal one, not the highlighted one.
  if (auto it = values.find(state); it != values.end()) return it->second;
  if (auto it = values.find(ControlStateNormal); it != values.end()) return it->second;
  return std::nullopt;
}

namespace {

template <class T>
void store(std::map<ControlState, T>& values, ControlState state, std::optional<T> value) {
  // No value removes the entry, so the state falls back to the normal one again. An empty string
  // is still a value: it is stored, and it hides the title in that state instead of falling back.
  if (value) {
    values.insert_or_assign(state, std::move(*value));
  } else {
    values.erase(state);
  }
}

}  // namespace

void Button::setTitle(std::optional<std::string> title, ControlState state) {
  store(titles_, state, std::move(title));
  updateParts();
}

std::optional<std::string> Button::titleForState(ControlState state) const { return lookUp(titles_, state); }

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
  notePropertySet("titleColor:" + controlStateKey(state));
  store(titleColors_, state, color);
  updateParts();
}

Color Button::titleColorForState(ControlState state) const {
  return lookUp(titleColors_, state).value_or(Color::fromRGBA(1, 1, 1, 1));
}

void Button::setImage(std::optional<Image> image, ControlState state) {
  notePropertySet("image:" + controlStateKey(state));
  store(images_, state, std::move(image));
  updateParts();
}

std::optional<Image> Button::imageForState(ControlState state) const { return lookUp(images_, state); }

void Button::setBackgroundImage(std::optional<Image> image, ControlState state) {
  notePropertySet("backgroundImage:" + controlStateKey(state));
  store(backgroundImages_, state, std::move(image));
  updateParts();
}

std::optional<Image> Button::backgroundImageForState(ControlState state) const {
  return lookUp(backgroundImages_, state);
}

const std::shared_ptr<Label>& Button::titleLabel() {
  ensureParts();
  return titleLabel_;
}

const std::shared_ptr<ImageView>& Button::imageView() {
  ensureParts();
  return imageView_;
}

void Button::setContentEdgeInsets(EdgeInsets insets) {
  contentEdgeInsets_ = insets;
  setNeedsLayout();
}

void Button::setTitleEdgeInsets(EdgeInsets insets) {
  titleEdgeInsets_ = insets;
  setNeedsLayout();
}

void Button::setImageEdgeInsets(EdgeInsets insets) {
  imageEdgeInsets_ = insets;
  setNeedsLayout();
}

// Sets titleLabel_ before calling updateParts(), which tests that pointer. This ends the mutual
// recursion: the inner call finds the label and goes on to fill the parts.
void Button::ensureParts() {
  if (titleLabel_) return;
  backgroundView_ = std::make_shared<ImageView>();
  imageView_ = std::make_shared<ImageView>();
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setFont(Font::systemFontOfSize(kTitleFontSize));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  titleLabel_->setLineBreakMode(LineBreakMode::ByTruncatingMiddle);
  updateParts();
}

void Button::updateParts() {
  if (!titleLabel_) {
    // Parts are made when there is something to show, or when asked for.
    if (titles_.empty() && images_.empty() && backgroundImages_.empty()) return;
    ensureParts();
    return;
  }
  // The parts join the tree once the button is owned by a shared pointer (not in its constructor).
  if (!weak_from_this().expired() && titleLabel_->superview().get() != this) {
    // The order of adding is the stacking order: background at the back, then the image, then the
    // title. Parts made before the button is owned are attached by the first later update that
    // finds an owner.
    addSubview(backgroundView_);
    addSubview(imageView_);
    addSubview(titleLabel_);
  }
  const auto title = currentTitle();
  titleLabel_->setText(title.value_or(""));
  titleLabel_->setTextColor(currentTitleColor());
  // A part with nothing to show is hidden, not removed, so a later state can bring it back without
  // rebuilding the tree.
  titleLabel_->setHidden(!title || title->empty());
  imageView_->setImage(currentImage());
  imageView_->setHidden(!imageView_->image());
  backgroundView_->setImage(currentBackgroundImage());
  backgroundView_->setHidden(!backgroundView_->image());
  setNeedsLayout();
  invalidateIntrinsicContentSize();
}

void Button::stateDidChange() {
  updateParts();
  if (titleLabel_) {
    // Runs after updateParts(), since that call may have just made the parts. Before they exist
    // there is nothing to highlight.
    titleLabel_->setHighlighted(isHighlighted());
    imageView_->setHighlighted(isHighlighted());
  }
}

Size Button::titleSize() const {
  const auto title = currentTitle();
  if (!titleLabel_ || !title || title->empty()) return {};
  // Measures the text the label holds now, so updateParts() must have copied the current title
  // into it first.
  return titleLabel_->sizeThatFits(Size{});
}

Size Button::sizeThatFits(Size) const {
  const Size image = currentImage() ? currentImage()->size() : Size{};
  const Size title = titleSize();
  const EdgeInsets& c = contentEdgeInsets_;
  // Image 20 by 20, title 60 by 18 and content insets of 5 on each side give 90 by 30. The image
  // and title insets do not count here; they only move or resize the parts during layout.
  return Size{image.width + title.width + c.left + c.right, std::max(image.height, title.height) + c.top + c.bottom};
}

void Button::layoutSubviews() {
  if (!titleLabel_) return;
  const Rect b = bounds();
  backgroundView_->setFrame(b);
  const Rect content = insetRect(b, contentEdgeInsets_);
  const Size image = currentImage() ? currentImage()->size() : Size{};
  Size title = titleSize();
  // The image keeps its full width and the title takes what is left, never less than zero. In a
  // content width of 100 with an image 20 wide, a title of 120 is cut to 80.
  title.width = std::max<Float>(0, std::min(title.width, content.size.width - image.width));
  title.height = std::min(title.height, std::max<Float>(0, content.size.height));
  // Centres image and title as one group. In a width of 100, an image of 20 and a title of 60
  // leave 20 spare, so the image starts at 10 and the title at 30.
  const Float left = content.origin.x + (content.size.width - image.width - title.width) / 2;
  const Float middle = content.origin.y + content.size.height / 2;
  imageView_->setFrame(insetRect(Rect(left, middle - image.height / 2, image.width, image.height), imageEdgeInsets_));
  titleLabel_->setFrame(
      insetRect(Rect(left + image.width, middle - title.height / 2, title.width, title.height), titleEdgeInsets_));
}

}  // namespace platform
