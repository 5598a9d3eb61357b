/*
 * Answers lookups of appearance values from a theme's table and those of its parents. The typed
 * readers go through objectForKey, and the composite ones (insets, points, sizes, animations)
 * append a suffix to the key and look up each part alone, so one result can mix values of a theme
 * and its parent. Images come from checked files of the asset folder first, then from the
 * application bundle. Colours and fonts are cached under one mutex, which is held while
 * stringForKey runs; the plain readers must therefore never take that lock.
 */
#include "OrvalaKeyboard/Settings/Theme.h"

#include <string>

#include "OrvalaKeyboard/Settings/PlistText.h"
#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Device.h"

namespace orvala {

using platform::Float;
using platform::PlistValue;

std::string rawValue(PreferredContentTint tint) { return tint == PreferredContentTint::Dark ? "dark" : "light"; }

std::optional<PreferredContentTint> preferredContentTintFromRawValue(std::string_view raw) {
  if (raw == "light") return PreferredContentTint::Light;
  if (raw == "dark") return PreferredContentTint::Dark;
  return std::nullopt;
}

bool stringIsEmpty(const std::optional<std::string_view>& text) { return !text || text->empty(); }

Theme::Theme(platform::PlistDictionary dictionary) : themeDictionary_(std::move(dictionary)) {}

Theme::Theme(platform::PlistDictionary dictionary, std::string name, std::shared_ptr<const Theme> parentTheme,
             std::optional<std::filesystem::path> baseAssetURL)
    : name_(std::move(name)),
      baseAssetURL_(std::move(baseAssetURL)),
      parentTheme_(std::move(parentTheme)),
      themeDictionary_(std::move(dictionary)) {}

// The result has the name "Default", no parent and no asset folder.
std::shared_ptr<Theme> Theme::fromNativeDictionary(const std::map<std::string, PlistValue>& dictionary) {
  platform::PlistDictionary converted;
  for (const auto& [key, value] : dictionary) converted.set(key, value);
  return std::make_shared<Theme>(std::move(converted));
}

PreferredContentTint Theme::preferredContentTint() const {
  const PlistValue* value = themeDictionary_.find("preferredContentTint");
  // string() is null for a value that is not a text, hence the test before the dereference. "Dark"
  // with a capital gives Light.
  if (value != nullptr && value->string() != nullptr && *value->string() == "dark") return PreferredContentTint::Dark;
  return PreferredContentTint::Light;
}

// The pointer leads into the table of the theme that had the key, possibly a parent. It must not
// be kept across setParentTheme, which can release that parent.
const PlistValue* Theme::objectForKey(std::string_view key) const {
  // The chain is short: pack and built-in themes have the default theme as parent, which has none.
  for (const Theme* theme = this; theme != nullptr; theme = theme->parentTheme_.get()) {
    // Presence alone ends the search: a value of the wrong kind in a child still hides a usable
    // one in the parent.
    if (const PlistValue* value = theme->themeDictionary_.find(key)) return value;
  }
  return nullptr;
}

bool Theme::boolForKey(std::string_view key) const {
  const PlistValue* value = objectForKey(key);
  return value != nullptr && value->toBool();
}

std::int64_t Theme::integerForKey(std::string_view key) const {
  const PlistValue* value = objectForKey(key);
  return value != nullptr ? value->toInteger() : 0;
}

Float Theme::floatForKey(std::string_view key) const { return doubleForKey(key); }

double Theme::doubleForKey(std::string_view key) const {
  const PlistValue* value = objectForKey(key);
  return value != nullptr ? value->toDouble() : 0.0;
}

std::optional<std::string> Theme::stringForKey(std::string_view key) const {
  const PlistValue* value = objectForKey(key);
  // A value without a text, such as an array, also gives nothing, and the parent is not asked for
  // another.
  if (value == nullptr) return std::nullopt;
  return textOfValue(*value);
}

std::optional<platform::Image> Theme::imageForKey(std::string_view key) const {
  if (baseAssetURL_) {
    // The name may come from a parent, but its files are looked for in this theme's folder only.
    // When none of them can be used, the bundle is tried under the same name.
    if (auto image = imageForKey(key, *baseAssetURL_)) return image;
  }
  auto name = stringForKey(key);
  if (!name) return std::nullopt;
  return platform::Image::named(*name);
}

std::vector<std::filesystem::path> Theme::imageFilesForKey(std::string_view key,
                                                           const std::filesystem::path& folder) const {
  auto name = stringForKey(key);
  // The name comes from a pack's file: it may only name a file inside the folder.
  if (!name || !platform::isSafePathComponent(*name)) return {};
  std::vector<std::filesystem::path> files;
  // For the name "bg" a tablet tries "bg~ipad", "bg@3x" and "bg"; other devices start at "bg@3x".
  if (platform::Device::userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad)
    files.push_back(folder / (*name + "~ipad"));
  files.push_back(folder / (*name + "@3x"));
  files.push_back(folder / *name);
  return files;
}

std::optional<platform::Image> Theme::imageForKey(std::string_view key,
                                                  const std::filesystem::path& baseAssetURL) const {
  for (const std::filesystem::path& file : imageFilesForKey(key, baseAssetURL)) {
    // The size is checked before decoding, so a refused picture never takes up memory for its
    // pixels. The next candidate is still tried.
    if (const platform::Status fits = checkImageSize(key, file); !fits) {
      std::lock_guard lock(cacheMutex_);
      // insert reports true only for a path not yet in the set, so a picture asked for again and
      // again is logged once per theme. The lock covers only this bookkeeping, not the decoding.
      if (refusedImageFiles_.insert(file).second)
        platform::systemLog("theme \"" + name_ + "\": " + fits.message() + "; it is not used");
      continue;
    }
    if (auto image = platform::Image::contentsOfFile(file, 1)) return image;
  }
  return std::nullopt;
}

platform::Status Theme::checkImageSize(std::string_view key, const std::filesystem::path& file) {
  const auto size = platform::Image::pixelSizeOfFile(file);
  // A file whose size cannot be read passes here, and whether it gives a picture is left to the
  // decoder.
  if (!size) return platform::Status::ok();
  const auto [width, height] = *size;
  const std::string what = "the picture " + file.filename().string() + " (\"" + std::string(key) + "\") is " +
                           std::to_string(width) + " × " + std::to_string(height) + " pixels";
  const bool shownByTheApp = key == "previewImage" || key == "thumbnailImage";
  // These limits hold for every key, the app's own pictures included. The product is taken in 64
  // bits so that it cannot wrap.
  if (width > platform::Image::kMaximumPixelDimension || height > platform::Image::kMaximumPixelDimension ||
      std::uint64_t{width} * height > platform::Image::kMaximumPixelCount)
    return platform::Status::failure(what + ", larger than the screen");
  // A 2208 × 1200 picture is refused under a keyboard key for its height, but passes this test as
  // "previewImage".
  if (!shownByTheApp && (width > kMaximumKeyboardImageWidth || height > kMaximumKeyboardImageHeight))
    return platform::Status::failure(what + ", larger than the keyboard");
  return platform::Status::ok();
}

// The colour is cached in the theme that was asked, even when the text came from a parent or was
// missing. Set the parent before the first read of a key, because setParentTheme does not clear
// the cache.
platform::Color Theme::colourForKey(std::string_view key) const {
  std::lock_guard lock(cacheMutex_);
  const std::string cacheKey(key);
  if (auto found = colorCache_.find(cacheKey); found != colorCache_.end()) return found->second;
  const auto text = stringForKey(key);
  const platform::Color colour = text ? colorWithHexString(std::string_view(*text)) : colorWithHexString(std::nullopt);
  colorCache_.emplace(cacheKey, colour);
  return colour;
}

// Each edge is looked up separately: a theme that sets only "padLeft" takes the other three edges
// of "pad" from its parents, or 0 where no theme has them.
platform::EdgeInsets Theme::edgeInsetsForKey(std::string_view key) const {
  const std::string base(key);
  platform::EdgeInsets insets;
  insets.left = floatForKey(base + "Left");
  insets.top = floatForKey(base + "Top");
  insets.right = floatForKey(base + "Right");
  insets.bottom = floatForKey(base + "Bottom");
  return insets;
}

platform::Point Theme::pointForKey(std::string_view key) const {
  const std::string base(key);
  return platform::Point{floatForKey(base + "X"), floatForKey(base + "Y")};
}

platform::Size Theme::sizeForKey(std::string_view key) const {
  const std::string base(key);
  return platform::Size{floatForKey(base + "Width"), floatForKey(base + "Height")};
}

platform::Font Theme::fontForKey(std::string_view key) const {
  return fontForKey(key, floatForKey(std::string(key) + "Size"));
}

// The size must not be NaN, since the cache is ordered by key and size. The same key at 12 and at
// 14 makes two entries.
platform::Font Theme::fontForKey(std::string_view key, Float size) const {
  std::lock_guard lock(cacheMutex_);
  FontCacheKey cacheKey{std::string(key), size};
  if (auto found = fontCache_.find(cacheKey); found != fontCache_.end()) return found->second;
  std::optional<platform::Font> font;
  if (auto name = stringForKey(key); name && !name->empty()) font = platform::Font::withName(*name, size);
  // Reached with no name, an empty one, or a font that could not be made. The system font is
  // cached like any other, so the name is not tried again at this size.
  if (!font) font = platform::Font::systemFontOfSize(size);
  fontCache_.emplace(std::move(cacheKey), *font);
  return *font;
}

platform::ViewAnimationOptions Theme::curveForKey(std::string_view key) const {
  const auto text = stringForKey(key);
  if (!text || text->empty()) return platform::ViewAnimationOptionCurveEaseInOut;
  // Lowercasing first makes "EaseOut" and "easeout" the same word. "easeinout" has no test of its
  // own and reaches the last return.
  const std::string word = platform::lowercased(*text);
  if (word == "easeout") return platform::ViewAnimationOptionCurveEaseOut;
  if (word == "easein") return platform::ViewAnimationOptionCurveEaseIn;
  if (word == "linear") return platform::ViewAnimationOptionCurveLinear;
  return platform::ViewAnimationOptionCurveEaseInOut;
}

// For the key "slide" this reads "slideDuration", "slideDelay" and "slideCurve"; a missing time
// gives 0 and a missing curve ease-in-out.
AnimationSpecifier Theme::animationSpecifierForKey(std::string_view key) const {
  const std::string base(key);
  AnimationSpecifier specifier;
  specifier.duration = timeIntervalForKey(base + "Duration");
  specifier.delay = timeIntervalForKey(base + "Delay");
  specifier.curve = curveForKey(base + "Curve");
  return specifier;
}

TextCaseTransform Theme::textCaseForKey(std::string_view key) const {
  const auto text = stringForKey(key);
  if (!text) return TextCaseTransform::None;
  const std::string word = platform::lowercased(*text);
  if (word == "lowercase") return TextCaseTransform::Lower;
  if (word == "uppercase") return TextCaseTransform::Upper;
  // An unknown word leaves the text unchanged, just as a missing key does.
  return TextCaseTransform::None;
}

}  // namespace orvala
