#pragma once
// The rows of the settings screens. They only show values: the screen that owns the table fills
// them, flips a switch when its row is tapped and stores what changed; a cell never reads or
// writes a setting.
//
//   ToggleSwitchCell  a title and an on/off switch that takes no touches of its own, so a tap on
//                     the switch selects the row and the screen flips it once;
//   SliderCell        a title, a continuous slider from 0 to 70 and the slider's value as text.
//
// Outlets are weak: the cell's view tree owns the views. A cell made as the storyboard's
// prototype (the constructor without arguments, which the table's reuse queue uses) has its
// views in place and its outlets connected; one made with a style and a reuse identifier starts
// with empty outlets, as a cell without a prototype does. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/controls/Label.h"
#include "Platform/ui/controls/Slider.h"
#include "Platform/ui/controls/Switch.h"
#include "Platform/ui/lists/TableViewCell.h"

namespace orvala {

// The reuse identifiers of the storyboards' prototype cells.
inline constexpr const char* kToggleCellIdentifier = "toggleCell";
inline constexpr const char* kLanguagePreferenceToggleCellIdentifier = "languagePreferenceToggleCell";
inline constexpr const char* kSliderCellIdentifier = "sliderCell";

// A float as the settings screens show it: the shortest text that reads back as the same float,
// with ".0" after a whole number ("35.0", "12.5", "0.1").
std::string floatValueText(float value);

class ToggleSwitchCell : public platform::TableViewCell {
 public:
  // The storyboard's prototype.
  ToggleSwitchCell();
  ToggleSwitchCell(platform::TableViewCellStyle style, std::string reuseIdentifier);

  std::shared_ptr<platform::Label> labelTitle() const { return labelTitle_.lock(); }
  void setLabelTitle(const std::shared_ptr<platform::Label>& label) { labelTitle_ = label; }
  std::shared_ptr<platform::Switch> toggleSwitch() const { return toggleSwitch_.lock(); }
  void setToggleSwitch(const std::shared_ptr<platform::Switch>& toggle) { toggleSwitch_ = toggle; }

  // Turns the switch's own touches off on every pass, then places the title and the switch.
  void layoutSubviews() override;
  void didMoveToSuperview() override;

 private:
  void attachPrototypeViews();

  std::weak_ptr<platform::Label> labelTitle_;
  std::weak_ptr<platform::Switch> toggleSwitch_;
  // The prototype's views until they are in the cell's tree (a view takes subviews only once
  // it is shared, so not in its constructor).
  std::vector<std::shared_ptr<platform::View>> pendingViews_;
};

class SliderCell : public platform::TableViewCell {
 public:
  static constexpr float kMinimumValue = 0;
  static constexpr float kMaximumValue = 70;

  // The storyboard's prototype, its slider connected to sliderValueChangedAction.
  SliderCell();
  SliderCell(platform::TableViewCellStyle style, std::string reuseIdentifier);

  std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
  void setTitleLabel(const std::shared_ptr<platform::Label>& label) { titleLabel_ = label; }
  std::shared_ptr<platform::Slider> slider() const { return slider_.lock(); }
  void setSlider(const std::shared_ptr<platform::Slider>& slider) { slider_ = slider; }
  std::shared_ptr<platform::Label> sliderLabel() const { return sliderLabel_.lock(); }
  void setSliderLabel(const std::shared_ptr<platform::Label>& label) { sliderLabel_ = label; }

  // Shows the sender's value in the value label; stores nothing.
  void sliderValueChangedAction(platform::Slider* sender);

  // The standard cell layout, then the slider made continuous over 0...70; places the parts.
  void layoutSubviews() override;
  void didMoveToSuperview() override;

 private:
  void attachPrototypeViews();

  std::weak_ptr<platform::Label> titleLabel_;
  std::weak_ptr<platform::Slider> slider_;
  std::weak_ptr<platform::Label> sliderLabel_;
  std::vector<std::shared_ptr<platform::View>> pendingViews_;
};

}  // namespace orvala
