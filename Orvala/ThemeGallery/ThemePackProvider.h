#pragma once
// Where catalogue packs come from: the theme store lists, beside the catalogue, the details of
// each pack it serves in "ThemePackDetails_v1.json":
//   { "<product ID>": { "title": text, "description": text, "contentVersion": text,
//                       "href": archive path relative to the theme store's base URL,
//                       "hash": the archive's SHA-256, 64 lower-case hexadecimal digits } }
// (ill-typed members read as absent; an entry without a usable "href" and "hash" cannot be
// installed and is not offered). The archive holds the pack folder's contents
// (ThemePackFolders.h).
//
// For the catalogue's pack IDs it fetches the details, keeps those of the IDs that both files
// list, and tells the data source (availableThemePacksChanged). Asked to install a pack, it
// downloads the archive with progress, checks its hash, installs it as "ThemePacks/<ID>" on the
// data source's queue, and tells the data source: downloadProgress with fractions 0..1 as bytes
// arrive (when the store announced the length), then installedThemePacksChanged and
// downloadFinished, or downloadFailed. Every call to the data source is made on the main thread.
//
// An install that has started finishes whether or not its gallery is still open: each download
// holds its provider until the pack is installed (or has failed), and a gallery opened
// meanwhile is given the same provider (forDataSource), so it shows the install's progress,
// reports its end and cannot start it a second time.
//
// Threads: the public methods run on the main thread. Network completions run on session
// queues and hand their results to the main queue; file work runs on the data queue.
// Ownership: the data source holds its provider, and so does each running download; the
// provider holds the data source weakly.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Orvala/LanguagePacks/ArchiveExtractor.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/JSON.h"

namespace orvala {

class IAPDataSource;

struct ThemePackDetails {
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<std::string> contentVersion;
  std::string href;
  std::string hash;

  // Reads one member of the details file; none when it cannot be installed.
  static std::optional<ThemePackDetails> fromJSON(const platform::JSONValue& entry);
};

class ThemePackProvider : public std::enable_shared_from_this<ThemePackProvider> {
 public:
  static constexpr const char* kDetailsFileName = "ThemePackDetails_v1.json";

  // `baseURL`: the theme store's, ending in "/"; none when no store is set (nothing is served).
  ThemePackProvider(std::weak_ptr<IAPDataSource> dataSource, std::optional<std::string> baseURL,
                    std::filesystem::path packsDirectory, std::shared_ptr<platform::DispatchQueue> dataQueue);

  // The provider of the installs running in this process when it serves the same store into
  // the same folder, else a new one; either way it reports to `dataSource` from now on.
  static std::shared_ptr<ThemePackProvider> forDataSource(std::weak_ptr<IAPDataSource> dataSource,
                                                          std::optional<std::string> baseURL,
                                                          std::filesystem::path packsDirectory,
                                                          std::shared_ptr<platform::DispatchQueue> dataQueue);

  // A catalogue has been stored with these pack IDs: fetch the details and report.
  void catalogueStored(std::set<std::string> productIDs);
  std::optional<ThemePackDetails> detailsForProductID(const std::string& productID) const;
  // The IDs it has details for, in ID order.
  std::vector<std::string> productIDsWithDetails() const;

  // Starts installing a pack it has details for; false (and nothing reported) when it has
  // none, the ID cannot name a folder, or that pack is installing already.
  bool installPack(const std::string& productID);
  bool isInstalling(const std::string& productID) const;
  // The fraction of a running install's download (0 before the first report); none otherwise.
  std::optional<float> installProgress(const std::string& productID) const;

  void setArchiveLimits(ArchiveLimits limits) { limits_ = limits; }

  // Reports of one download, on the main thread (used by the download's session delegate).
  void reportProgress(const std::string& productID, float fraction);
  void reportFailure(const std::string& productID, const std::string& reason);
  void reportInstalled(const std::string& productID);
  // The file work of a finished download, queued on the data queue.
  void installDownloadedArchive(const std::string& productID, std::filesystem::path archive,
                                const std::string& expectedHash);

 private:
  std::weak_ptr<IAPDataSource> dataSource_;
  std::optional<std::string> baseURL_;
  std::filesystem::path packsDirectory_;
  std::shared_ptr<platform::DispatchQueue> dataQueue_;
  ArchiveLimits limits_;
  // Main thread only.
  std::map<std::string, ThemePackDetails> details_;
  // The running installs and their last fractions.
  std::map<std::string, float> installing_;
};

}  // namespace orvala
