#pragma once
// The device's screen: its size in points for the device model (Device.h) and the current
// interface orientation, and its scale (pixels per point).
//
// Sizes by hardware model identifier: 3.5-inch phones 320 x 480, 4-inch phones and pod players
// 320 x 568, 4.7-inch phones 375 x 667, 5.5-inch phones 414 x 736 (scale 3), tablets 768 x 1024.
// An identifier not in the table (a computer's machine name, as a simulator reports it) gets the
// idiom's default: a 4.7-inch phone, or a tablet.
//
// Main thread only. The orientation starts as portrait; bounds() is portrait-shaped in the
// portrait orientations and landscape-shaped (width and height swapped) in the landscape ones.
#include "Platform/ui/app/InterfaceOrientation.h"
#include "Platform/ui/layout/Geometry.h"

namespace platform {

class Screen {
 public:
  static Screen& mainScreen();

  // Origin (0, 0); the size for the current device in the current orientation.
  Rect bounds() const;
  // The portrait size for the current device, whatever the orientation.
  Size portraitSize() const;
  Float scale() const;

  InterfaceOrientation orientation() const { return orientation_; }
  // Unknown is not an orientation the interface can take and is ignored.
  void setOrientation(InterfaceOrientation orientation);

 private:
  Screen() = default;
  InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
};

}  // namespace platform
