// The keyboard view controller's layout: the constraint pass, and the three placement steps that
// run after it (shift and delete keys with the candidate row, side panels, bottom row).
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/KeyboardView/BottomRowItems.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardViewController.h"
#include "OrvalaKeyboard/KeyboardView/ShiftDeleteLayout.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Log.h"

namespace orvala {

using platform::ControlStateNormal;
using platform::Rect;
using platform::View;

namespace {

// The frames of the keyboard's keys as the key view places them at its width, in the root view's
// coordinates (the key view is one of its subviews).
std::vector<Rect> keyFramesInRoot(FlexibleKeyboardView& keyView, const KeyboardLayoutModel& keyboard,
                                  const LayoutValueCollection& values) {
  const Rect area = keyView.frame();
  // Before the key view has a width there is nothing to place keys in, and the caller gets an
  // empty list.
  if (area.size.width <= 0) return {};
  // The frames come from a layout map computed for this width and not from the key subviews, so
  // they hold even if those haven't been laid out yet.
  const auto map = keyView.layoutMapForKeyboard(keyboard, values, area.size.width);
  std::vector<Rect> frames;
  for (const auto& [position, item] : keyboard.indexedGlyphs()) {
    const auto placed = map->keyItemAtPosition(position);
    // A glyph without a place in the map is skipped, so the result can be shorter than the glyph
    // list and its indexes don't match glyph positions.
    if (!placed) continue;
    Rect frame = placed->frame;
    // The map's frames start at the key view's own corner. With the key view at (40, 50), a key at
    // (10, 5) becomes (50, 55) in the root view.
    frame.origin.x += area.origin.x;
    frame.origin.y += area.origin.y;
    frames.push_back(frame);
  }
  return frames;
}

}  // namespace

KeyboardFaceViews KeyboardViewController::faceViews() {
  // The values fill the struct by position. Several have compatible types, so a swapped pair could
  // compile and constrain the wrong view; keep the order in step with the struct.
  return {view(),
          candidatesContainerView_,
          leftButtonsContainer(),
          rightButtonsContainer(),
          flexibleKeyboardView_,
          keyboardTouchView_,
          bottomButtonsContainerView(),
          backgroundView(),
          topLayoutGuide(),
          bottomLayoutGuide()};
}

void KeyboardViewController::updateViewConstraints() {
  auto manager = keyboardManager_;
  if (!manager) {
    platform::systemLog("keyboard view: no keyboard manager at the constraint pass; the face is not laid out");
  } else {
    // Noted before the update so that the background's height constraint is added only on the pass
    // that builds the constraints. Adding it on each pass would pile up duplicates on the root
    // view.
    const bool first = !constraints_.isBuilt();
    constraints_.update(faceViews(), manager->keyboardLayoutValues());
    if (first && constraints_.isBuilt()) sizeBackground(manager->keyboardLayoutValues());
  }
  // Called even without a manager, since the base class has its own part in the constraint pass.
  KeyboardViewControllerInterface::updateViewConstraints();
}

// The background is centred on the key view; as tall as the key view and twice the candidate
// row, its top is the keyboard's top and it reaches at least to the bottom row.
void KeyboardViewController::sizeBackground(const LayoutValueCollection& values) {
  auto background = backgroundView();
  if (!background) return;
  // With a key view 200 high, a top padding of 4 and a candidate row of 40, the background is 200
  // + 2 * 44 = 288 high. Being centred, it reaches 44 beyond the key view both above and below.
  // The 44 comes from the values at the first build, while the key view's height is followed as it
  // changes.
  view()->addConstraint(platform::LayoutConstraint::constraintWithItem(
      background, platform::LayoutAttribute::Height, platform::LayoutRelation::Equal, flexibleKeyboardView_,
      platform::LayoutAttribute::Height, 1, 2 * (values.paddingTop + values.candidatesHeight)));
}

// ---- Shift and delete keys ----

void KeyboardViewController::layoutShiftAndDeleteKeys() {
  if (!candidatesViewController_ || !flexibleKeyboardView_) return;
  auto manager = keyboardManagerFor("placing the shift and delete keys");
  if (!manager) return;
  const bool twoD = manager->keyboardMode() == KeyboardMode::Mode2d;
  // The 1-D keys sit on key backgrounds of their own; the 2-D ones beside the key grid need none.
  const auto background = twoD ? std::nullopt : ThemeManager::currentTheme()->imageForKey("keyboardButtonImage");
  deleteButton_->setBackgroundImage(background, ControlStateNormal);
  shiftyTogglerButton_->setBackgroundImage(background, ControlStateNormal);
  // The title or image is set along with the frame, because a change of page or mode reaches this
  // method without any shift state change to redraw the key.
  setShiftyTogglerTitleForCurrentMode(manager->currentShiftState());
  const LayoutValueCollection values = manager->keyboardLayoutValues();
  if (twoD) {
    // The 2-D placement dereferences the keyboard for its identifier and its key frames, so
    // without one the keys stay where they are.
    if (!manager->keyboard()) return;
    layoutShiftAndDeleteKeys2D(values);
  } else {
    layoutShiftAndDeleteKeys1D(values);
  }
  // The keys may just have been added to another superview, which puts them in front of its other
  // subviews, so the stacking order is restored after the placement.
  orderSubviews();
  constraints_.topMarginConstraint()->setConstant(manager->keyboardLayoutValues().paddingTop);
}

void KeyboardViewController::layoutShiftAndDeleteKeys2D(const LayoutValueCollection& values) {
  auto manager = keyboardManager_;
  const auto& root = view();
  // Frames are relative to the superview: in 2-D the two keys belong to the root view, in 1-D to
  // the candidate row. They move together, so the shift key's superview speaks for both; moving
  // one alone elsewhere would break this test.
  if (shiftyTogglerButton_->superview() != root) {
    shiftyTogglerButton_->removeFromSuperview();
    deleteButton_->removeFromSuperview();
    root->addSubview(shiftyTogglerButton_);
    root->addSubview(deleteButton_);
  }
  const bool dvorak = isDvorakLayout(manager->keyboard()->keyboardDef().identifier);
  // The key view's frame and the key frames are both in root coordinates, the same space in which
  // the resulting shift and delete frames are set.
  const auto placement = shiftDeletePlacement2D(values, flexibleKeyboardView_->frame(), dvorak,
                                                keyFramesInRoot(*flexibleKeyboardView_, *manager->keyboard(), values));
  shiftyTogglerButton_->setFrame(placement.shiftFrame);
  deleteButton_->setFrame(placement.deleteFrame);
  deleteButton_->setTouchInsets(placement.deleteTouchInsets);
  shiftyTogglerButton_->setTouchInsets(placement.shiftTouchInsets);

  // Both the layout and the user's setting must allow the one-handed button; the emoji button
  // depends on its setting alone.
  const bool oneHandedWanted = values.showOneHandedButton && OrvalaSharedSettingsManager().oneHandedButton();
  const bool emojiWanted = OrvalaSharedSettingsManager().emojiPredictionEnabled();
  const bool rightHanded = OrvalaExtensionSettingsManager().isRightHanded();
  const auto row = candidateRowPlacement2D(values, candidatesContainerView_->bounds().size, oneHandedWanted,
                                           emojiWanted, rightHanded);
  emojiButton()->setHidden(!emojiWanted);
  oneHandedModeButton()->setHidden(!oneHandedWanted);
  // A button without a place in the row has no frame in the result and keeps its old one.
  if (row.oneHandedButtonFrame) oneHandedModeButton()->setFrame(*row.oneHandedButtonFrame);
  if (row.emojiButtonFrame) emojiButton()->setFrame(*row.emojiButtonFrame);
  candidatesViewController_->view()->setFrame(row.candidateBarFrame);
}

void KeyboardViewController::layoutShiftAndDeleteKeys1D(const LayoutValueCollection& values) {
  // The 1-D row holds only the shift key, the candidates and the delete key, so the two extra
  // buttons are hidden whatever the settings say. The 2-D placement sets both again from the
  // settings.
  oneHandedModeButton()->setHidden(true);
  emojiButton()->setHidden(true);
  if (shiftyTogglerButton_->superview() != candidatesContainerView_) {
    shiftyTogglerButton_->removeFromSuperview();
    deleteButton_->removeFromSuperview();
    candidatesContainerView_->addSubview(shiftyTogglerButton_);
    candidatesContainerView_->addSubview(deleteButton_);
  }
  const auto placement = shiftDeletePlacement1D(values, candidatesContainerView_->frame().size.width);
  shiftyTogglerButton_->setFrame(placement.shiftFrame);
  deleteButton_->setFrame(placement.deleteFrame);
  // Dereferenced without a test, so the 1-D placement must always supply a candidate bar frame.
  candidatesViewController_->view()->setFrame(*placement.candidateBarFrame);
  deleteButton_->setTouchInsets(placement.deleteTouchInsets);
  shiftyTogglerButton_->setTouchInsets(placement.shiftTouchInsets);
}

// ---- Side panels ----

std::shared_ptr<SideButtonContainerView> KeyboardViewController::viewForContainerPosition(
    ContainerPosition position) const {
  switch (position) {
    case ContainerPosition::Right:
      return rightButtonsView_;
    case ContainerPosition::Left:
      return leftButtonsView_;
    default:
      return nullptr;
  }
}

std::shared_ptr<SideButtonContainerView> KeyboardViewController::prepareSideViewOfType(
    SidePanelType type, ContainerPosition position, const std::shared_ptr<View>& containerView) {
  auto current = viewForContainerPosition(position);
  // A panel of the right type is reused with its buttons; only a change of type builds a new one.
  // The caller must store the returned panel in the member for its side, because the next call
  // finds the current panel there.
  if (current && current->containerType() == type) return current;
  if (current) current->removeFromSuperview();
  auto panel = SideButtonContainerView::containerViewOfType(type, position);
  panel->setFrame(containerView->bounds());
  panel->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth | platform::ViewAutoresizingFlexibleHeight);
  containerView->addSubview(panel);
  // The panel gets the controller by weak reference, as the controller already holds the panel.
  // Receiver and control generator are both set before configureSubviews, so they are available
  // when the buttons are made.
  panel->setReceiver(weakSelf());
  panel->setControlGenerator(controlManager_);
  panel->configureSubviews();
  return panel;
}

