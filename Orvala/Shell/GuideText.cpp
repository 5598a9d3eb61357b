/*
 * Puts a guide's title and body on a view as two centred labels, one above and one below a given
 * point.
 */
#include "Orvala/Shell/GuideText.h"

#include "Platform/ui/text/Font.h"

namespace orvala {

using platform::Float;

GuideText::GuideText(std::string title, std::string body)
    : title(std::move(title)),
      body(std::move(body)),
      titleLabel(std::make_shared<platform::Label>()),
      bodyLabel(std::make_shared<platform::Label>()) {}

GuideText::GuideText(std::string title, Float titleSize) : GuideText(std::move(title), std::string()) {
  // Set in the body because a delegating constructor cannot initialise members as well; this->
  // tells the member from the parameter.
  this->titleSize = titleSize;
}

void styleGuideLabel(platform::Label& label, Float size, bool faded, platform::Point center) {
  label.setNumberOfLines(0);
  label.setTextColor(platform::Color::fromRGBA(1, 1, 1, faded ? 0.8 : 1));
  label.setTextAlignment(platform::TextAlignment::Center);
  label.setFont(platform::Font::withName("HelveticaNeue-Light", size).value_or(platform::Font::systemFontOfSize(size)));
  // Sizing needs the font and text in place, and centring needs the size; the frame is then
  // brought to whole coordinates.
  label.sizeToFit();
  label.setCenter(center);
  label.setFrame(platform::integralRect(label.frame()));
}

// With center y 200 and distFromCenter 10, the title is centred at 180 and the body at 230.
void GuideText::addToView(platform::View& view, int distFromCenter, platform::Point center) {
  titleLabel->setText(title);
  styleGuideLabel(*titleLabel, titleSize, false, {center.x, center.y - 20});
  view.addSubview(titleLabel);
  bodyLabel->setText(body);
  styleGuideLabel(*bodyLabel, 16, true, {center.x, center.y + distFromCenter + 20});
  view.addSubview(bodyLabel);
}

}  // namespace orvala
