#pragma once
// The device classes whose keyboards have sizes of their own, and the panels of control buttons
// beside the keys.

#include <string>

#include "Platform/ui/layout/Geometry.h"

namespace orvala {

enum class KeyboardDisplayDevice { iPhone5, iPhone6, iPhone6Plus, iPad };

// The class of a view of this width in points, from the portrait and landscape screen widths of
// each class, compared exactly (375.5 is no class's width): 375 or 667 iPhone6, 414 or 736
// iPhone6Plus, 1024 or 768 iPad, any other width iPhone5.
KeyboardDisplayDevice keyboardDisplayDeviceForViewWidth(platform::Float viewWidth);

// "iPhone 4/5", "iPhone6", "iPhone6+" or "iPad". The first has a space inside, so a text that
// contains one is not split at spaces.
std::string description(KeyboardDisplayDevice device);

// The panel of control buttons on one side of the keys. The layout values produce only None,
// Compact, SingleColumn and OneHanded.
enum class SidePanelType { None, Compact, CompactDouble, SingleColumn, OneHanded, DoubleColumn };

// 0, 3, 4, 5, 2 and 0 in the order of the cases.
int numberOfButtons(SidePanelType type);

}  // namespace orvala
