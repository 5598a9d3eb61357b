/*
 * Builds the view tree of an alert once in make() and positions it in layoutSubviews(). Colours,
 * fonts, texts and tap closures are fixed when the panel is made; layout only measures the labels,
 * stacks the buttons below them and centres the card. Callers therefore change an alert's content
 * by making a new panel.
 */
#include "Platform/ui/controllers/AlertPanelView.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr Float kPadding = 16;
const Color kVeil = Color::fromRGBA(0, 0, 0, 0.4);
const Color kCard = Color::fromRGBA(0.97, 0.97, 0.97, 1);
const Color kText = Color::fromRGBA(0, 0, 0, 1);
const Color kChoice = Color::fromRGBA(0, 0.478, 1, 1);
const Color kChoicePressed = Color::fromRGBA(0, 0.478, 1, 0.3);
const Color kDestructive = Color::fromRGBA(1, 0.231, 0.188, 1);
const Color kSeparator = Color::fromRGBA(0.8, 0.8, 0.8, 1);

std::shared_ptr<Label> makeTextLabel(const std::string& text, Float size) {
  auto label = std::make_shared<Label>();
  label->setText(text);
  label->setFont(Font::systemFontOfSize(size));
  label->setTextColor(kText);
  label->setTextAlignment(TextAlignment::Center);
  // With word wrapping and no line limit, long text grows downwards, and layoutSubviews() reads
  // the resulting height.
  label->setNumberOfLines(0);
  label->setLineBreakMode(LineBreakMode::ByWordWrapping);
  // A hidden label is skipped in layout, so an empty title or message leaves no gap.
  label->setHidden(text.empty());
  return label;
}

}  // namespace

AlertPanelView::AlertPanelView(Rect frame) : View(frame) {}

std::shared_ptr<AlertPanelView> AlertPanelView::make(Rect frame, const std::string& title, const std::string& message,
                                                     std::vector<Choice> choices) {
  auto panel = std::make_shared<AlertPanelView>(frame);
  panel->setBackgroundColor(kVeil);
  panel->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
  panel->card_ = std::make_shared<View>();
  panel->card_->setBackgroundColor(kCard);
  panel->card_->layer()->setCornerRadius(13);
  panel->card_->setClipsToBounds(true);
  panel->addSubview(panel->card_);
  panel->titleLabel_ = makeTextLabel(title, 17);
  panel->messageLabel_ = makeTextLabel(message, 13);
  panel->card_->addSubview(panel->titleLabel_);
  panel->card_->addSubview(panel->messageLabel_);
  // Taken by non-const reference because the action is moved out of the choice below.
  for (auto& choice : choices) {
    auto button = std::make_shared<Button>();
    button->setTitle(choice.title, ControlStateNormal);
    button->setTitleColor(choice.destructive ? kDestructive : kChoice, ControlStateNormal);
    button->setTitleColor(kChoicePressed, ControlStateHighlighted);
    // The bold font is looked up by name and may be absent; the system font then stands in at the
    // same size.
    button->titleLabel()->setFont(choice.emphasised
                                      ? Font::withName("DejaVuSans-Bold", 17).value_or(Font::systemFontOfSize(17))
                                      : Font::systemFontOfSize(17));
    button->layer()->setBorderColor(kSeparator);
    button->layer()->setBorderWidth(0.5);
    button->addTarget(
        panel.get(), "choose",
        [action = std::move(choice.action)](Control&, ControlEvents) {
          if (action) action();
        },
        ControlEventTouchUpInside);
    panel->card_->addSubview(button);
    // Moved last, since the local pointer is null afterwards.
    panel->buttons_.push_back(std::move(button));
  }
  panel->setNeedsLayout();
  return panel;
}

void AlertPanelView::layoutSubviews() {
  // 270 less 16 on both sides leaves 238 for text.
  const Float textWidth = kCardWidth - 2 * kPadding;
  Float y = kPadding;
  for (const auto& label : {titleLabel_, messageLabel_}) {
    if (label->isHidden()) continue;
    const Size size = label->sizeThatFits(Size{textWidth, 0});
    label->setFrame(Rect(kPadding, y, textWidth, size.height));
    y += size.height + 4;
  }
  // The last label already added a gap of 4, so this brings the space above the buttons to 16.
  // With label heights 20 and 16, y goes 16, 40, 60 and then 72; two buttons end at 160.
  y += kPadding - 4;
  for (const auto& button : buttons_) {
    // Half a point wider than the card on both sides, so that the 0.5 side borders fall outside it
    // and are clipped, leaving only the horizontal separators.
    button->setFrame(Rect(-0.5, y, kCardWidth + 1, kButtonHeight));
    y += kButtonHeight;
  }
  const Rect b = bounds();
  // The card never gets taller than the panel.
  const Float height = std::min(y, b.size.height);
  // Rounding puts the card on whole points: in 375 x 667 a card 160 high lands at 53, 254.
  card_->setFrame(
      Rect(std::round((b.size.width - kCardWidth) / 2), std::round((b.size.height - height) / 2), kCardWidth, height));
}

}  // namespace platform
