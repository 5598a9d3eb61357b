#pragma once
// The two kinds of theme pack. An InstalledThemePack is read from a pack folder's description
// file "ThemePack.plist" (the format the keyboard's ThemeManager reads: pack members "title",
// "description", "productID", "contentVersion", "tag", and every dictionary-valued member one
// theme, keyed by its name); its pictures are loaded from the folder when it is made. A
// BuyableThemePack is built from the theme catalogue's entry of a pack that is not installed,
// with the details (title, description, content version) that the pack provider supplies.
// Neither constructor fails: missing or ill-typed members take their defaults.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Orvala/ThemeGallery/ThemePackModel.h"

namespace orvala {

class InstalledThemePack final : public ThemePack {
 public:
  // Reads the pictures of every theme from `locationURL` (so never on the main thread).
  InstalledThemePack(const platform::PlistDictionary& dictionary, std::filesystem::path locationURL);

  std::optional<std::string> title() const override { return title_; }
  std::optional<std::string> description() const override { return description_; }
  std::string productID() const override { return productID_; }
  std::optional<std::string> contentVersion() const override { return contentVersion_; }
  const std::vector<std::shared_ptr<SelectableTheme>>& selectableThemes() const override { return themes_; }
  std::optional<std::filesystem::path> locationURL() const override { return locationURL_; }
  ThemePackState state() const override { return state_; }
  void setState(ThemePackState state) override { state_ = state; }
  std::int64_t tag() const override { return tag_; }
  void setTag(std::int64_t tag) override { tag_ = tag; }

 private:
  std::optional<std::string> title_;
  std::optional<std::string> description_;
  std::string productID_;
  std::optional<std::string> contentVersion_;
  std::vector<std::shared_ptr<SelectableTheme>> themes_;
  std::optional<std::filesystem::path> locationURL_;
  std::int64_t tag_ = kDefaultThemePackTag;
  ThemePackState state_ = ThemePackState::Installed();
};

class BuyableThemePack final : public ThemePack {
 public:
  // `entry`: the catalogue's member under `productID` ("tag" number, "themes" array). Reads no
  // files.
  BuyableThemePack(std::string productID, std::optional<std::string> title, std::optional<std::string> description,
                   std::optional<std::string> contentVersion, const platform::JSONValue& entry);

  std::optional<std::string> title() const override { return title_; }
  std::optional<std::string> description() const override { return description_; }
  std::string productID() const override { return productID_; }
  std::optional<std::string> contentVersion() const override { return contentVersion_; }
  const std::vector<std::shared_ptr<SelectableTheme>>& selectableThemes() const override { return themes_; }
  std::optional<std::filesystem::path> locationURL() const override { return std::nullopt; }
  ThemePackState state() const override { return state_; }
  void setState(ThemePackState state) override { state_ = state; }
  std::int64_t tag() const override { return tag_; }
  void setTag(std::int64_t tag) override { tag_ = tag; }
  void updateState(ThemePackState state) { state_ = state; }

 private:
  std::string productID_;
  std::optional<std::string> title_;
  std::optional<std::string> description_;
  std::optional<std::string> contentVersion_;
  std::vector<std::shared_ptr<SelectableTheme>> themes_;
  ThemePackState state_ = ThemePackState::Available();
  std::int64_t tag_ = kDefaultThemePackTag;
};

}  // namespace orvala