namespace {

// The panel a side gets for the type its layout values name; None shows none.
SidePanelType panelTypeFor(SidePanelType requested) {
  switch (requested) {
    case SidePanelType::None:
    case SidePanelType::Compact:
    case SidePanelType::OneHanded:
      return requested;
    case SidePanelType::SingleColumn:
    case SidePanelType::CompactDouble:
    case SidePanelType::DoubleColumn:
      // Three requested types end up as the single column. A layout that goes from SingleColumn to
      // DoubleColumn therefore asks for the same type again, and prepareSideViewOfType can keep
      // the panel.
      return SidePanelType::SingleColumn;
  }
  return SidePanelType::None;
}

}  // namespace

void KeyboardViewController::layoutSidePanel(SidePanelType requested, ContainerPosition position) {
  const bool left = position == ContainerPosition::Left;
  const auto& host = left ? leftButtonsContainer() : rightButtonsContainer();
  // A reference to the member, so that the assignments below change the controller's own pointer
  // for that side.
  auto& panel = left ? leftButtonsView_ : rightButtonsView_;
  const SidePanelType type = panelTypeFor(requested);
  if (type == SidePanelType::None) {
    // Hiding the container isn't enough: the panel is also dropped, so that a later request builds
    // a fresh one.
    host->setHidden(true);
    if (panel) panel->removeFromSuperview();
    panel = nullptr;
  } else {
    host->setHidden(false);
    panel = prepareSideViewOfType(type, position, host);
  }
  if (!panel) return;
  if (auto manager = keyboardManagerFor("placing a side panel"))
    panel->layoutWithLayoutValues(manager->keyboardLayoutValues());
}

