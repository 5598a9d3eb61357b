/*
 * Plays the keyboard controller for the view from a few settable values. Whatever changes the
 * language, width, mode, side or page goes through one rebuild, which keeps the keyboard model and
 * the layout values in step. The setters do not tell the view; it learns of a change when
 * keyboardNeedsRefresh calls it.
 */
#include "OrvalaKeyboard/KeyboardView/support/StandInKeyboardManager.h"

#include "OrvalaKeyboard/KeyboardView/KeyboardViewController.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"

namespace orvala::testing {

namespace {

// Landscape needs an exact match with a landscape screen width: 667 gives Landscape, while 375, or
// an unlisted width such as 600, gives Portrait.
SimpleInterfaceOrientation orientationForWidth(platform::Float width) {
  for (auto device : {KeyboardDisplayDevice::iPhone5, KeyboardDisplayDevice::iPhone6,
                      KeyboardDisplayDevice::iPhone6Plus, KeyboardDisplayDevice::iPad}) {
    if (screenWidth(device, SimpleInterfaceOrientation::Landscape) == width)
      return SimpleInterfaceOrientation::Landscape;
  }
  return SimpleInterfaceOrientation::Portrait;
}

}  // namespace

platform::Float screenWidth(KeyboardDisplayDevice device, SimpleInterfaceOrientation orientation) {
  const bool portrait = orientation == SimpleInterfaceOrientation::Portrait;
  switch (device) {
    case KeyboardDisplayDevice::iPhone5:
      return portrait ? 320 : 568;
    case KeyboardDisplayDevice::iPhone6:
      return portrait ? 375 : 667;
    case KeyboardDisplayDevice::iPhone6Plus:
      return portrait ? 414 : 736;
    case KeyboardDisplayDevice::iPad:
      return portrait ? 768 : 1024;
  }
  return 320;
}

// The controller may outlive this object, so it is told to let go of it; if the view has already
// gone, the weak pointer is empty and nothing happens.
StandInKeyboardManager::~StandInKeyboardManager() {
  if (auto view = view_.lock()) view->detachKeyboard();
}

// The host is held by reference and must outlive this object. The layout values start with a fixed
// device only so that they can be constructed; the rebuild in the body replaces them with those
// for the window's width.
StandInKeyboardManager::StandInKeyboardManager(KeyboardHostTree& host, KeyboardMode mode,
                                               ContainerPosition oneHandedSide)
    : host_(host),
      language_(KeyboardDataLoader().loadLanguageModel("en", std::string("qwerty"))),
      mode_(mode),
      side_(oneHandedSide),
      width_(host.window->bounds().size.width),
      values_(KeyboardDisplayDevice::iPhone5, SimpleInterfaceOrientation::Portrait, mode) {
  rebuildValues();
}

void StandInKeyboardManager::rebuildValues() {
  // Looks the keyboard up afresh, so a keyboard removed by clearKeyboard comes back with the next
  // setter or refresh that rebuilds.
  keyboard_ = language_->keyboard(mode_, characterSet_);
  values_ = LayoutValueCollection(keyboardDisplayDeviceForViewWidth(width_), orientationForWidth(width_), mode_, side_);
}

// Answers with the letters page of the other mode, whatever page is shown now, and changes nothing
// here.
std::shared_ptr<KeyboardLayoutModel> StandInKeyboardManager::keyboardForNextModeChange() {
  return language_->keyboard(mode_ == KeyboardMode::Mode1d ? KeyboardMode::Mode2d : KeyboardMode::Mode1d,
                             KeyboardDisplayCharacterSet::Letters);
}

// The point is looked up for the current mode, so the same character can have another place after
// a mode change. A character without a key gives no point.
std::optional<platform::Point> StandInKeyboardManager::pointFromGlyph(const std::string& character) const {
  const auto& points = language_->normalizedLayoutForMode(mode_);
  const auto found = points.find(character);
  if (found == points.end()) return std::nullopt;
  return platform::Point{found->second.x, found->second.y};
}

void StandInKeyboardManager::setLanguage(const std::string& code, const std::string& layout) {
  language_ = KeyboardDataLoader().loadLanguageModel(code, layout);
  rebuildValues();
}

void StandInKeyboardManager::setWidth(platform::Float width) {
  width_ = width;
  rebuildValues();
}

void StandInKeyboardManager::setMode(KeyboardMode mode) {
  mode_ = mode;
  rebuildValues();
}

void StandInKeyboardManager::setOneHandedSide(ContainerPosition side) {
  side_ = side;
  rebuildValues();
}

void StandInKeyboardManager::keyboardNeedsRefresh() {
  // Recorded before the view is called, so that anything the view calls in turn appears after it
  // in `calls`. The rebuild also comes first, since the view reads the keyboard and values while
  // updating.
  calls.push_back("keyboardNeedsRefresh");
  rebuildValues();
  if (auto view = view_.lock()) view->updateKeyboard(false);
}

void StandInKeyboardManager::setOneHandedMode(bool on) {
  calls.push_back(on ? "oneHandedMode on" : "oneHandedMode off");
  // Turning the mode on picks the right side even if the left was in use before. Because the
  // refresh follows, one call leaves two entries, "oneHandedMode on" and then
  // "keyboardNeedsRefresh".
  side_ = on ? ContainerPosition::Right : ContainerPosition::None;
  keyboardNeedsRefresh();
}

// The duration is ignored: the new height is in the input view's frame as soon as this returns.
void StandInKeyboardManager::resizeHeight(platform::Float height, std::optional<double>) {
  host_.setInputViewHeight(height);
}

}  // namespace orvala::testing
