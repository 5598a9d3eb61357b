/*
 * Builds what a preview test needs without a theme store. solidPicture makes the pixels that
 * MemoryThemePack::installed uses for each theme's two pictures, and the remaining functions fill
 * the test bundle and send touches to a window.
 */
#include "Orvala/ThemeGallery/support/PreviewTestSupport.h"

#include <cmath>

#include <filesystem>

#include "Orvala/LanguagePacks/support/StoreTestSupport.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"

namespace orvala::testing {

// Sizes are rounded up to whole pixels, so 40 by 30 gives 1200 pixels and 4800 bytes. A colour
// without RGBA components falls back to a default RGBA.
platform::Image solidPicture(platform::Size size, platform::Color colour) {
  const auto w = static_cast<std::uint32_t>(std::ceil(size.width));
  const auto h = static_cast<std::uint32_t>(std::ceil(size.height));
  const platform::RGBA c = colour.getRGBA().value_or(platform::RGBA{});
  std::vector<std::uint8_t> rgba;
  rgba.reserve(size_t(w) * h * 4);
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    // Components must lie between 0 and 1. The cast drops the fraction, so 0.5 becomes 127.
    rgba.push_back(static_cast<std::uint8_t>(c.red * 255));
    rgba.push_back(static_cast<std::uint8_t>(c.green * 255));
    rgba.push_back(static_cast<std::uint8_t>(c.blue * 255));
    rgba.push_back(static_cast<std::uint8_t>(c.alpha * 255));
  }
  return *platform::Image::fromPixels(w, h, std::move(rgba));
}

std::shared_ptr<MemoryThemePack> MemoryThemePack::installed(const std::string& productID,
                                                            const std::vector<std::string>& names) {
  std::vector<std::shared_ptr<SelectableTheme>> themes;
  for (size_t i = 0; i < names.size(); ++i) {
    // Hues are spread as i / n: three names get 0, 1/3 and 2/3. Hue 1 is never reached, as it
    // would be the same red as 0.
    const platform::Color colour = platform::Color::fromHSB(static_cast<double>(i) / names.size(), 0.6, 0.8);
    themes.push_back(std::make_shared<InstalledTheme>(solidPicture({40, 30}, colour), solidPicture({300, 200}, colour),
                                                      names[i], names[i] + " Theme"));
  }
  return std::make_shared<MemoryThemePack>(productID, std::move(themes), ThemePackState::Installed());
}

void copyPreviewPicturesIntoBundle() {
  namespace fs = std::filesystem;
  const fs::path pictures = fs::path(ORVALA_SOURCE_DIR) / "Resources" / "App";
  for (const char* name : {"store-checkmark@2x.png", "no-theme-preview@2x.png"})
    fs::copy_file(pictures / name, bundleDirectory() / name, fs::copy_options::overwrite_existing);
}

void tapAt(platform::Window& window, platform::Point point) {
  // Both touches are stamped from one reading, so they are exactly 50 ms apart although the clock
  // itself is not moved.
  const double now = platform::systemUptime();
  window.sendTouch(now, 1, platform::TouchPhase::Began, point);
  window.sendTouch(now + 0.05, 1, platform::TouchPhase::Ended, point);
  platform::RunLoop::main().drain();
}

}  // namespace orvala::testing
