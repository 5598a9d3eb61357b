/*
 * Carries a theme pack from the store's details file to a folder on the device. catalogueStored
 * fills details_; installPack looks the pack up there and starts a PackDownload, whose last
 * callback passes the archive to installDownloadedArchive. Control goes from the main thread to
 * the session's queue, then the data queue, and back to main. A pack enters installing_ when its
 * download starts and leaves it in reportFailure or reportInstalled, so any new way to end a
 * download must reach one of those two.
 */
#include "Orvala/ThemeGallery/ThemePackProvider.h"

#include <algorithm>

#include "Orvala/LanguagePacks/FileDigest.h"
#include "Orvala/ThemeGallery/IAPDataSource.h"
#include "Orvala/ThemeGallery/ThemePackFolders.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/network/URLSession.h"

namespace orvala {
namespace {

std::optional<std::string> stringMember(const platform::JSONValue& entry, std::string_view key) {
  return entry[key].string();
}

// One pack's download: reports progress and hands the finished archive to the data queue.
class PackDownload final : public platform::URLSessionDelegate {
 public:
  PackDownload(std::shared_ptr<ThemePackProvider> provider, std::string productID, std::string hash)
      : provider_(std::move(provider)), productID_(std::move(productID)), hash_(std::move(hash)) {}

  void didWriteData(platform::URLSession&, platform::URLSessionDownloadTask&, int64_t, int64_t written,
                    int64_t expected) override {
    // Without an announced length there is no total to divide by, so the last fraction stands.
    // Otherwise 50 of 200 bytes gives 0.25, and a count beyond the total is held at 1.
    if (expected <= 0) return;
    const float fraction = std::clamp(static_cast<float>(written) / static_cast<float>(expected), 0.0f, 1.0f);
    std::weak_ptr<ThemePackProvider> weak = provider_;
    platform::DispatchQueue::main().async([weak, id = productID_, fraction] {
      if (auto p = weak.lock()) p->reportProgress(id, fraction);
    });
  }

  void didFinishDownloadingToURL(platform::URLSession&, platform::URLSessionDownloadTask& task,
                                 const std::filesystem::path& location) override {
    auto response = task.response();
    // An HTTP error such as 404 still arrives as a finished download, with the error page as its
    // file. The reason is noted here and reported by didCompleteWithError, so a download ends in
    // one report.
    if (!response || !response->isSuccess()) {
      failure_ = "the store answered " + std::to_string(response ? response->statusCode : 0);
      return;
    }
    // The session removes its file when this returns: keep a copy for the data queue.
    platform::TemporaryDirectory folder("orvala-theme-download");
    const std::filesystem::path kept = folder / "pack.zip";
    if (auto moved = platform::FileManager::defaultManager().moveItem(location, kept); !moved) {
      failure_ = moved.message();
      return;
    }
    // Releasing the folder stops its destructor from deleting it. From here it is removed by hand:
    // in didCompleteWithError on failure, else in installDownloadedArchive.
    archive_ = folder.release() / "pack.zip";
  }

  void didCompleteWithError(platform::URLSession& session, platform::URLSessionTask&,
                            const std::optional<platform::URLError>& error) override {
    // A session holds its delegate strongly until it is invalidated; without this call both would
    // stay in memory after the download.
    session.finishTasksAndInvalidate();
    // A transport error outranks a reason noted earlier. With neither, a missing archive still
    // counts as a failure, so archive_ holds a path whenever the install is queued.
    std::optional<std::string> failure = error ? std::optional(error->localizedDescription) : failure_;
    if (!failure && !archive_) failure = "no pack arrived";
    // The provider is let go here: the session drops this delegate once it is invalidated.
    auto provider = std::move(provider_);
    if (failure) {
      if (archive_) removeFolder(archive_->parent_path());
      platform::DispatchQueue::main().async(
          [provider, id = productID_, reason = *failure] { provider->reportFailure(id, reason); });
      return;
    }
    provider->installDownloadedArchive(productID_, *archive_, hash_);
  }

  static void removeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

