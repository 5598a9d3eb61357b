#pragma once
// Every theme pack the gallery shows, in one list ordered by the packs' tag. Packs come from:
//   - the four built-in packs, folders of the app bundle's resources named BUNDLE_IAP_FOLDERS,
//     copied into "ThemePacks/" of the shared container when missing or damaged (no readable
//     description), through a staging folder so that a copy appears whole or not at all;
//   - the installed packs: every folder of "ThemePacks/" whose "ThemePack.plist" reads and names
//     the folder's own name as its "productID" (the keyboard opens the folder the setting
//     names, so a pack whose ID differs from its folder could be chosen but never shown);
//   - the catalogue "IAPProductList_v1.json" of the theme store (a 2xx answer holding a JSON
//     object: pack ID -> {"tag": number, "themes": [...]}), fetched once per data source, whose
//     packs the provider (ThemePackProvider.h) can install and supplies details for.
// An installed pack and a catalogue pack with the same ID are one pack: the installed one.
// Tables only grow: a pack whose folder has gone stays listed.
//
// Threads: construction, every merge, every report and the provider's calls run on the main
// thread; copying and scanning run on DATA_QUEUE ("Orvala.IAPDataQueue", serial); the catalogue
// completion on the shared URL session's queue, which hands its result to the main queue.
// Ownership: made by make(); the gallery owns it, it holds its receiver weakly, and queued work
// holds it weakly (doing nothing once it is gone). Its provider may outlive it and serve the
// next gallery's data source (ThemePackProvider::forDataSource): a pack whose install runs is
// listed Downloading at its last fraction.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Orvala/ThemeGallery/StoreDataReceiver.h"
#include "Orvala/ThemeGallery/ThemePackProvider.h"
#include "Orvala/ThemeGallery/ThemePacks.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/JSON.h"

namespace orvala {

class IAPDataSource : public std::enable_shared_from_this<IAPDataSource> {
 public:
  inline static const std::string REMOTE_JSON_FILENAME = "IAPProductList_v1.json";
  inline static const std::vector<std::string> BUNDLE_IAP_FOLDERS = {
      "com.feldane.Orvala.Default", "com.feldane.Orvala.StockColours", "com.feldane.Orvala.DarkColours",
      "com.feldane.Orvala.Flags"};

  // Starts the catalogue request, the copy of the built-in packs and the first scan, and
  // returns before any has finished. The theme store's base URL is read now (StoreSettings.h);
  // without one the catalogue is empty and a line says why.
  static std::shared_ptr<IAPDataSource> make(std::weak_ptr<StoreDataReceiver> delegate);

  const std::filesystem::path THEME_DOCUMENTS_DIR;
  const std::shared_ptr<platform::DispatchQueue> DATA_QUEUE;
  // The theme store's base URL, or none.
  const std::optional<std::string>& REMOTE_ASSETS_BASE_URL() const { return remoteAssetsBaseURL_; }
  // A catalogue picture's URL: the base followed by the relative path; none without a base or
  // for an empty path.
  std::optional<std::string> remoteAssetURL(const std::string& relativePath) const;

  const std::map<std::string, std::shared_ptr<BuyableThemePack>>& availableThemePacks() const {
    return availableThemePacks_;
  }
  const std::map<std::string, std::shared_ptr<ThemePack>>& installedThemePacks() const { return installedThemePacks_; }
  const std::map<std::string, std::shared_ptr<ThemePack>>& allThemePacksList() const { return allThemePacksList_; }
  // The gallery's sections: pack n is section n.
  const std::vector<std::shared_ptr<ThemePack>>& allThemePacks() const { return allThemePacks_; }
  const platform::JSONValue& remotelyAvailableAssets() const { return remotelyAvailableAssets_; }
  bool localDataSourceIsDirty() const { return localDataSourceIsDirty_; }
  // True queues a rescan of the installed packs (every time it is assigned).
  void setLocalDataSourceIsDirty(bool dirty);

  ThemePackProvider& packProvider() { return *provider_; }

  // Creates "ThemePacks/" when needed and queues the copy of missing or damaged built-in packs.
  void migrateThemesFromBundle();
  // Rebuilds the merged table and list and reports the packs new since the last merge.
  void updateAllThemePacks();

  // The provider's calls (main thread).
  void availableThemePacksChanged();
  void installedThemePacksChanged();
  void downloadProgress(const std::string& productID, float progress);
  void downloadFinished(const std::string& productID);
  void downloadFailed(const std::string& productID);

  // The user's install action: hands the pack to the provider and marks it Downloading (the
  // receiver is told); false, and nothing changes, when the provider cannot serve it.
  bool installThemePack(const std::string& productID);

 private:
  explicit IAPDataSource(std::weak_ptr<StoreDataReceiver> delegate);
  void requestCatalogue();
  void catalogueArrived(platform::JSONValue catalogue);
  void scanInstalledThemePacks();
  std::shared_ptr<StoreDataReceiver> receiver() const { return delegate_.lock(); }

  std::optional<std::string> remoteAssetsBaseURL_;
  std::shared_ptr<ThemePackProvider> provider_;
  // Main thread only.
  std::map<std::string, std::shared_ptr<BuyableThemePack>> availableThemePacks_;
  std::map<std::string, std::shared_ptr<ThemePack>> installedThemePacks_;
  std::map<std::string, std::shared_ptr<ThemePack>> allThemePacksList_;
  std::vector<std::shared_ptr<ThemePack>> allThemePacks_;
  platform::JSONValue remotelyAvailableAssets_;
  bool localDataSourceIsDirty_ = false;
  std::weak_ptr<StoreDataReceiver> delegate_;
};

}  // namespace orvala
