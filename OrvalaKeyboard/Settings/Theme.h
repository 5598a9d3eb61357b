#pragma once
// One theme: a flat table of named appearance values (colours, images, fonts, insets, points,
// sizes, durations, animation curves, text case) with an optional parent theme. A key the theme
// lacks is looked up in its parent, and so on up the chain; a key found nowhere gives the
// accessor's fallback (no value, 0, false, green, the system font, ...), never an error.
//
// Value forms (under a key k):
//   colour     text "RRGGBB", optionally "#" before and ":alpha" after ("#1A2B3C:0.5"); a number
//              is read as its decimal text (255 is the hexadecimal 0x255);
//   image      a file name (text or a number's text);
//   font       a font name; fontForKey(k) takes the size from k + "Size";
//   composites k + "Left"/"Top"/"Right"/"Bottom", k + "X"/"Y", k + "Width"/"Height";
//   animation  k + "Duration", k + "Delay" (seconds), k + "Curve" ("easeinout", "easein",
//              "easeout", "linear", any letter case);
//   text case  "uppercase" or "lowercase", any letter case;
//   tint       "preferredContentTint": "dark" or "light", exactly so, in the theme's own table.
// Keys are flat camel-case names; colour keys end in "Colour" (ThemeKeys.h lists those read).
//
// A theme's table never changes after construction, so colours and fonts are made once per key
// (and size) and kept. A theme holds its parent strongly; parents never point to children.
// Themes are read on the main thread; the caches are locked all the same.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "Platform/foundation/Error.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/drawing/Image.h"
#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/text/Font.h"
#include "Platform/ui/views/ViewAnimation.h"

namespace orvala {

struct AnimationSpecifier {
  double delay = 0;     // seconds
  double duration = 0;  // seconds
  platform::ViewAnimationOptions curve = platform::ViewAnimationOptionCurveEaseInOut;
  friend bool operator==(const AnimationSpecifier&, const AnimationSpecifier&) = default;
};

enum class TextCaseTransform { None, Upper, Lower };

enum class PreferredContentTint { Light, Dark };

// "light" or "dark".
std::string rawValue(PreferredContentTint tint);
// The tint whose raw value is exactly `raw`, or nothing.
std::optional<PreferredContentTint> preferredContentTintFromRawValue(std::string_view raw);

// True when there is no text or it has no characters.
bool stringIsEmpty(const std::optional<std::string_view>& text);

class Theme {
 public:
  // A root theme named "Default", without asset folder.
  explicit Theme(platform::PlistDictionary dictionary);
  Theme(platform::PlistDictionary dictionary, std::string name, std::shared_ptr<const Theme> parentTheme,
        std::optional<std::filesystem::path> baseAssetURL);
  // From a map of keys to values, taken in key order.
  static std::shared_ptr<Theme> fromNativeDictionary(const std::map<std::string, platform::PlistValue>& dictionary);

  Theme(const Theme&) = delete;
  Theme& operator=(const Theme&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // The folder of the theme's own image files (a theme pack's folder); none for built-in themes.
  const std::optional<std::filesystem::path>& baseAssetURL() const { return baseAssetURL_; }
  void setBaseAssetURL(std::optional<std::filesystem::path> folder) { baseAssetURL_ = std::move(folder); }
  const std::shared_ptr<const Theme>& parentTheme() const { return parentTheme_; }
  // A theme must not become its own ancestor.
  void setParentTheme(std::shared_ptr<const Theme> parent) { parentTheme_ = std::move(parent); }

  // From this theme's own table only, not its parents': Dark exactly for the text "dark".
  PreferredContentTint preferredContentTint() const;

  // The value under `key` in this theme or the nearest parent that has it; it lives as long as
  // the theme does.
  const platform::PlistValue* objectForKey(std::string_view key) const;

  // Numbers and truth values convert to each other and a text reads as its leading number; a
  // key found nowhere, or a value of another kind, reads as 0 or false.
  bool boolForKey(std::string_view key) const;
  std::int64_t integerForKey(std::string_view key) const;
  platform::Float floatForKey(std::string_view key) const;
  double doubleForKey(std::string_view key) const;
  double timeIntervalForKey(std::string_view key) const { return doubleForKey(key); }
  // A text as it is, a number (or truth value) as its decimal text; nothing otherwise.
  std::optional<std::string> stringForKey(std::string_view key) const;

  // The image named under `key`: with an asset folder, from its files first; then the
  // application bundle's image of that name.
  std::optional<platform::Image> imageForKey(std::string_view key) const;
  // The image named under `key` from the files of `folder`: on a tablet name + "~ipad" first,
  // then name + "@3x", then the name itself, each decoded at scale 1. A name that is not a
  // single path component ("/" inside, "." or "..") gives nothing. A file larger than the
  // picture may be (checkImageSize) gives nothing either, and a log line, without being decoded.
  std::optional<platform::Image> imageForKey(std::string_view key, const std::filesystem::path& baseAssetURL) const;
  // The files imageForKey(key, folder) tries, in order (none for a name that is no file name).
  std::vector<std::filesystem::path> imageFilesForKey(std::string_view key, const std::filesystem::path& folder) const;

  // The largest picture a theme's keyboard images may be: no part of the keyboard is wider than
  // the widest screen (2208 pixels) or taller than 1024 pixels (the tallest keyboard, candidate
  // bar and bottom row included, is under 300 points, at 3 pixels a point). The preview and
  // thumbnail pictures, which the app shows, may be as large as a screen.
  static constexpr std::uint32_t kMaximumKeyboardImageWidth = 2208;
  static constexpr std::uint32_t kMaximumKeyboardImageHeight = 1024;
  // Whether the PNG file `file` may be the picture under `key`, read from its header: a failure
  // says why not ("… is 8192 × 8192 pixels, larger than the keyboard"); success when it fits or
  // is no PNG at all.
  static platform::Status checkImageSize(std::string_view key, const std::filesystem::path& file);

  // The colour under `key`; green when the key is found nowhere. Made once per key.
  platform::Color colourForKey(std::string_view key) const;

  platform::EdgeInsets edgeInsetsForKey(std::string_view key) const;
  platform::Point pointForKey(std::string_view key) const;
  platform::Size sizeForKey(std::string_view key) const;

  // The font named under `key` at the size under key + "Size".
  platform::Font fontForKey(std::string_view key) const;
  // The font named under `key` at `size`; the system font when there is no name, it is empty, or
  // no such font is installed. Made once per key and size.
  platform::Font fontForKey(std::string_view key, platform::Float size) const;

  // Ease-in-out for no text, an empty text or an unknown word.
  platform::ViewAnimationOptions curveForKey(std::string_view key) const;
  AnimationSpecifier animationSpecifierForKey(std::string_view key) const;
  TextCaseTransform textCaseForKey(std::string_view key) const;

 private:
  struct FontCacheKey {
    std::string key;
    platform::Float size;
    bool operator<(const FontCacheKey& other) const { return std::tie(key, size) < std::tie(other.key, other.size); }
  };

  std::string name_ = "Default";
  std::optional<std::filesystem::path> baseAssetURL_;
  std::shared_ptr<const Theme> parentTheme_;
  const platform::PlistDictionary themeDictionary_;

  mutable std::mutex cacheMutex_;
  mutable std::unordered_map<std::string, platform::Color> colorCache_;
  mutable std::set<std::filesystem::path> refusedImageFiles_;  // each logged once
  mutable std::map<FontCacheKey, platform::Font> fontCache_;
};

}  // namespace orvala
