#pragma once
// The gallery's vocabulary: a theme pack (ThemePack) holds themes (SelectableTheme) and stands
// somewhere between the catalogue and the device (ThemePackState). Two kinds of theme:
// InstalledTheme, of a pack whose folder is on the device, with both pictures loaded when it is
// made; BuyableTheme, of a catalogue pack, which carries the relative paths of its pictures and
// gets them later from the gallery. The two pack classes are in ThemePacks.h.
//
// Threads: no locks. Installed themes are built on the data source's queue; afterwards only a
// catalogue theme's thumbnail and preview and a catalogue pack's state change, on the main thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/JSON.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/ui/drawing/Image.h"

namespace orvala {

// A picture with no content (one transparent pixel), which a theme shows for a picture it lacks.
const platform::Image& emptyImage();

// A JSON member read as text: a string as it is, a number as its decimal text, a boolean as
// "true" or "false", anything else (or nothing) as "".
std::string jsonText(const platform::JSONValue& value);

class SelectableTheme {
 public:
  virtual ~SelectableTheme() = default;
  virtual const std::optional<platform::Image>& thumbnail() const = 0;
  virtual void setThumbnail(std::optional<platform::Image> image) = 0;
  virtual const std::optional<platform::Image>& preview() const = 0;
  virtual void setPreview(std::optional<platform::Image> image) = 0;
  // The theme's name inside its pack.
  virtual const std::string& themeName() const = 0;
  // The name shown; empty when the theme has none.
  virtual const std::string& displayName() const = 0;
};

struct ThemePackState {
  enum class Kind { Installed, Available, Downloading };
  Kind kind = Kind::Available;
  // The fraction done, while Downloading.
  float fraction = 0;

  static ThemePackState Installed() { return {Kind::Installed, 0}; }
  static ThemePackState Available() { return {Kind::Available, 0}; }
  static ThemePackState Downloading(float fraction) { return {Kind::Downloading, fraction}; }
  friend bool operator==(const ThemePackState&, const ThemePackState&) = default;
};

class ThemePack {
 public:
  virtual ~ThemePack() = default;
  virtual std::optional<std::string> title() const = 0;
  virtual std::optional<std::string> description() const = 0;
  virtual std::string productID() const = 0;
  virtual std::optional<std::string> contentVersion() const = 0;
  // In theme order (sortInThemeOrder).
  virtual const std::vector<std::shared_ptr<SelectableTheme>>& selectableThemes() const = 0;
  // The folder of an installed pack; none for a catalogue pack.
  virtual std::optional<std::filesystem::path> locationURL() const = 0;
  virtual ThemePackState state() const = 0;
  virtual void setState(ThemePackState state) = 0;
  // Ordering key among all packs; 1000 when the pack's data gives none.
  virtual std::int64_t tag() const = 0;
  virtual void setTag(std::int64_t tag) = 0;
};

inline constexpr std::int64_t kDefaultThemePackTag = 1000;

// Sorts by themeName: canonically equivalent names equal, case-sensitive, the same in every
// locale (capital Z before small a). Equal names end in no defined order.
void sortInThemeOrder(std::vector<std::shared_ptr<SelectableTheme>>& themes);

// A theme of an installed pack. A value: copies are independent.
struct InstalledTheme final : SelectableTheme {
  std::optional<platform::Image> thumbnail_ = emptyImage();
  // The app's "no-theme-preview" picture (an empty image when the app has none).
  std::optional<platform::Image> preview_;
  std::string themeName_ = "Default";
  std::string displayName_ = "Test Theme";

  // The placeholder theme.
  InstalledTheme();
  InstalledTheme(std::optional<platform::Image> thumbnail, std::optional<platform::Image> preview,
                 std::string themeName, std::string displayName);
  // From the theme's dictionary in its pack's description file; image values name files of the
  // pack folder, else images of the app. Both pictures are always present: a missing one is an
  // empty image (the thumbnail falls back to "backgroundImage" first). Reads files; never fails.
  InstalledTheme(const std::string& name, const platform::PlistDictionary& dictionary,
                 const std::filesystem::path& baseAssetURL);

  const std::optional<platform::Image>& thumbnail() const override { return thumbnail_; }
  void setThumbnail(std::optional<platform::Image> image) override { thumbnail_ = std::move(image); }
  const std::optional<platform::Image>& preview() const override { return preview_; }
  void setPreview(std::optional<platform::Image> image) override { preview_ = std::move(image); }
  const std::string& themeName() const override { return themeName_; }
  const std::string& displayName() const override { return displayName_; }
};

// A theme of a catalogue pack, shared by reference; its pictures are absent until fetched.
class BuyableTheme final : public SelectableTheme {
 public:
  // From one element of a catalogue pack's "themes" (members read as text, jsonText; a
  // "fullName" that is not a string gives ""). Never fails.
  explicit BuyableTheme(const platform::JSONValue& entry);
  // "fullName" when it is a string, "thumbnailImage" and "previewImage" when they are strings
  // (else ""). Never fails.
  BuyableTheme(std::string name, const platform::PlistDictionary& dictionary);

  const std::optional<platform::Image>& thumbnail() const override { return thumbnail_; }
  void setThumbnail(std::optional<platform::Image> image) override { thumbnail_ = std::move(image); }
  const std::optional<platform::Image>& preview() const override { return preview_; }
  void setPreview(std::optional<platform::Image> image) override { preview_ = std::move(image); }
  const std::string& themeName() const override { return themeName_; }
  const std::string& displayName() const override { return displayName_; }
  // Relative to the theme store's base URL.
  const std::string& thumbnailPath() const { return thumbnailPath_; }
  const std::string& previewPath() const { return previewPath_; }

 private:
  std::optional<platform::Image> thumbnail_;
  std::string thumbnailPath_;
  std::optional<platform::Image> preview_;
  std::string previewPath_;
  std::string themeName_;
  std::string displayName_;
};

}  // namespace orvala
