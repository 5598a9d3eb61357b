#pragma once
// Theme packs for the gallery tests: pack folders written as the app and the keyboard read them
// (a "ThemePack.plist" and picture files), their archives, a recording gallery receiver, and
// running the main loop until the data source has reported.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Orvala/LanguagePacks/support/StoreTestSupport.h"
#include "Orvala/ThemeGallery/StoreDataReceiver.h"
#include "Platform/foundation/PropertyList.h"

namespace orvala::testing {

struct ThemeSpec {
  std::string name;
  std::string fullName;
  // Theme keys beyond the pictures ("keyTextColour": "#FFFFFF", ...).
  platform::PlistDictionary values = {};
};

// The description of a pack whose themes name the pictures "thumb.png", "preview.png" and
// "background.png" of the pack folder.
platform::PlistDictionary themePackDescription(const std::string& productID, std::optional<std::int64_t> tag,
                                               const std::vector<ThemeSpec>& themes);
// A pack folder with that description and the three pictures.
void writeThemePack(const std::filesystem::path& folder, const platform::PlistDictionary& description);
// The folder's files as archive entries (the archive format of theme packs).
std::vector<ZipEntry> folderEntries(const std::filesystem::path& folder);

// Runs the main loop (real time, bounded) until the condition holds.
bool runMainUntil(const std::function<bool()>& condition, double seconds = 20);

class RecordingStoreReceiver : public StoreDataReceiver {
 public:
  void dataSourceChangedForProductID(const std::optional<std::string>& productID) override {
    events.push_back("changed:" + productID.value_or("none"));
  }
  void insertSections(const std::set<size_t>& sections) override {
    std::string text = "insert:";
    for (size_t s : sections) text += std::to_string(s) + ",";
    events.push_back(text);
  }
  void downloadProgressChangedForProductID(const std::string& productID) override {
    events.push_back("progress:" + productID);
  }
  void downloadFinishedForProductID(const std::string& productID) override {
    events.push_back("finished:" + productID);
  }

  size_t count(const std::string& event) const;
  // Main thread only, like every report.
  std::vector<std::string> events;
};

}  // namespace orvala::testing
