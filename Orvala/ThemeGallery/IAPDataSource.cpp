/*
 * Keeps the gallery's list of theme packs by merging those found in the documents folder with
 * those the store offers, and tells a receiver when it changes. Folder work runs on one serial
 * queue and its results go back to the main queue, where the pack maps are changed. Two flows end
 * in updateAllThemePacks: a scan of the folder, and the provider's notice that details have
 * arrived for the catalogue. Installing is left to the provider, whose progress and failure
 * reports become pack states here. Queued blocks hold the source weakly, so work that outlives it
 * does nothing.
 */
#include "Orvala/ThemeGallery/IAPDataSource.h"

#include <algorithm>

#include "Orvala/LanguagePacks/StoreSettings.h"
#include "Orvala/ThemeGallery/ThemePackFolders.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/network/URLSession.h"

namespace orvala {

namespace fs = std::filesystem;

IAPDataSource::IAPDataSource(std::weak_ptr<StoreDataReceiver> delegate)
    : THEME_DOCUMENTS_DIR(themePacksDirectory()),
      DATA_QUEUE(platform::DispatchQueue::makeSerial("Orvala.IAPDataQueue")),
      remoteAssetsBaseURL_(themeStoreBaseURL()),
      delegate_(std::move(delegate)) {}

// The provider and the queued blocks need pointers to a source that is already owned, so this work
// cannot sit in the constructor. Migration must be queued before the scan: the queue is serial, so
// the first scan already finds the packs copied from the bundle.
std::shared_ptr<IAPDataSource> IAPDataSource::make(std::weak_ptr<StoreDataReceiver> delegate) {
  std::shared_ptr<IAPDataSource> source(new IAPDataSource(std::move(delegate)));
  source->provider_ = ThemePackProvider::forDataSource(source, source->remoteAssetsBaseURL_,
                                                       source->THEME_DOCUMENTS_DIR, source->DATA_QUEUE);
  source->requestCatalogue();
  source->migrateThemesFromBundle();
  source->scanInstalledThemePacks();
  return source;
}

std::optional<std::string> IAPDataSource::remoteAssetURL(const std::string& relativePath) const {
  // No store and an empty path both give no URL. A path of "//a/b.png" becomes the base followed
  // by "a/b.png".
  if (!remoteAssetsBaseURL_ || relativePath.empty()) return std::nullopt;
  // The base ends in "/": a path that starts with one would name another folder of the host.
  std::string path = relativePath;
  while (!path.empty() && path.front() == '/') path.erase(path.begin());
  return *remoteAssetsBaseURL_ + path;
}

// Each way to fail logs a line and returns, leaving the catalogue held so far in place. Only a
// JSON object gets through, since its keys are used as product IDs.
void IAPDataSource::requestCatalogue() {
  if (!remoteAssetsBaseURL_) {
    platform::printLine("theme catalogue not requested: no theme store is set");
    return;
  }
  std::weak_ptr<IAPDataSource> weak = weak_from_this();
  auto handler = [weak](std::optional<std::string> data, std::optional<platform::HTTPURLResponse> response,
                        std::optional<platform::URLError> error) {
    if (error) {
      platform::printLine(error->localizedDescription);
      return;
    }
    if (!data || !response || !response->isSuccess()) {
      // Status 0 in the log means that no response came at all.
      platform::printLine("theme catalogue not read: the store answered " +
                          std::to_string(response ? response->statusCode : 0));
      return;
    }
    auto catalogue = platform::JSONValue::parse(*data);
    if (!catalogue || !catalogue->isObject()) {
      platform::printLine("theme catalogue not read: " +
                          (catalogue ? std::string("the answer is not a JSON object") : catalogue.message()));
      return;
    }
    // Parsing is done by now; just the finished value goes to the main queue, where the stored
    // catalogue is replaced.
    platform::DispatchQueue::main().async([weak, catalogue = std::move(catalogue).value()]() mutable {
      if (auto source = weak.lock()) source->catalogueArrived(std::move(catalogue));
    });
  };
  // A data task is created suspended, so without resume nothing would be sent.
  platform::URLSession::sharedSession()
      ->dataTaskWithURL(*remoteAssetsBaseURL_ + REMOTE_JSON_FILENAME, std::move(handler))
      ->resume();
}

void IAPDataSource::catalogueArrived(platform::JSONValue catalogue) {
  // Stored before the provider hears of it, because availableThemePacksChanged reads each pack's
  // entry from here.
  remotelyAvailableAssets_ = std::move(catalogue);
  const std::vector<std::string> keys = remotelyAvailableAssets_.keys();
  provider_->catalogueStored(std::set<std::string>(keys.begin(), keys.end()));
}

void IAPDataSource::migrateThemesFromBundle() {
  const platform::FileManager& files = platform::FileManager::defaultManager();
  // The folder is made at once, on the calling thread, ahead of the queued copying. A failure is
  // logged and the rest still runs.
  if (!files.fileExists(THEME_DOCUMENTS_DIR)) {
    if (auto created = files.createDirectory(THEME_DOCUMENTS_DIR, true); !created)
      platform::printLine("error initializing theme directory with message: " + created.message());
  }
  DATA_QUEUE->async([weak = weak_from_this()] {
    auto source = weak.lock();
    if (!source) return;
    removeStagingFolders(source->THEME_DOCUMENTS_DIR);
    const fs::path resources = platform::Bundle::main()->resourcePath();
    for (const std::string& name : BUNDLE_IAP_FOLDERS) {
      const fs::path destination = source->THEME_DOCUMENTS_DIR / name;
      // With an error code the check does not throw; a status that cannot be read counts as
      // absent, and the theme is copied.
      std::error_code ec;
      // Present and readable: left alone, whatever its version.
      if (fs::exists(fs::symlink_status(destination, ec)) && readThemePackDescription(destination)) continue;
      // Reached when the folder is missing or its description cannot be read. One failed copy is
      // logged and the loop goes on to the next theme.
      if (auto copied = copyThemePackFolder(resources / name, source->THEME_DOCUMENTS_DIR, name); !copied)
        platform::printLine("error copying bundled theme with message: " + copied.message());
    }
  });
}

// Reads the folders on the serial queue but changes the map on the main queue. An unreadable
// documents folder gives an empty result, and the receiver is still notified.
void IAPDataSource::scanInstalledThemePacks() {
  DATA_QUEUE->async([weak = weak_from_this()] {
    std::vector<std::shared_ptr<ThemePack>> found;
    if (auto source = weak.lock()) {
      auto listing = platform::FileManager::defaultManager().contentsOfDirectory(source->THEME_DOCUMENTS_DIR);
      if (listing) {
        for (const std::string& name : listing.value()) {
          // The empty test has to come first, as front() on an empty string is undefined.
          if (name.empty() || name.front() == '.') continue;
          const fs::path folder = source->THEME_DOCUMENTS_DIR / name;
          if (auto description = readMatchingThemePackDescription(folder))
            found.push_back(std::make_shared<InstalledThemePack>(*description, folder));
        }
      }
    }
    platform::DispatchQueue::main().async([weak, found = std::move(found)] {
      auto source = weak.lock();
      if (!source) return;
      // Packs are entered by product ID, so a rescan replaces the object of a pack already known.
      for (const auto& pack : found) source->installedThemePacks_[pack->productID()] = pack;
      source->updateAllThemePacks();
      if (auto receiver = source->receiver()) receiver->dataSourceChangedForProductID(std::nullopt);
    });
  });
}

// An installed pack wins over a buyable one with the same ID, because emplace leaves existing keys
// alone: installed {a} and available {a, b} give a as installed and b as buyable.
void IAPDataSource::updateAllThemePacks() {
  std::map<std::string, std::shared_ptr<ThemePack>> merged = installedThemePacks_;
  for (const auto& [id, pack] : availableThemePacks_) merged.emplace(id, pack);
  std::set<std::string> added;
  // Must run before the list is replaced below, or nothing would count as new. A pack that turns
  // from buyable to installed keeps its ID and so is not reported as an insertion.
  for (const auto& [id, pack] : merged)
    if (!allThemePacksList_.count(id)) added.insert(id);
  allThemePacksList_ = merged;
  allThemePacks_.clear();
  for (const auto& [id, pack] : merged) allThemePacks_.push_back(pack);
  std::sort(allThemePacks_.begin(), allThemePacks_.end(),
            [](const auto& a, const auto& b) { return a->tag() < b->tag(); });
  // Sections are positions in the new order: if B joins packs tagged A and C, the list becomes A,
  // B, C and section 1 is reported. The receiver is called last, when the list and the map both
  // hold the new packs.
  std::set<size_t> sections;
  for (size_t i = 0; i < allThemePacks_.size(); ++i)
    if (added.count(allThemePacks_[i]->productID())) sections.insert(i);
  if (!sections.empty())
    if (auto target = receiver()) target->insertSections(sections);
}

// Makes a new pack object for every ID with details, so a state held by the old object would be
// lost; that is why a running install's progress is asked for again. An install at 0.3 comes back
// as Downloading 0.3.
void IAPDataSource::availableThemePacksChanged() {
  for (const std::string& id : provider_->productIDsWithDetails()) {
    auto details = provider_->detailsForProductID(id);
    auto pack = std::make_shared<BuyableThemePack>(id, details->title, details->description, details->contentVersion,
                                                   remotelyAvailableAssets_[id]);
    // An install started from an earlier gallery is still running.
    if (auto fraction = provider_->installProgress(id)) pack->updateState(ThemePackState::Downloading(*fraction));
    availableThemePacks_[id] = std::move(pack);
  }
  updateAllThemePacks();
  if (auto target = receiver()) target->dataSourceChangedForProductID(std::nullopt);
}

void IAPDataSource::installedThemePacksChanged() { setLocalDataSourceIsDirty(true); }

// Setting true also starts a scan; setting false only records the value.
void IAPDataSource::setLocalDataSourceIsDirty(bool dirty) {
  localDataSourceIsDirty_ = dirty;
  if (dirty) scanInstalledThemePacks();
}

// The state is updated before the receiver is told, so a button refreshed from the pack shows the
// new fraction. An ID with no buyable pack changes no state, but the receiver still hears of it.
void IAPDataSource::downloadProgress(const std::string& productID, float progress) {
  if (auto it = availableThemePacks_.find(productID); it != availableThemePacks_.end())
    it->second->updateState(ThemePackState::Downloading(progress));
  if (auto target = receiver()) target->downloadProgressChangedForProductID(productID);
}

// Leaves the pack's state alone. The installed pack takes the buyable one's place in the list
// through the scan that installedThemePacksChanged starts.
void IAPDataSource::downloadFinished(const std::string& productID) {
  if (auto target = receiver()) target->downloadFinishedForProductID(productID);
}

// Back to Available, which a button shows as Initial, so the pack can be tapped again. The
// receiver gets the same call as for progress.
void IAPDataSource::downloadFailed(const std::string& productID) {
  platform::printLine("failed product ID: " + productID);
  if (auto it = availableThemePacks_.find(productID); it != availableThemePacks_.end())
    it->second->updateState(ThemePackState::Available());
  if (auto target = receiver()) target->downloadProgressChangedForProductID(productID);
}

bool IAPDataSource::installThemePack(const std::string& productID) {
  // A refusal changes no state and notifies nobody; the caller learns of it from the result alone,
  // which is what makes BuyButtonView read the pack's state again.
  if (!provider_->installPack(productID)) return false;
  // Downloading from the start, before the first progress report: every button bound to the
  // pack follows at once, and none of them offers to install it a second time.
  if (auto it = availableThemePacks_.find(productID); it != availableThemePacks_.end())
    it->second->updateState(ThemePackState::Downloading(0));
  if (auto target = receiver()) target->downloadProgressChangedForProductID(productID);
  return true;
}

}  // namespace orvala
