/*
 * Builds the themes that packs list and the fallbacks that keep them showable. An installed theme
 * loads its pictures while it is constructed, through a temporary Theme that resolves file names
 * against the pack folder. A catalogue theme stores text alone and leaves both pictures unset
 * until its setters are called. sortInThemeOrder gives the themes of either kind of pack an order
 * that does not depend on the source file.
 */
#include "Orvala/ThemeGallery/ThemePackModel.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "OrvalaKeyboard/Settings/Theme.h"
#include "Platform/foundation/Characters.h"

namespace orvala {
namespace {

std::string plistString(const platform::PlistDictionary& dictionary, std::string_view key) {
  const platform::PlistValue* value = dictionary.find(key);
  return value && value->string() ? *value->string() : std::string();
}

}  // namespace

const platform::Image& emptyImage() {
  // C++ runs this initialiser once even when several threads arrive together, which matters
  // because installed themes are built on a background queue.
  static const platform::Image image = *platform::Image::fromPixels(1, 1, {0, 0, 0, 0});
  return image;
}

std::string jsonText(const platform::JSONValue& value) {
  if (auto text = value.string()) return *text;
  if (auto boolean = value.boolean()) return *boolean ? "true" : "false";
  // Whole numbers are printed from the integer, so long ones keep their digits. A value written
  // 3.0 is not an integer in the JSON and falls through to the stream, which prints 3; fifteen
  // digits there print 0.1 as 0.1.
  if (auto integer = value.integer(); integer && value.json().is_number_integer()) return std::to_string(*integer);
  if (auto number = value.number()) {
    std::ostringstream out;
    out.precision(15);
    out << *number;
    return out.str();
  }
  return "";
}

void sortInThemeOrder(std::vector<std::shared_ptr<SelectableTheme>>& themes) {
  std::sort(themes.begin(), themes.end(), [](const auto& a, const auto& b) {
    return platform::canonicalCompare(a->themeName(), b->themeName()) < 0;
  });
}

InstalledTheme::InstalledTheme() : preview_(platform::Image::named("no-theme-preview")) {
  if (!preview_) preview_ = emptyImage();
}

InstalledTheme::InstalledTheme(std::optional<platform::Image> thumbnail, std::optional<platform::Image> preview,
                               std::string themeName, std::string displayName)
    : thumbnail_(std::move(thumbnail)),
      preview_(std::move(preview)),
      themeName_(std::move(themeName)),
      displayName_(std::move(displayName)) {}

InstalledTheme::InstalledTheme(const std::string& name, const platform::PlistDictionary& dictionary,
                               const std::filesystem::path& baseAssetURL) {
  Theme theme(dictionary);
  // Must come before the imageForKey calls, which look for the pictures in this folder.
  theme.setBaseAssetURL(baseAssetURL);
  displayName_ = theme.stringForKey("fullName").value_or("");
  preview_ = theme.imageForKey("previewImage");
  if (!preview_) preview_ = emptyImage();
  thumbnail_ = theme.imageForKey("thumbnailImage");
  if (!thumbnail_) thumbnail_ = theme.imageForKey("backgroundImage");
  if (!thumbnail_) thumbnail_ = emptyImage();
  themeName_ = name;
}

BuyableTheme::BuyableTheme(const platform::JSONValue& entry)
    : thumbnailPath_(jsonText(entry["thumbnailImage"])),
      previewPath_(jsonText(entry["previewImage"])),
      themeName_(jsonText(entry["name"])),
      displayName_(entry["fullName"].string().value_or("")) {}

BuyableTheme::BuyableTheme(std::string name, const platform::PlistDictionary& dictionary)
    : thumbnailPath_(plistString(dictionary, "thumbnailImage")),
      previewPath_(plistString(dictionary, "previewImage")),
      themeName_(std::move(name)),
      displayName_(plistString(dictionary, "fullName")) {}

}  // namespace orvala
