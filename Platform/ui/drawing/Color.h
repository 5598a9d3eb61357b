#pragma once
// A colour in the device's RGB space with alpha, each component in 0...1.

#include <optional>

#include "Platform/ui/layout/Geometry.h"

namespace platform {

struct RGBA {
  Float red = 0;
  Float green = 0;
  Float blue = 0;
  Float alpha = 0;
  friend bool operator==(const RGBA&, const RGBA&) = default;
};

class Color {
 public:
  // Transparent black.
  Color() = default;

  static Color fromRGBA(Float red, Float green, Float blue, Float alpha = 1.0);
  // Hue, saturation and brightness in 0...1 (a hue of 1 is the same as 0).
  static Color fromHSB(Float hue, Float saturation, Float brightness, Float alpha = 1.0);

  static Color green() { return fromRGBA(0, 1, 0, 1); }
  static Color clear() { return fromRGBA(0, 0, 0, 0); }

  // The components in the RGB space, or nothing when the colour has no RGB form.
  std::optional<RGBA> getRGBA() const { return rgba_; }

  friend bool operator==(const Color&, const Color&) = default;

 private:
  explicit Color(RGBA rgba) : rgba_(rgba) {}
  RGBA rgba_{};
};

}  // namespace platform
