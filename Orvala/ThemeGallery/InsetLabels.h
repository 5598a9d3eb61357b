#pragma once
// The small bordered labels of the theme gallery's controls:
//   RoundedLabelWithInsets   a one-line label with inner margins (6 above and below, 10 left and
//                            right) and a 1-point border with rounded corners (radius 4) drawn
//                            in its own text colour;
//   LabelWithInsetsAndCross  the same with a small "+" mark at its top left (the install
//                            button's label, BuyButtonView.h);
//   SelectView               a toggle reading "Select" and, once tapped, "Selected".
// They know nothing of themes or packs; SelectView reports its tap through `callback`.
//
// Main thread only. Made with make() (each runs its set-up, which needs the view owned); text,
// border and cross always share the text colour: setting the text colour recolours the others.

#include <functional>
#include <memory>

#include "Platform/ui/controls/Label.h"
#include "Platform/ui/layers/Layer.h"

namespace orvala {

class RoundedLabelWithInsets : public platform::Label {
 public:
  static std::shared_ptr<RoundedLabelWithInsets> make(platform::Rect frame = {});
  // Use make(); the set-up runs there.
  explicit RoundedLabelWithInsets(platform::Rect frame);

  // The same for every instance.
  platform::EdgeInsets insets() const { return {6, 10, 6, 10}; }

  // Also recolours the border.
  void setTextColor(const platform::Color& color) override;

  // One line of text whatever `numberOfLines` asks, grown by the insets.
  platform::Rect textRectForBounds(platform::Rect bounds, int numberOfLines) const override;
  // Draws into `rect` shrunk by the insets.
  void drawTextInRect(platform::GraphicsContext& context, platform::Rect rect) override;

 protected:
  // Font, border and corner; subclasses begin theirs by calling this.
  virtual void setup();
  template <class T>
  static std::shared_ptr<T> makeAndSetUp(platform::Rect frame) {
    auto label = std::make_shared<T>(frame);
    // Through the base, which may call it; the override of T runs.
    static_cast<RoundedLabelWithInsets&>(*label).setup();
    return label;
  }
};

class LabelWithInsetsAndCross : public RoundedLabelWithInsets {
 public:
  static std::shared_ptr<LabelWithInsetsAndCross> make(platform::Rect frame = {});
  explicit LabelWithInsetsAndCross(platform::Rect frame);

  // The "+" mark, a sublayer of the label's layer at (3, -1, 20, 20).
  const std::shared_ptr<platform::TextLayer>& topCross() const { return topCross_; }
  bool topCrossHidden() const { return topCrossHidden_; }
  void setTopCrossHidden(bool hidden);

  // Also recolours the cross (hidden or not).
  void setTextColor(const platform::Color& color) override;

 protected:
  void setup() override;

 private:
  std::shared_ptr<platform::TextLayer> topCross_ = platform::TextLayer::make();
  bool topCrossHidden_ = false;
};

class SelectView : public RoundedLabelWithInsets {
 public:
  static std::shared_ptr<SelectView> make(platform::Rect frame = {});
  explicit SelectView(platform::Rect frame);

  // Text and border colour when selected (0x666666) and when not (white); a change shows at the
  // next change of `selected`.
  const platform::Color& selectedColour() const { return selectedColour_; }
  void setSelectedColour(const platform::Color& colour) { selectedColour_ = colour; }
  const platform::Color& unselectedColour() const { return unselectedColour_; }
  void setUnselectedColour(const platform::Color& colour) { unselectedColour_ = colour; }

  // Called when a tap selects the view, before it shows "Selected".
  const std::function<void()>& callback() const { return callback_; }
  void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }

  bool selected() const { return selected_; }
  // A change to true fades to "Selected" over 0.2 s; to false shows "Select" at once; the value
  // it already has changes nothing. Never calls back.
  void setSelected(bool selected);

  // The tap's action: when not selected, calls back, then selects.
  void tapReceived();

 protected:
  void setup() override;

 private:
  platform::Color selectedColour_;
  platform::Color unselectedColour_;
  std::function<void()> callback_ = [] {};
  bool selected_ = false;
};

}  // namespace orvala
