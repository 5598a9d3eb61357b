#pragma once
// The keyboard face's frame as constraints: the candidate-bar container on top, the side hosts
// along the left and right edges from the candidate bar's top to the bottom, the key view in the
// middle with the touch view exactly over it, the bottom row below it and the background image
// centred on it vertically. Every size comes from the layout values:
//
//   vertically    top guide, paddingTop, candidatesHeight, keyboardHeight (priority 900, so the
//                 key view takes up any difference to the host's height), keyHeight,
//                 paddingBottom, bottom guide;
//   horizontally  leftBonusWidth, then candidate bar, key view and bottom row in one column,
//                 then rightBonusWidth.
//
// The set is built and installed once. Later changes of mode, side or keyboard reach the frame
// only through the constants of the six stored constraints (`applyLayoutValues` sets all six
// from a collection; the placement steps and the transition set single ones).
//
// Main thread only; the views are held by their controller, the constraints by the views they
// are installed on and by this object.

#include <memory>

#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "Platform/ui/layout/LayoutConstraint.h"
#include "Platform/ui/views/View.h"

namespace orvala {

// The views the constraints tie together; all of them are subviews of `root` (the background
// image view may be missing, and is then left where it is).
struct KeyboardFaceViews {
  std::shared_ptr<platform::View> root;
  std::shared_ptr<platform::View> candidatesContainer;
  std::shared_ptr<platform::View> leftButtonsContainer;
  std::shared_ptr<platform::View> rightButtonsContainer;
  std::shared_ptr<platform::View> keyView;
  std::shared_ptr<platform::View> touchView;
  std::shared_ptr<platform::View> bottomButtonsContainer;
  std::shared_ptr<platform::View> background;
  std::shared_ptr<platform::LayoutGuide> topLayoutGuide;
  std::shared_ptr<platform::LayoutGuide> bottomLayoutGuide;
};

class KeyboardConstraintLayout {
 public:
  // The six stored constraints start as placeholders that are never installed.
  KeyboardConstraintLayout();

  // The constraint pass. The first call builds and installs the whole set with the values'
  // sizes; every later call only sets the six constants from `values`, so no second set piles up
  // on the views. Without the root, the candidate container or the key view nothing is built
  // (logged) and the next call tries again.
  void update(const KeyboardFaceViews& views, const LayoutValueCollection& values);
  bool isBuilt() const { return built_; }

  // Sets the constants of the six stored constraints from the values.
  void applyLayoutValues(const LayoutValueCollection& values);

  const std::shared_ptr<platform::LayoutConstraint>& leftButtonsContainerWidthConstraint() const { return leftWidth_; }
  const std::shared_ptr<platform::LayoutConstraint>& rightButtonsContainerWidthConstraint() const {
    return rightWidth_;
  }
  const std::shared_ptr<platform::LayoutConstraint>& flexibleKeyboardHeightConstraint() const { return keyHeight_; }
  const std::shared_ptr<platform::LayoutConstraint>& candidatesHeightConstraint() const { return candidatesHeight_; }
  const std::shared_ptr<platform::LayoutConstraint>& bottomButtonsHeightConstraint() const { return bottomHeight_; }
  const std::shared_ptr<platform::LayoutConstraint>& topMarginConstraint() const { return topMargin_; }

  // The key view's height constraint sits below the required priority so that it gives way.
  static constexpr platform::LayoutPriority keyViewHeightPriority = 900;

 private:
  void build(const KeyboardFaceViews& views, const LayoutValueCollection& values);

  bool built_ = false;
  std::shared_ptr<platform::LayoutConstraint> leftWidth_, rightWidth_, keyHeight_, candidatesHeight_, bottomHeight_,
      topMargin_;
};

}  // namespace orvala
