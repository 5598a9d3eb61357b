/*
 * Maps the hardware model identifier to a screen size and scale. parseModel() splits the
 * identifier, currentMetrics() picks a table row by family, with phoneMetrics() deciding for
 * phones, and the idiom decides whatever they leave open. Nothing is cached: size and scale are
 * looked up again on each call, so the orientation is the one thing a Screen stores. bounds()
 * combines that orientation with the portrait size.
 */
#include "Platform/ui/app/Screen.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/ui/app/Device.h"

namespace platform {

namespace {

struct ScreenMetrics {
  Size size;
  Float scale;
};

constexpr ScreenMetrics kPhone35Inch{{320, 480}, 2};
constexpr ScreenMetrics kPhone4Inch{{320, 568}, 2};
constexpr ScreenMetrics kPhone47Inch{{375, 667}, 2};
constexpr ScreenMetrics kPhone55Inch{{414, 736}, 3};
constexpr ScreenMetrics kTablet{{768, 1024}, 2};

struct ModelNumber {
  std::string_view family;
  int major;
  int minor;
};

// "iPhone7,2" -> {"iPhone", 7, 2}; nothing for identifiers of another shape.
std::optional<ModelNumber> parseModel(std::string_view id) {
  // For "iPhone7,2" the first digit is at 6 and the comma at 7, so the family is the six
  // characters before. "x86_64" has no comma and yields nothing.
  const auto digits = id.find_first_of("0123456789");
  const auto comma = id.find(',');
  if (digits == std::string_view::npos || digits == 0 || comma == std::string_view::npos || comma < digits) {
    return std::nullopt;
  }
  ModelNumber model{id.substr(0, digits), 0, 0};
  const char* end = id.data() + comma;
  // Parsing must stop exactly at the comma; a stray character between, as in "iPhone7a,2", rejects
  // the identifier.
  if (std::from_chars(id.data() + digits, end, model.major).ptr != end) return std::nullopt;
  const char* minorEnd = id.data() + id.size();
  if (std::from_chars(end + 1, minorEnd, model.minor).ptr != minorEnd) return std::nullopt;
  return model;
}

std::optional<ScreenMetrics> phoneMetrics(int major, int minor) {
  if (major <= 2) return ScreenMetrics{kPhone35Inch.size, 1};
  if (major <= 4) return kPhone35Inch;
  if (major <= 6) return kPhone4Inch;
  // From major 7 on, the size varies within one major number, so both parts form the key: 8 and 4
  // give 84, a 4-inch phone.
  switch (major * 10 + minor) {
    case 71:
    case 82:
    case 92:
    case 94:
      return kPhone55Inch;
    case 72:
    case 81:
    case 91:
    case 93:
      return kPhone47Inch;
    case 84:
      return kPhone4Inch;
    default:
      return std::nullopt;
  }
}

ScreenMetrics currentMetrics() {
  const auto identifier = Device::hardwareModelIdentifier();
  if (const auto model = identifier ? parseModel(*identifier) : std::nullopt) {
    if (model->family == "iPhone") {
      if (auto metrics = phoneMetrics(model->major, model->minor)) return *metrics;
    } else if (model->family == "iPod") {
      return model->major <= 4 ? kPhone35Inch : kPhone4Inch;
    } else if (model->family == "iPad") {
      return model->major <= 2 ? ScreenMetrics{kTablet.size, 1} : kTablet;
    }
  }
  // Reached when nothing parsed, the family is another one, or phoneMetrics() has no entry, as for
  // "iPhone12,1".
  return Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad ? kTablet : kPhone47Inch;
}

}  // namespace

Screen& Screen::mainScreen() {
  // Allocated once and never deleted, so the reference stays usable even while other statics are
  // destroyed at exit.
  static auto* screen = new Screen();
  return *screen;
}

Size Screen::portraitSize() const { return currentMetrics().size; }

Float Screen::scale() const { return currentMetrics().scale; }

Rect Screen::bounds() const {
  const Size portrait = portraitSize();
  // A 375 x 667 phone reports 667 x 375 here.
  if (interfaceOrientationIsLandscape(orientation_)) return Rect(0, 0, portrait.height, portrait.width);
  return Rect(0, 0, portrait.width, portrait.height);
}

void Screen::setOrientation(InterfaceOrientation orientation) {
  if (orientation == InterfaceOrientation::Unknown) return;
  orientation_ = orientation;
}

}  // namespace platform
