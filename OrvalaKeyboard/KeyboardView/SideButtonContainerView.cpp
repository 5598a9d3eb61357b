/*
 * Builds the button panels beside the keys: a factory picks the class for a panel type, the class
 * supplies default items for its position, and each layout pass fetches frames from the strip
 * layout functions and assigns them to the buttons by index. The order of the items therefore
 * decides where each button lands. Only the one-handed panel also sets images and actions on its
 * buttons, after they are rebuilt.
 */
#include "OrvalaKeyboard/KeyboardView/SideButtonContainerView.h"

#include <algorithm>

#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "OrvalaKeyboard/KeyboardView/ButtonStripLayout.h"
#include "Platform/ui/drawing/Image.h"

namespace orvala {

using platform::Color;
using T = KeyboardControlType;

namespace {

// Places the first buttons of the panel at the frames, as many as both have.
void placeButtons(const std::vector<std::shared_ptr<KeyboardButton>>& buttons,
                  const std::vector<platform::Rect>& frames) {
  // Stopping at the shorter list keeps the indexing in range; a button beyond the last frame keeps
  // the frame it had.
  const std::size_t count = std::min(buttons.size(), frames.size());
  for (std::size_t i = 0; i < count; ++i) buttons[i]->setFrame(frames[i]);
}

void tintButtonsForDebugging(const std::vector<std::shared_ptr<KeyboardButton>>& buttons) {
  if (!DEBUG_UI_COLORS) return;
  for (const auto& button : buttons) button->setBackgroundColor(Color::fromRGBA(0, 0, 1, 0.3));
}

std::optional<platform::Image> templateImageNamed(const std::string& name) {
  auto image = platform::Image::named(name);
  if (!image) return std::nullopt;
  // A template image is drawn in the view's tint colour, so the artwork's own colours do not show.
  return image->withRenderingMode(platform::ImageRenderingMode::AlwaysTemplate);
}

}  // namespace

// While a base constructor runs, virtual calls do not reach a subclass's overrides, so the
// defaultItems and configureSubviews of the classes below are not seen from here. That is why each
// subclass constructor makes the same two calls again; a new subclass with its own items needs
// them too.
SideButtonContainerView::SideButtonContainerView(ContainerPosition position) : ButtonContainer(position) {
  resetItemsToDefaults();
  configureSubviews();
}

std::shared_ptr<SideButtonContainerView> SideButtonContainerView::containerViewOfType(SidePanelType type,
                                                                                      ContainerPosition position) {
  switch (type) {
    case SidePanelType::Compact:
      return std::make_shared<SideButtonContainerView1DCompact>(position);
    case SidePanelType::CompactDouble:
      return std::make_shared<SideButtonContainerView1D>(position);
    case SidePanelType::SingleColumn:
      return std::make_shared<SideButtonContainerView2D>(position);
    case SidePanelType::OneHanded:
      return std::make_shared<SideButtonContainerViewOneHanded>(position);
    // These types have no class of their own and leave the switch for the plain panel, so the
    // caller gets an object for every type.
    case SidePanelType::None:
    case SidePanelType::DoubleColumn:
      break;
  }
  return std::make_shared<SideButtonContainerView>(position);
}

// ---- The 2-D column ----

SideButtonContainerView2D::SideButtonContainerView2D(ContainerPosition position) : SideButtonContainerView(position) {
  resetItemsToDefaults();
  configureSubviews();
}

std::vector<KeyboardControlType> SideButtonContainerView2D::defaultItems() const {
  switch (position()) {
    case ContainerPosition::Left:
      // Listed in frame order: the first item gets the first frame that sidePanel2DFrames returns.
      return {T::TextInput("@"), T::TextInput("/"), T::TextInput("*"), T::TextInput("!"), T::NextKeyboard()};
    case ContainerPosition::Right:
      return {T::TextInput("#"), T::TextInput("\""), T::TextInput("'"), T::TextInput("?"), T::TextInput(".")};
    default:
      return {};
  }
}

void SideButtonContainerView2D::layoutSubviews() {
  if (!layoutValues()) return;
  // Unlike the other panels, the column passes its button count to the frame function.
  placeButtons(buttons(), sidePanel2DFrames(position(), bounds().size, *layoutValues(), buttons().size()));
  tintButtonsForDebugging(buttons());
}

// ---- The 1-D panels ----

SideButtonContainerView1D::SideButtonContainerView1D(ContainerPosition position) : SideButtonContainerView(position) {
  resetItemsToDefaults();
  configureSubviews();
}

// This class does not override defaultItems, so any buttons it places come from items set
// elsewhere.
void SideButtonContainerView1D::layoutSubviews() {
  if (!layoutValues()) return;
  placeButtons(buttons(), sidePanel1DFrames(position(), *layoutValues()));
  tintButtonsForDebugging(buttons());
}

SideButtonContainerView1DCompact::SideButtonContainerView1DCompact(ContainerPosition position)
    : SideButtonContainerView(position) {
  resetItemsToDefaults();
  configureSubviews();
}

std::vector<KeyboardControlType> SideButtonContainerView1DCompact::defaultItems() const {
  switch (position()) {
    case ContainerPosition::Left:
      return {T::ModeToggleNoDrag(), T::NextKeyboard(), T::SplitSpacebar()};
    case ContainerPosition::Right:
      return {T::Emoji(), T::ReturnKey(), T::SplitSpacebar()};
    // Only the two side positions have items; any other leaves the panel without defaults.
    default:
      return {};
  }
}

void SideButtonContainerView1DCompact::layoutSubviews() {
  if (!layoutValues()) return;
  placeButtons(buttons(), sidePanel1DCompactFrames(position(), *layoutValues()));
  tintButtonsForDebugging(buttons());
}

// ---- The one-handed panel ----

SideButtonContainerViewOneHanded::SideButtonContainerViewOneHanded(ContainerPosition position)
    : SideButtonContainerView(position) {
  resetItemsToDefaults();
  configureSubviews();
}

std::vector<KeyboardControlType> SideButtonContainerViewOneHanded::defaultItems() const {
  // Two placeholders, so that there are two buttons to set up; configureSubviews gives them their
  // meaning by index.
  return {T::None(), T::None()};
}

void SideButtonContainerViewOneHanded::configureSubviews() {
  // The base call comes first because it rebuilds the buttons; images and actions set before it
  // would go to the old ones.
  SideButtonContainerView::configureSubviews();
  // During construction there is no generator and so no buttons, and this check keeps the indexing
  // below in range.
  if (buttons().size() < 2) return;
  const auto& toggle = buttons()[0];
  // The image is chosen from the position at configuration time; layout passes do not change it.
  toggle->setImage(templateImageNamed(position() == ContainerPosition::Right ? "onehanded-right" : "onehanded-left"),
                   platform::ControlStateNormal);
  toggle->setTouchUpAction(KeyboardAction::OneHandedSideToggle());
  const auto& leave = buttons()[1];
  leave->setTouchUpAction(KeyboardAction::OneHandedMode());
  leave->setImage(templateImageNamed("twohanded-x"), platform::ControlStateNormal);
}

void SideButtonContainerViewOneHanded::layoutSubviews() {
  if (!layoutValues()) return;
  placeButtons(buttons(), sidePanelOneHandedFrames(position(), bounds().size, *layoutValues()));
  if (DEBUG_UI_COLORS) {
    if (!buttons().empty()) buttons()[0]->setBackgroundColor(Color::fromRGBA(0, 1, 0, 0.3));
    if (buttons().size() > 1) buttons()[1]->setBackgroundColor(Color::fromRGBA(0, 0, 1, 0.3));
    setBackgroundColor(Color::fromRGBA(1, 0, 0, 0.5));
  }
}

}  // namespace orvala
