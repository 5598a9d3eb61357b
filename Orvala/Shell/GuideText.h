#pragma once
// One tutorial page's texts and the labels that show them: a title (28 points unless given) and
// a body, styled and placed around a centre point by addToView. Main thread only.

#include <memory>
#include <string>

#include "Platform/ui/controls/Label.h"

namespace orvala {

class GuideText {
 public:
  GuideText(std::string title, std::string body);
  GuideText(std::string title, platform::Float titleSize);

  std::string title;
  std::string body;
  std::shared_ptr<platform::Label> titleLabel;
  std::shared_ptr<platform::Label> bodyLabel;
  platform::Float titleSize = 28;

  // The title white, centred at (centre.x, centre.y − 20); the body white at 0.8, 16 points,
  // centred at (centre.x, centre.y + distFromCenter + 20); both sized to fit, on whole points.
  void addToView(platform::View& view, int distFromCenter, platform::Point center);
};

// A label of the tutorial: any number of lines, centred text in the light face at `size`, white
// (at 0.8 when faded), sized to fit and centred at `center` on whole points.
void styleGuideLabel(platform::Label& label, platform::Float size, bool faded, platform::Point center);

}  // namespace orvala