 private:
  // Held until the download ends, so the install outlives the gallery that started it.
  std::shared_ptr<ThemePackProvider> provider_;
  const std::string productID_;
  const std::string hash_;
  // Touched on the session's delegate queue only.
  std::optional<std::string> failure_;
  std::optional<std::filesystem::path> archive_;
};

}  // namespace

std::optional<ThemePackDetails> ThemePackDetails::fromJSON(const platform::JSONValue& entry) {
  ThemePackDetails details;
  details.title = stringMember(entry, "title");
  details.description = stringMember(entry, "description");
  details.contentVersion = stringMember(entry, "contentVersion");
  details.href = entry.stringOr("href");
  details.hash = entry.stringOr("hash");
  // An entry with "href" but no "hash" gives none, while a missing title or version is merely kept
  // as absent.
  if (details.href.empty() || details.hash.empty()) return std::nullopt;
  return details;
}

ThemePackProvider::ThemePackProvider(std::weak_ptr<IAPDataSource> dataSource, std::optional<std::string> baseURL,
                                     std::filesystem::path packsDirectory,
                                     std::shared_ptr<platform::DispatchQueue> dataQueue)
    : dataSource_(std::move(dataSource)),
      baseURL_(std::move(baseURL)),
      packsDirectory_(std::move(packsDirectory)),
      dataQueue_(std::move(dataQueue)) {}

std::shared_ptr<ThemePackProvider> ThemePackProvider::forDataSource(
    std::weak_ptr<IAPDataSource> dataSource, std::optional<std::string> baseURL, std::filesystem::path packsDirectory,
    std::shared_ptr<platform::DispatchQueue> dataQueue) {
  // Main thread only, as every provider's state.
  static std::weak_ptr<ThemePackProvider> last;
  // Reuse needs an unfinished install: an idle provider, even if still alive, is passed over for a
  // new one. On reuse the dataQueue argument is dropped and the running provider keeps its own
  // queue.
  if (auto running = last.lock(); running && !running->installing_.empty() && running->baseURL_ == baseURL &&
                                  running->packsDirectory_ == packsDirectory) {
    running->dataSource_ = std::move(dataSource);
    return running;
  }
  auto provider = std::make_shared<ThemePackProvider>(std::move(dataSource), std::move(baseURL),
                                                      std::move(packsDirectory), std::move(dataQueue));
  last = provider;
  return provider;
}

void ThemePackProvider::catalogueStored(std::set<std::string> productIDs) {
  if (!baseURL_) return;
  // Unlike a download, this request does not keep the provider alive; an answer that comes too
  // late is dropped on the main queue.
  std::weak_ptr<ThemePackProvider> weak = weak_from_this();
  auto handler = [weak, productIDs = std::move(productIDs)](std::optional<std::string> data,
                                                            std::optional<platform::HTTPURLResponse> response,
                                                            std::optional<platform::URLError> error) {
    if (error || !data || !response || !response->isSuccess()) {
      platform::printLine("theme pack details not available: " +
                          (error ? error->localizedDescription
                                 : "the store answered " + std::to_string(response ? response->statusCode : 0)));
      return;
    }
    auto parsed = platform::JSONValue::parse(*data);
    if (!parsed || !parsed->isObject()) {
      platform::printLine("theme pack details not available: the answer is not a JSON object");
      return;
    }
    std::map<std::string, ThemePackDetails> found;
    // Walks the catalogue's IDs, not the answer's members: with A and B in the catalogue and B and
    // C in the answer, B alone can be kept.
    for (const std::string& id : productIDs) {
      if (!isUsableThemePackID(id)) continue;
      if (auto details = ThemePackDetails::fromJSON(parsed.value()[id])) found.emplace(id, std::move(*details));
    }
    platform::DispatchQueue::main().async([weak, found = std::move(found)]() mutable {
      auto provider = weak.lock();
      if (!provider) return;
      // Replaces the whole map, so packs the store no longer lists disappear; a failed fetch
      // returns earlier and leaves the old details. Set before the data source is told, since it
      // may read them at once.
      provider->details_ = std::move(found);
      if (auto source = provider->dataSource_.lock()) source->availableThemePacksChanged();
    });
  };
  platform::URLSession::sharedSession()->dataTaskWithURL(*baseURL_ + kDetailsFileName, std::move(handler))->resume();
}

std::optional<ThemePackDetails> ThemePackProvider::detailsForProductID(const std::string& productID) const {
  auto it = details_.find(productID);
  if (it == details_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> ThemePackProvider::productIDsWithDetails() const {
  std::vector<std::string> ids;
  for (const auto& [id, details] : details_) ids.push_back(id);
  return ids;
}

bool ThemePackProvider::isInstalling(const std::string& productID) const { return installing_.count(productID) > 0; }

std::optional<float> ThemePackProvider::installProgress(const std::string& productID) const {
  auto it = installing_.find(productID);
  if (it == installing_.end()) return std::nullopt;
  return it->second;
}

bool ThemePackProvider::installPack(const std::string& productID) {
  auto details = detailsForProductID(productID);
  if (!details || !baseURL_ || !isUsableThemePackID(productID) || isInstalling(productID)) return false;
  // Recorded before the download starts: from here a second call for this pack returns false, and
  // forDataSource sees this provider as busy.
  installing_[productID] = 0;
  auto delegate = std::make_shared<PackDownload>(shared_from_this(), productID, details->hash);
  auto session = platform::URLSession::sessionWithConfiguration(
      platform::URLSessionConfiguration::defaultSessionConfiguration(), delegate);
  session->downloadTaskWithURL(*baseURL_ + details->href)->resume();
  return true;
}

// Runs on the session's queue. The folder, limits and hash are copied into the task, so the data
// queue reads no provider member.
void ThemePackProvider::installDownloadedArchive(const std::string& productID, std::filesystem::path archive,
                                                 const std::string& expectedHash) {
  // Holds the provider: the install finishes and is reported though the gallery has closed.
  dataQueue_->async([self = shared_from_this(), productID, archive = std::move(archive), expectedHash,
                     packs = packsDirectory_, limits = limits_] {
    std::optional<std::string> failure;
    auto digest = sha256OfFile(archive);
    // Checked before unpacking, so an archive that differs from the listed one is not extracted.
    // The comparison is exact text, letter case included, and an unreadable file fails here too.
    if (!digest || *digest != expectedHash) {
      failure = "the pack's SHA-256 differs from the store's";
    } else if (auto installed = installThemePackArchive(archive, productID, packs, limits); !installed) {
      failure = installed.message();
    }
    // Removes the folder that didFinishDownloadingToURL released, whatever the outcome; an error
    // here is ignored and does not turn an installed pack into a failure.
    std::error_code ec;
    std::filesystem::remove_all(archive.parent_path(), ec);
    platform::DispatchQueue::main().async([self, productID, failure] {
      if (failure)
        self->reportFailure(productID, *failure);
      else
        self->reportInstalled(productID);
    });
  });
}

void ThemePackProvider::reportProgress(const std::string& productID, float fraction) {
  // Updates an existing entry without creating one, since a new entry would mark the pack as
  // installing.
  if (auto it = installing_.find(productID); it != installing_.end()) it->second = fraction;
  if (auto source = dataSource_.lock()) source->downloadProgress(productID, fraction);
}

void ThemePackProvider::reportFailure(const std::string& productID, const std::string& reason) {
  // Erased before the data source is told, so a handler that calls installPack again is not
  // refused because of the install that just ended.
  installing_.erase(productID);
  platform::printLine("theme pack " + productID + " not installed: " + reason);
  if (auto source = dataSource_.lock()) source->downloadFailed(productID);
}

void ThemePackProvider::reportInstalled(const std::string& productID) {
  installing_.erase(productID);
  // With the gallery closed nobody is told, yet the pack is already in its folder.
  if (auto source = dataSource_.lock()) {
    source->installedThemePacksChanged();
    source->downloadFinished(productID);
  }
}

}  // namespace orvala
