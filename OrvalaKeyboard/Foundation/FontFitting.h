#pragma once
// The largest font size at which a given number of letters fits a width, for menu titles and
// the app's screens.

#include <cstdint>
#include <string>

#include "Platform/ui/layout/Geometry.h"

namespace orvala {

// The largest size, at most startSize and counting down by 1 point, at which one line of `count`
// letters "W" in the named font is no wider than `size`; never below 11 (11 at once when
// startSize is not above 11). The height of `size` never decides. A font name that is not
// installed is measured with the system font (and logged), so a theme naming a missing font
// still gets a usable size.
platform::Float fontSizeForTextWithSize(platform::Size size, std::int64_t count, const std::string& fontName,
                                        platform::Float startSize);

}  // namespace orvala
