#pragma once
// The panels of control buttons left and right of the keys, one class per panel type, all in
// the pale button style:
//
//   SideButtonContainerView2D          SingleColumn: five buttons in a column beside the 2-D
//                                      letters ("@ / * !" and the next-keyboard key on the left,
//                                      "# " ' ? ." on the right), the first level with the
//                                      candidate bar;
//   SideButtonContainerView1DCompact   Compact: two buttons beside the candidate bar and the
//                                      split space bar beneath them, beside the 1-D letters;
//   SideButtonContainerView1D          CompactDouble: a two-by-two grid (no default items);
//   SideButtonContainerViewOneHanded   OneHanded: the button that moves the one-handed keyboard
//                                      to the other side and the one that leaves one-handed use;
//   SideButtonContainerView            None and DoubleColumn: an empty panel that places nothing.
//
// `containerViewOfType` makes the class for a type. A new panel has its default items and, its
// generator not being set yet, no buttons: the keyboard view controller sets the receiver and
// the generator and then calls configureSubviews. Each layout pass places as many buttons as the
// panel has, up to its fixed count, from the latest layout values; without values it places
// nothing.
//
// Main thread only.

#include <memory>

#include "OrvalaKeyboard/Geometry/KeyboardDisplayDevice.h"
#include "OrvalaKeyboard/KeyboardView/ButtonContainer.h"

namespace orvala {

class SideButtonContainerView : public ButtonContainer {
 public:
  explicit SideButtonContainerView(ContainerPosition position);

  // A new panel of the class for `type` at `position`.
  static std::shared_ptr<SideButtonContainerView> containerViewOfType(SidePanelType type, ContainerPosition position);

  KeyboardButton::ButtonStyle preferredButtonStyle() const override { return KeyboardButton::ButtonStyle::Pale; }
  // The panel type this object stands for.
  virtual SidePanelType containerType() const { return SidePanelType::None; }
};

class SideButtonContainerView2D : public SideButtonContainerView {
 public:
  explicit SideButtonContainerView2D(ContainerPosition position);
  std::vector<KeyboardControlType> defaultItems() const override;
  SidePanelType containerType() const override { return SidePanelType::SingleColumn; }
  void layoutSubviews() override;
};

class SideButtonContainerView1D : public SideButtonContainerView {
 public:
  explicit SideButtonContainerView1D(ContainerPosition position);
  SidePanelType containerType() const override { return SidePanelType::CompactDouble; }
  void layoutSubviews() override;
};

class SideButtonContainerView1DCompact : public SideButtonContainerView {
 public:
  explicit SideButtonContainerView1DCompact(ContainerPosition position);
  std::vector<KeyboardControlType> defaultItems() const override;
  SidePanelType containerType() const override { return SidePanelType::Compact; }
  void layoutSubviews() override;
};

class SideButtonContainerViewOneHanded : public SideButtonContainerView {
 public:
  explicit SideButtonContainerViewOneHanded(ContainerPosition position);
  std::vector<KeyboardControlType> defaultItems() const override;
  SidePanelType containerType() const override { return SidePanelType::OneHanded; }
  // After the rebuild: the first button moves the keyboard to the other side ("onehanded-right"
  // on the right, else "onehanded-left"), the second leaves one-handed use ("twohanded-x"); both
  // images are templates. With fewer than two buttons nothing more happens.
  void configureSubviews() override;
  void layoutSubviews() override;
};

}  // namespace orvala
