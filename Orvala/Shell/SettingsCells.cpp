#include "Orvala/Shell/SettingsCells.h"

#include <charconv>
#include <cmath>

#include "Platform/ui/text/Font.h"

namespace orvala {

using platform::Float;
using platform::Rect;

namespace {

constexpr Float kMargin = 15;

std::shared_ptr<platform::Label> makeTitleLabel() {
  auto label = std::make_shared<platform::Label>();
  label->setFont(platform::Font::systemFontOfSize(16));
  label->setTextColor(platform::Color::fromRGBA(0.1, 0.1, 0.1, 1));
  return label;
}

void attachPending(platform::TableViewCell& cell, std::vector<std::shared_ptr<platform::View>>& pending) {
  for (auto& view : pending) cell.contentView()->addSubview(view);
  pending.clear();
}

}  // namespace

std::string floatValueText(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

ToggleSwitchCell::ToggleSwitchCell() : TableViewCell(platform::TableViewCellStyle::Default, kToggleCellIdentifier) {
  auto label = makeTitleLabel();
  auto toggle = std::make_shared<platform::Switch>();
  labelTitle_ = label;
  toggleSwitch_ = toggle;
  pendingViews_ = {label, toggle};
  setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

ToggleSwitchCell::ToggleSwitchCell(platform::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {}

void ToggleSwitchCell::attachPrototypeViews() { attachPending(*this, pendingViews_); }

void ToggleSwitchCell::didMoveToSuperview() {
  TableViewCell::didMoveToSuperview();
  attachPrototypeViews();
}

void ToggleSwitchCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  attachPrototypeViews();
  const auto toggle = toggleSwitch();
  if (toggle) toggle->setUserInteractionEnabled(false);
  const Rect content = contentView()->bounds();
  const Float right = bounds().size.width - kMargin;
  Float titleRight = right;
  if (toggle) {
    const platform::Size s = platform::Switch::kSize;
    toggle->setFrame(Rect(right - s.width, std::round((content.size.height - s.height) / 2), s.width, s.height));
    titleRight = right - s.width - 10;
  }
  if (const auto title = labelTitle()) {
    const Float height = title->sizeThatFits({titleRight - kMargin, content.size.height}).height;
    title->setFrame(Rect(kMargin, std::round((content.size.height - height) / 2), titleRight - kMargin, height));
  }
}

SliderCell::SliderCell() : TableViewCell(platform::TableViewCellStyle::Default, kSliderCellIdentifier) {
  auto title = makeTitleLabel();
  auto slider = std::make_shared<platform::Slider>();
  auto value = makeTitleLabel();
  value->setTextAlignment(platform::TextAlignment::Right);
  value->setTextColor(platform::Color::fromRGBA(0.45, 0.45, 0.45, 1));
  slider->addTarget(this, &SliderCell::sliderValueChangedAction, platform::ControlEventValueChanged);
  titleLabel_ = title;
  slider_ = slider;
  sliderLabel_ = value;
  pendingViews_ = {title, slider, value};
  setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

SliderCell::SliderCell(platform::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {}

void SliderCell::sliderValueChangedAction(platform::Slider* sender) {
  if (!sender) return;
  if (const auto label = sliderLabel()) label->setText(floatValueText(static_cast<float>(sender->value())));
}

void SliderCell::attachPrototypeViews() { attachPending(*this, pendingViews_); }

void SliderCell::didMoveToSuperview() {
  TableViewCell::didMoveToSuperview();
  attachPrototypeViews();
}

void SliderCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  attachPrototypeViews();
  const auto slider = this->slider();
  if (slider) {
    slider->setContinuous(true);
    slider->setMinimumValue(kMinimumValue);
    slider->setMaximumValue(kMaximumValue);
  }
  // Title and value on the upper half of the row, the slider across the lower half.
  const Float width = bounds().size.width - 2 * kMargin;
  const Float half = bounds().size.height / 2;
  if (const auto title = titleLabel()) title->setFrame(Rect(kMargin, 0, width * 0.7, half));
  if (const auto value = sliderLabel()) value->setFrame(Rect(kMargin + width * 0.7, 0, width * 0.3, half));
  if (slider) slider->setFrame(Rect(kMargin, half, width, std::max<Float>(0, half)));
}

}  // namespace orvala
