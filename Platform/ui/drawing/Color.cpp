/*
 * Builds colours from RGB or from hue, saturation and brightness, the latter converted to RGB at
 * once so that only RGB is stored.
 */
#include "Platform/ui/drawing/Color.h"

#include <cmath>

namespace platform {

Color Color::fromRGBA(Float red, Float green, Float blue, Float alpha) { return Color(RGBA{red, green, blue, alpha}); }

Color Color::fromHSB(Float hue, Float saturation, Float brightness, Float alpha) {
  // The usual hexcone model.
  Float h = std::fmod(hue, 1.0);
  // fmod keeps the sign of its input, so a hue of -0.75 becomes 0.25.
  if (h < 0) h += 1.0;
  h *= 6.0;
  // A tiny negative hue can round up to 1 above, making h 6; the remainder brings it back to
  // sector 0.
  const int sector = static_cast<int>(std::floor(h)) % 6;
  const Float f = h - std::floor(h);
  const Float v = brightness;
  const Float p = v * (1 - saturation);
  const Float q = v * (1 - saturation * f);
  const Float t = v * (1 - saturation * (1 - f));
  // A hue of 0.25 at full saturation and brightness gives h = 1.5, sector 1 and f = 0.5, hence
  // (0.5, 1, 0).
  switch (sector) {
    case 0:
      return fromRGBA(v, t, p, alpha);
    case 1:
      return fromRGBA(q, v, p, alpha);
    case 2:
      return fromRGBA(p, v, t, alpha);
    case 3:
      return fromRGBA(p, q, v, alpha);
    case 4:
      return fromRGBA(t, p, v, alpha);
    default:
      return fromRGBA(v, p, q, alpha);
  }
}

}  // namespace platform
