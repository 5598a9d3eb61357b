/*
 * Maps a view width to a device class, and gives device classes their names and side panels their
 * button counts, all from fixed tables without state.
 */
#include "OrvalaKeyboard/Geometry/KeyboardDisplayDevice.h"

namespace orvala {

KeyboardDisplayDevice keyboardDisplayDeviceForViewWidth(platform::Float viewWidth) {
  if (viewWidth == 375 || viewWidth == 667) return KeyboardDisplayDevice::iPhone6;
  if (viewWidth == 414 || viewWidth == 736) return KeyboardDisplayDevice::iPhone6Plus;
  if (viewWidth == 1024 || viewWidth == 768) return KeyboardDisplayDevice::iPad;
  // Widths that match no pair land here, for instance 320 or 0.
  return KeyboardDisplayDevice::iPhone5;
}

std::string description(KeyboardDisplayDevice device) {
  switch (device) {
    case KeyboardDisplayDevice::iPhone5:
      return "iPhone 4/5";
    case KeyboardDisplayDevice::iPhone6:
      return "iPhone6";
    case KeyboardDisplayDevice::iPhone6Plus:
      return "iPhone6+";
    case KeyboardDisplayDevice::iPad:
      return "iPad";
  }
  // Reached only by a value outside the enumerators; it gives the same name as the fallback class
  // for unmatched widths.
  return "iPhone 4/5";
}

int numberOfButtons(SidePanelType type) {
  switch (type) {
    case SidePanelType::None:
      return 0;
    case SidePanelType::Compact:
      return 3;
    case SidePanelType::CompactDouble:
      return 4;
    case SidePanelType::SingleColumn:
      return 5;
    case SidePanelType::OneHanded:
      return 2;
    case SidePanelType::DoubleColumn:
      return 0;
  }
  // A value outside the enumerators counts as a panel without buttons.
  return 0;
}

}  // namespace orvala
