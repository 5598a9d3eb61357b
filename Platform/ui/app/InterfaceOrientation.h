/*
 * Numbers the interface orientations and turns each into one bit of a mask, so that support for an
 * orientation can be tested with a single AND. The enumerator values serve as shift counts, which
 * ties every mask to them: renumbering an orientation changes its bit.
 */
#pragma once
// Orientations of the user interface and the masks in which a view controller lists the ones it
// supports (one bit per orientation: the portrait mask is 2).
#include <cstdint>

namespace platform {

enum class InterfaceOrientation : std::uint8_t {
  // Shifts to bit 0, value 1, which none of the named masks contains.
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeRight = 3,
  LandscapeLeft = 4,
};

using InterfaceOrientationMask = std::uint32_t;

constexpr InterfaceOrientationMask interfaceOrientationMask(InterfaceOrientation orientation) {
  // Values must stay below 32, the width of the mask. LandscapeLeft is 4, so its mask is 1 << 4 =
  // 16.
  return InterfaceOrientationMask{1} << static_cast<unsigned>(orientation);
}

inline constexpr InterfaceOrientationMask InterfaceOrientationMaskPortrait =
    interfaceOrientationMask(InterfaceOrientation::Portrait);
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskPortraitUpsideDown =
    interfaceOrientationMask(InterfaceOrientation::PortraitUpsideDown);
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskLandscapeLeft =
    interfaceOrientationMask(InterfaceOrientation::LandscapeLeft);
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskLandscapeRight =
    interfaceOrientationMask(InterfaceOrientation::LandscapeRight);
// 16 for left and 8 for right make 24.
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskLandscape =
    InterfaceOrientationMaskLandscapeLeft | InterfaceOrientationMaskLandscapeRight;
// 2 + 4 + 24 = 30; bit 0 stays clear, so Unknown is not covered.
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskAll =
    InterfaceOrientationMaskPortrait | InterfaceOrientationMaskPortraitUpsideDown | InterfaceOrientationMaskLandscape;
// 2 + 24 = 26, which is All without the 4 of upside-down portrait.
inline constexpr InterfaceOrientationMask InterfaceOrientationMaskAllButUpsideDown =
    InterfaceOrientationMaskPortrait | InterfaceOrientationMaskLandscape;

// Portrait and upside-down portrait.
constexpr bool interfaceOrientationIsPortrait(InterfaceOrientation o) {
  // Unknown is neither portrait nor landscape, so a false result here does not imply landscape.
  return o == InterfaceOrientation::Portrait || o == InterfaceOrientation::PortraitUpsideDown;
}
// The two landscape orientations.
constexpr bool interfaceOrientationIsLandscape(InterfaceOrientation o) {
  return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}

}  // namespace platform
