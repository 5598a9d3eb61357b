/*
 * Lays out, draws and recolours bordered labels, and switches one of them between two texts on a
 * tap. Each make() constructs the label and then runs the most derived setup(), which begins with
 * its base's. Colour changes travel up the setTextColor overrides, each level recolouring what it
 * added. In SelectView the tap and outside callers meet in setSelected, which changes text and
 * colour together.
 */
#include "Orvala/ThemeGallery/InsetLabels.h"

#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/touch/TapGestureRecognizer.h"
#include "Platform/ui/views/ViewAnimation.h"

namespace orvala {

namespace {

// Falls back to the system font at the same size when the named font is not available.
platform::Font fontNamed(const std::string& name, platform::Float size) {
  return platform::Font::withName(name, size).value_or(platform::Font::systemFontOfSize(size));
}

const platform::Color kWhite = platform::Color::fromRGBA(1, 1, 1, 1);

// "This option can be set by clicking this button"
std::string selectText() { return platform::Bundle::main()->localizedString("Select"); }
// "Static text indicating this option has been selected"
std::string selectedText() { return platform::Bundle::main()->localizedString("Selected"); }

}  // namespace

// RoundedLabelWithInsets

std::shared_ptr<RoundedLabelWithInsets> RoundedLabelWithInsets::make(platform::Rect frame) {
  return makeAndSetUp<RoundedLabelWithInsets>(frame);
}

RoundedLabelWithInsets::RoundedLabelWithInsets(platform::Rect frame) : Label(frame) {}

void RoundedLabelWithInsets::setup() {
  setFont(fontNamed("HelveticaNeue", 14));
  layer()->setCornerRadius(4);
  layer()->setBorderWidth(1);
  layer()->setBorderColor(textColor());
  setClipsToBounds(true);
  layer()->setContentsScale(platform::Screen::mainScreen().scale());
}

void RoundedLabelWithInsets::setTextColor(const platform::Color& color) {
  Label::setTextColor(color);
  layer()->setBorderColor(color);
}

// The insets are added here and taken off again in drawTextInRect. Text measuring 50 by 17 at (0,
// 0) becomes a rect of 70 by 29 at (-10, -6); drawing in a rect of that size leaves 50 by 17 for
// the text.
platform::Rect RoundedLabelWithInsets::textRectForBounds(platform::Rect bounds, int) const {
  const platform::Rect text = Label::textRectForBounds(bounds, 1);
  const platform::EdgeInsets in = insets();
  return platform::Rect(text.origin.x - in.left, text.origin.y - in.top, text.size.width + in.left + in.right,
                        text.size.height + in.top + in.bottom);
}

void RoundedLabelWithInsets::drawTextInRect(platform::GraphicsContext& context, platform::Rect rect) {
  const platform::EdgeInsets in = insets();
  Label::drawTextInRect(
      context, platform::Rect(rect.origin.x + in.left, rect.origin.y + in.top, rect.size.width - (in.left + in.right),
                              rect.size.height - (in.top + in.bottom)));
}

// LabelWithInsetsAndCross

std::shared_ptr<LabelWithInsetsAndCross> LabelWithInsetsAndCross::make(platform::Rect frame) {
  return makeAndSetUp<LabelWithInsetsAndCross>(frame);
}

LabelWithInsetsAndCross::LabelWithInsetsAndCross(platform::Rect frame) : RoundedLabelWithInsets(frame) {}

void LabelWithInsetsAndCross::setup() {
  RoundedLabelWithInsets::setup();
  // Replaces the layer from the member initialiser, so font, colour, frame and hidden state must
  // all be applied to the new one.
  topCross_ = platform::TextLayer::make();
  topCross_->setString("+");
  topCross_->setFont(fontNamed("HelveticaNeue-Bold", 11));
  topCross_->setForegroundColor(textColor());
  topCross_->setFrame(platform::Rect(3, -1, 20, 20));
  // A text layer does not take on the screen's scale by itself; without this the mark would look
  // blurred on dense screens.
  topCross_->setContentsScale(platform::Screen::mainScreen().scale());
  topCross_->setHidden(topCrossHidden_);
  layer()->addSublayer(topCross_);
}

void LabelWithInsetsAndCross::setTopCrossHidden(bool hidden) {
  topCrossHidden_ = hidden;
  topCross_->setHidden(hidden);
}

void LabelWithInsetsAndCross::setTextColor(const platform::Color& color) {
  RoundedLabelWithInsets::setTextColor(color);
  topCross_->setForegroundColor(color);
  layer()->setBorderColor(color);
}

// SelectView

std::shared_ptr<SelectView> SelectView::make(platform::Rect frame) { return makeAndSetUp<SelectView>(frame); }

SelectView::SelectView(platform::Rect frame)
    : RoundedLabelWithInsets(frame), selectedColour_(colorWithHex(0x666666, 1)), unselectedColour_(kWhite) {}

void SelectView::setup() {
  RoundedLabelWithInsets::setup();
  // Text and colour are set directly, since setSelected(false) would return early on a view that
  // is already unselected.
  setText(selectText());
  setTextColor(unselectedColour_);
  setUserInteractionEnabled(true);
  selected_ = false;
  auto tap = std::make_shared<platform::TapGestureRecognizer>();
  tap->addTarget(this, "_tapReceived:", [this](platform::GestureRecognizer&) { tapReceived(); });
  addGestureRecognizer(tap);
}

void SelectView::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  if (selected) {
    platform::ViewAnimation::animateWithDuration(0.2, 0, 0, [this] {
      setText(selectedText());
      setTextColor(selectedColour_);
    });
  } else {
    setText(selectText());
    setTextColor(unselectedColour_);
  }
}

// A tap only ever selects; going back takes a call to setSelected(false). The callback runs while
// selected() is still false, and whatever it sets, the view ends up selected.
void SelectView::tapReceived() {
  if (selected_) return;
  if (callback_) callback_();
  setSelected(true);
}

}  // namespace orvala
