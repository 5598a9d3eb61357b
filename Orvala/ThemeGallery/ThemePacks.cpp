/*
 * Turns the two descriptions of a pack, a property list on disk and a catalogue entry, into
 * objects with the same interface. Each constructor copies the pack's own members, makes one theme
 * object per theme it finds, and sorts them last, once the list is complete.
 */
#include "Orvala/ThemeGallery/ThemePacks.h"

namespace orvala {
namespace {

std::optional<std::string> textMember(const platform::PlistDictionary& dictionary, std::string_view key) {
  const platform::PlistValue* value = dictionary.find(key);
  if (value && value->string()) return *value->string();
  return std::nullopt;
}

}  // namespace

InstalledThemePack::InstalledThemePack(const platform::PlistDictionary& dictionary, std::filesystem::path locationURL)
    : title_(textMember(dictionary, "title")),
      description_(textMember(dictionary, "description")),
      productID_(textMember(dictionary, "productID").value_or("")),
      contentVersion_(textMember(dictionary, "contentVersion").value_or("1.0.0")),
      locationURL_(std::move(locationURL)) {
  // An integer is taken directly, so large values stay exact; a real loses its fraction, 2.9
  // becoming 2. A tag of another type leaves the default.
  if (const platform::PlistValue* tag = dictionary.find("tag"); tag && tag->isNumber())
    tag_ = tag->isInteger() ? *tag->integer() : static_cast<std::int64_t>(*tag->real());
  // Keys and values are paired by index. Text members such as "title" are skipped because they are
  // not dictionaries.
  for (size_t i = 0; i < dictionary.size(); ++i) {
    if (const platform::PlistDictionary* theme = dictionary.valueAt(i).dictionary())
      themes_.push_back(std::make_shared<InstalledTheme>(dictionary.keys()[i], *theme, *locationURL_));
  }
  sortInThemeOrder(themes_);
}

BuyableThemePack::BuyableThemePack(std::string productID, std::optional<std::string> title,
                                   std::optional<std::string> description, std::optional<std::string> contentVersion,
                                   const platform::JSONValue& entry)
    : productID_(std::move(productID)),
      title_(std::move(title)),
      description_(std::move(description)),
      contentVersion_(std::move(contentVersion)) {
  const platform::JSONValue tag = entry["tag"];
  // A tag given as text, such as "12", is not a number and leaves 1000.
  if (auto number = tag.number()) tag_ = static_cast<std::int64_t>(*number);
  const platform::JSONValue themes = entry["themes"];
  if (themes.isArray()) {
    for (const platform::JSONValue& theme : themes.elements()) themes_.push_back(std::make_shared<BuyableTheme>(theme));
  }
  sortInThemeOrder(themes_);
}

}  // namespace orvala
