#include "OrvalaKeyboard/Candidates/ForgetCandidateView.h"

#include <algorithm>

#include "OrvalaKeyboard/Keys/KeyboardKeyButton.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Log.h"

namespace orvala {

using platform::Color;
using platform::Float;
using platform::Font;
using platform::Rect;

namespace {

// Adds `view` unless it is there already, so that repeated layout passes keep one copy and do not
// mark the tree for layout again.
void keepSubview(platform::View& parent, const std::shared_ptr<platform::View>& view) {
  if (view->superview().get() != &parent) parent.addSubview(view);
}

}  // namespace

// --- UndoButton ---

UndoButton::UndoButton(Rect frame)
    : platform::Button(frame),
      undoActionImage_(std::make_shared<platform::ImageView>(ThemeManager::currentTheme()->imageForKey("undo"))),
      undoActionLabel_(std::make_shared<platform::Label>()) {}

void UndoButton::setKeyColourNormal(std::optional<Color> colour) {
  keyColourNormal_ = colour;
  recolour();
}

void UndoButton::setKeyColourHighlighted(std::optional<Color> colour) {
  keyColourHighlighted_ = colour;
  recolour();
}

void UndoButton::setHighlighted(bool highlighted) {
  platform::Button::setHighlighted(highlighted);
  recolour();
}

void UndoButton::recolour() { setBackgroundColor(isHighlighted() ? keyColourHighlighted_ : keyColourNormal_); }

void UndoButton::layoutSubviews() {
  // The button's own parts (title, image) are not used; the icon and caption are placed here.
  const platform::Point c = center();
  undoActionImage_->setCenter({c.x, c.y - 4});
  keepSubview(*this, undoActionImage_);

  undoActionLabel_->setText("undo");
  undoActionLabel_->setTextColor(ThemeManager::currentTheme()->colourForKey("candidateNormalTextColour"));
  const Font& face = undoActionLabel_->font();
  // The keyboard's small-caption size.
  undoActionLabel_->setFont(
      Font::withName(face.fontName(), PLACEHOLDER_FONT_SIZE).value_or(Font::systemFontOfSize(PLACEHOLDER_FONT_SIZE)));
  undoActionLabel_->sizeToFit();
  undoActionLabel_->setCenter({c.x, bounds().size.height - undoActionLabel_->frame().size.height * 0.5 - 4});
  keepSubview(*this, undoActionLabel_);
}

// --- ForgetCandidateView ---

ForgetCandidateView::ForgetCandidateView(Rect frame)
    : platform::Control(frame),
      forgotLabel_(std::make_shared<platform::Label>()),
      undoButton_(std::make_shared<UndoButton>()),
      forgotLabelButton_(std::make_shared<platform::Control>()) {}

std::shared_ptr<ForgetCandidateView> ForgetCandidateView::make(Rect frame, const std::string& candidate) {
  auto view = std::make_shared<ForgetCandidateView>(frame);
  view->style(candidate);
  return view;
}

void ForgetCandidateView::style(const std::string& candidate) {
  const auto theme = ThemeManager::currentTheme();
  forgotLabel_->setTextColor(theme->colourForKey("candidateNormalTextColour"));
  forgotLabel_->setBackgroundColor(theme->colourForKey("candidateNormalBackgroundColour"));
  forgotLabel_->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth);
  forgotLabelButton_->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth);
  undoButton_->setKeyColourNormal(theme->colourForKey("candidateNormalBackgroundColour"));
  undoButton_->setKeyColourHighlighted(theme->colourForKey("candidateHighlightedBackgroundColour"));
  candidate_ = candidate;
  undoText_ = "Unlearned \"" + candidate + "\"";
  undoButton_->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth);
  forgotLabel_->setNumberOfLines(1);
}

void ForgetCandidateView::layoutSubviews() {
  platform::Control::layoutSubviews();
  const Float W = frame().size.width, H = frame().size.height;
  undoButton_->setFrame(Rect(0, 0, 0.15 * W, H));
  // Registering the same target and action again only adds events to the one registration, so
  // every pass may do it and each touch still runs each action once.
  undoButton_->addTarget(this, &ForgetCandidateView::buttonClicked, platform::ControlEventTouchUpInside);
  undoButton_->addTarget(this, &ForgetCandidateView::buttonDown, platform::ControlEventTouchDown);
  undoButton_->layer()->setCornerRadius(4.0);
  undoButton_->setClipsToBounds(true);
  keepSubview(*this, undoButton_);

  Float w = W - undoButton_->frame().size.width - 2 * UNDO_LABEL_PADDING;
  if (w <= 44) w = 44;
  Rect area = forgotLabelButton_->frame();
  area.size = {w, H};
  forgotLabelButton_->setFrame(area);
  forgotLabelButton_->setCenter(
      {bounds().size.width * 0.5 + undoButton_->bounds().size.width * 0.5, bounds().size.height * 0.5});

  forgotLabel_->setText(undoText_);
  forgotLabel_->setTextAlignment(platform::TextAlignment::Center);
  Rect labelFrame = forgotLabel_->frame();
  labelFrame.size = forgotLabelButton_->frame().size;
  forgotLabel_->setFrame(labelFrame);
  forgotLabel_->setAdjustsFontSizeToFitWidth(false);
  forgotLabel_->setLineBreakMode(platform::LineBreakMode::ByTruncatingMiddle);
  forgotLabel_->layer()->setCornerRadius(4.0);
  forgotLabel_->setClipsToBounds(true);
  forgotLabel_->setFont(ThemeManager::currentTheme()->fontForKey("font", forgotLabel_->font().pointSize()));

  keepSubview(*forgotLabelButton_, forgotLabel_);
  keepSubview(*this, forgotLabelButton_);
}

void ForgetCandidateView::buttonDown(platform::Control*) { undoButton_->setHighlighted(true); }

void ForgetCandidateView::buttonClicked(platform::Control*) {
  platform::systemLog("buttonClick");
  undoButton_->setHighlighted(false);
}

}  // namespace orvala