void KeyboardViewController::layoutSidePanels() {
  auto manager = keyboardManagerFor("placing the side panels");
  if (!manager) return;
  layoutSidePanel(manager->keyboardLayoutValues().sidePanelLeft, ContainerPosition::Left);
  layoutSidePanel(manager->keyboardLayoutValues().sidePanelRight, ContainerPosition::Right);
}

// ---- Bottom row ----

bool KeyboardViewController::showNextKeyboardButton() {
  auto manager = keyboardManager_;
  const std::size_t languages = manager ? manager->enabledLanguageIdentifiers().size() : 0;
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // free function of the same name. Without a manager the language count passed is 0.
  return orvala::showNextKeyboardButton(languages, isOnlyKeyboard(),
                                        OrvalaSharedSettingsManager().emojiPredictionEnabled());
}

void KeyboardViewController::layoutBottomButtons() {
  auto manager = keyboardManagerFor("placing the bottom row");
  if (!manager) return;
  const LayoutValueCollection values = manager->keyboardLayoutValues();
  // The key needs a visible bottom row, a layout that has room for extra buttons, and the rule on
  // languages and keyboards. If the layout rules it out, that last rule isn't evaluated.
  const bool nextKeyboard = values.bottomButtonsVisible && values.showExtraBottomButtons && showNextKeyboardButton();
  bottomButtonsContainerView()->updateItems(bottomRowItems(values, manager->keyboardType(), nextKeyboard),
                                            manager->keyboardLayoutValues());
}

}  // namespace orvala
