/*
 * Writes theme packs to disk and reads them back as archive entries. The description from
 * themePackDescription goes to writeThemePack, which adds the pictures under the file names the
 * description uses, and folderEntries then turns the folder into the contents of an archive.
 */
#include "Orvala/ThemeGallery/support/ThemeTestSupport.h"

#include <algorithm>

#include "Platform/foundation/RunLoop.h"

namespace fs = std::filesystem;

namespace orvala::testing {

platform::PlistDictionary themePackDescription(const std::string& productID, std::optional<std::int64_t> tag,
                                               const std::vector<ThemeSpec>& themes) {
  platform::PlistDictionary description{{"title", "Pack " + productID},
                                        {"description", "Themes of " + productID},
                                        {"productID", productID},
                                        {"contentVersion", "1.2.0"}};
  // Without a tag the key is left out altogether, rather than written as zero.
  if (tag) description.set("tag", *tag);
  for (const ThemeSpec& spec : themes) {
    // The spec's own values go in first, so the name and picture keys set below win over the same
    // keys in them.
    platform::PlistDictionary theme = spec.values;
    theme.set("fullName", spec.fullName);
    theme.set("thumbnailImage", "thumb.png");
    theme.set("previewImage", "preview.png");
    theme.set("backgroundImage", "background.png");
    // Themes sit beside the pack's own keys, so a theme must not be named "title" or "tag".
    description.set(spec.name, theme);
  }
  return description;
}

void writeThemePack(const fs::path& folder, const platform::PlistDictionary& description) {
  fs::create_directories(folder);
  // A failed assertion returns from this function only: the caller carries on with a folder that
  // has no pictures.
  ASSERT_TRUE(platform::writePropertyList(folder / "ThemePack.plist", description));
  const fs::path resources = fs::path(ORVALA_SOURCE_DIR) / "Resources";
  fs::copy_file(resources / "ThemeThumbnail@2x.png", folder / "thumb.png", fs::copy_options::overwrite_existing);
  fs::copy_file(resources / "ThemePreview@2x.png", folder / "preview.png", fs::copy_options::overwrite_existing);
  fs::copy_file(resources / "KeyboardBackground@2x.png", folder / "background.png",
                fs::copy_options::overwrite_existing);
}

std::vector<ZipEntry> folderEntries(const fs::path& folder) {
  std::vector<ZipEntry> entries;
  for (const auto& file : fs::directory_iterator(folder))
    entries.push_back({file.path().filename().string(), readText(file.path())});
  // Directory iteration has no fixed order; sorting by name makes the entries the same on each
  // run.
  std::sort(entries.begin(), entries.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
  return entries;
}

bool runMainUntil(const std::function<bool()>& condition, double seconds) {
  return platform::RunLoop::main().runUntil(condition, seconds, seconds);
}

// Compares whole strings, so sections 0 and 1 inserted together count only as "insert:0,1,".
size_t RecordingStoreReceiver::count(const std::string& event) const {
  return static_cast<size_t>(std::count(events.begin(), events.end(), event));
}

}  // namespace orvala::testing
