#pragma once
// Stand-ins for the preview tests: a theme pack made in memory (themes with pictures drawn in
// one colour each) in whatever state the test needs, and touches on a window at the clock's
// current time.

#include <memory>
#include <string>
#include <vector>

#include "Orvala/ThemeGallery/ThemePackModel.h"
#include "Platform/ui/views/Window.h"

namespace orvala::testing {

// A picture of one colour.
platform::Image solidPicture(platform::Size size, platform::Color colour);

class MemoryThemePack final : public ThemePack {
 public:
  MemoryThemePack(std::string productID, std::vector<std::shared_ptr<SelectableTheme>> themes, ThemePackState state)
      : productID_(std::move(productID)), themes_(std::move(themes)), state_(state) {}
  // Installed themes named `names`, shown as "<name> Theme", each with its own colour.
  static std::shared_ptr<MemoryThemePack> installed(const std::string& productID,
                                                    const std::vector<std::string>& names);

  std::optional<std::string> title() const override { return productID_; }
  std::optional<std::string> description() const override { return std::nullopt; }
  std::string productID() const override { return productID_; }
  std::optional<std::string> contentVersion() const override { return std::nullopt; }
  const std::vector<std::shared_ptr<SelectableTheme>>& selectableThemes() const override { return themes_; }
  std::optional<std::filesystem::path> locationURL() const override { return std::nullopt; }
  ThemePackState state() const override { return state_; }
  void setState(ThemePackState state) override { state_ = state; }
  std::int64_t tag() const override { return kDefaultThemePackTag; }
  void setTag(std::int64_t) override {}

 private:
  std::string productID_;
  std::vector<std::shared_ptr<SelectableTheme>> themes_;
  ThemePackState state_;
};

// Puts the app's pictures the previews use ("store-checkmark", "no-theme-preview") into the
// tests' main bundle.
void copyPreviewPicturesIntoBundle();

// A tap (down and up 50 ms later) at the clock's current time.
void tapAt(platform::Window& window, platform::Point point);

}  // namespace orvala::testing
