/*
 * A start checks the address, resets the per-download fields under mutex_ and resumes a new task;
 * from then on the session's callbacks drive the work. didWriteData records and forwards progress,
 * didFinishDownloadingToURL checks and installs the file and stores the result, and
 * didCompleteWithError turns that result and the transport error into the one report to the
 * receiver. The fields are the only link between these steps. mutex_ is not recursive, so receiver
 * calls, task calls and the installation are made without holding it.
 */
#include "Orvala/LanguagePacks/LanguageDownloader.h"

#include <algorithm>
#include <cerrno>

#include "Orvala/LanguagePacks/FileDigest.h"
#include "Orvala/LanguagePacks/LanguagePackInstaller.h"
#include "Orvala/LanguagePacks/StoreSettings.h"
#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"

namespace orvala {

namespace {

// A write that failed for want of room: the disk is full, or a quota or file-size limit is reached.
bool isLackOfSpace(int systemError) { return systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG; }

}  // namespace

LanguageDownloader::LanguageDownloader()
    : languageDirectoryURL_(languagePacksDirectory()), session_(platform::URLSession::sharedSession()) {}

// Only a downloader that is busy is shared; an idle one is replaced by a new one even if it is
// still alive. The weak pointer keeps none of them alive by itself.
std::shared_ptr<LanguageDownloader> LanguageDownloader::running() {
  static std::mutex mutex;
  static std::weak_ptr<LanguageDownloader> last;  // guarded by mutex
  std::lock_guard lock(mutex);
  if (auto downloader = last.lock(); downloader && downloader->isDownloading()) return downloader;
  auto downloader = std::make_shared<LanguageDownloader>();
  last = downloader;
  return downloader;
}

void LanguageDownloader::setDownloadReceiver(std::weak_ptr<DownloadReceiver> receiver) {
  std::lock_guard lock(mutex_);
  downloadReceiver_ = std::move(receiver);
}

// Returns a strong pointer, so the receiver outlives the call made on it after the lock is
// released, or null when it is gone or was never set.
std::shared_ptr<DownloadReceiver> LanguageDownloader::receiver() const {
  std::lock_guard lock(mutex_);
  return downloadReceiver_.lock();
}

// shared_from_this requires that a shared_ptr already owns the object, so this cannot be called
// from the constructor. It touches no locked field, and its callers run it before taking mutex_.
std::shared_ptr<platform::URLSession> LanguageDownloader::makePackSession() {
  auto configuration = platform::URLSessionConfiguration::backgroundSessionConfiguration(packSessionIdentifier);
  configuration.HTTPMaximumConnectionsPerHost = 1;
  configuration.timeoutIntervalForResource = 0;
  configuration.timeoutIntervalForRequest = 15;
  configuration.sharedContainerIdentifier = applicationGroupIdentifier;
  return platform::URLSession::sessionWithConfiguration(std::move(configuration), shared_from_this());
}

std::shared_ptr<platform::URLSession> LanguageDownloader::configureURLSession() {
  auto session = makePackSession();
  std::lock_guard lock(mutex_);
  session_ = session;
  return session;
}

bool LanguageDownloader::downloadSpecifiedLanguagePackWithUrlBase(std::optional<std::string> urlBase,
                                                                  const std::string& href, const std::string& shortName,
                                                                  const std::string& hash,
                                                                  std::optional<platform::IndexPath> indexPath) {
  platform::printLine(hash);
  if (!urlBase) urlBase = languagePackStoreBaseURL();
  if (!urlBase) {
    platform::printLine("error downloading language pack: no language-pack store is set");
    return false;
  }
  const std::string url = *urlBase + href;
  // Tests the joined address, because a valid base with an unsuitable href can still give an
  // invalid result.
  if (!isWebURL(url)) {
    platform::printLine("error downloading language pack: not a web address: " + url);
    return false;
  }
  std::shared_ptr<platform::URLSessionDownloadTask> task;
  {
    std::lock_guard lock(mutex_);
    // The task pointer is the mark of a running download: it is set below and cleared only in
    // didCompleteWithError.
    if (currentDownloadTask_) {
      platform::printLine("error downloading language pack: a download is running already");
      return false;
    }
    // Drops this object's hold on the previous session before another is made with the same
    // identifier.
    session_ = nullptr;
  }
  auto session = makePackSession();
  task = session->downloadTaskWithURL(url);
  {
    // Everything the callbacks read is set before resume, since they run on another thread and
    // could otherwise see the hash, name or result of the previous download. The archive limits
    // and the receiver are kept from one download to the next.
    std::lock_guard lock(mutex_);
    session_ = session;
    currentDownloadTask_ = task;
    downloadingIndex_ = indexPath;
    knownHash_ = hash;
    expectedShortName_ = shortName;
    error_.reset();
    outOfSpace_ = false;
    installed_ = false;
    fraction_ = 0;
  }
  task->resume();
  return true;
}

bool LanguageDownloader::isDownloading() const {
  std::lock_guard lock(mutex_);
  return currentDownloadTask_ != nullptr;
}

// Acts on a copy of the pointer taken under the lock, so mutex_ is free while the task works.
// isDownloading() stays true until didCompleteWithError has run for the cancelled task.
void LanguageDownloader::cancelCurrentDownload() {
  if (auto task = currentDownloadTask()) task->cancel();
}

void LanguageDownloader::pauseCurrentDownload() {
  if (auto task = currentDownloadTask()) task->suspend();
}

void LanguageDownloader::resumeCurrentDownload() {
  if (auto task = currentDownloadTask()) task->resume();
}

std::optional<std::string> LanguageDownloader::downloadingShortName() const {
  std::lock_guard lock(mutex_);
  if (!currentDownloadTask_) return std::nullopt;
  return expectedShortName_;
}

// fraction_ keeps its last value after a download ends, so the task is checked to give 0 when
// idle.
double LanguageDownloader::downloadedFraction() const {
  std::lock_guard lock(mutex_);
  return currentDownloadTask_ ? fraction_ : 0;
}

std::shared_ptr<platform::URLSession> LanguageDownloader::session() const {
  std::lock_guard lock(mutex_);
  return session_;
}

std::shared_ptr<platform::URLSessionDownloadTask> LanguageDownloader::currentDownloadTask() const {
  std::lock_guard lock(mutex_);
  return currentDownloadTask_;
}

std::optional<platform::IndexPath> LanguageDownloader::downloadingIndex() const {
  std::lock_guard lock(mutex_);
  return downloadingIndex_;
}

void LanguageDownloader::setDownloadingIndex(std::optional<platform::IndexPath> indexPath) {
  std::lock_guard lock(mutex_);
  downloadingIndex_ = indexPath;
}

std::string LanguageDownloader::knownHash() const {
  std::lock_guard lock(mutex_);
  return knownHash_;
}

std::optional<std::string> LanguageDownloader::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

bool LanguageDownloader::failedForLackOfSpace() const {
  std::lock_guard lock(mutex_);
  return outOfSpace_;
}

void LanguageDownloader::setArchiveLimits(ArchiveLimits limits) {
  std::lock_guard lock(mutex_);
  limits_ = limits;
}

void LanguageDownloader::deleteLanguagePackEntry(const std::string& name) const {
  // Keeps the removal to direct children of the language folder: ".." would name its parent, and
  // an empty name or "." the folder itself.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    platform::printLine("error deleting file: not an entry name: " + name);
    return;
  }
  const std::filesystem::path entry = languageDirectoryURL_ / name;
  const platform::FileManager& files = platform::FileManager::defaultManager();
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link whose target is gone still counts as
  // existing and is removed.
  if (!std::filesystem::exists(std::filesystem::symlink_status(entry, ec))) return;
  if (auto removed = files.removeItem(entry); !removed)
    platform::printLine("error deleting file: " + removed.message());
}

void LanguageDownloader::didWriteData(platform::URLSession&, platform::URLSessionDownloadTask&, int64_t,
                                      int64_t totalBytesWritten, int64_t totalBytesExpectedToWrite) {
  // An unknown (negative) or zero length gives no fraction worth showing.
  if (totalBytesExpectedToWrite <= 0) return;
  // 300 of 1200 bytes give 0.25. The clamp keeps the result at 1 when more bytes arrive than were
  // announced.
  double fraction = static_cast<double>(totalBytesWritten) / static_cast<double>(totalBytesExpectedToWrite);
  fraction = std::min(std::max(fraction, 0.0), 1.0);
  {
    std::lock_guard lock(mutex_);
    fraction_ = fraction;
  }
  // Called after the lock is released: receiver() and downloadingIndex() each take it themselves,
  // and the receiver may call back into this object.
  if (auto target = receiver()) target->updateDownloadingProgress(fraction, downloadingIndex());
  platform::printLine("percent downloaded: " + std::to_string(fraction));
}

platform::Status LanguageDownloader::checkAndInstall(const platform::URLSessionDownloadTask& task,
                                                     const std::filesystem::path& location) {
  std::string expectedHash, shortName;
  ArchiveLimits limits;
  {
    // Copied so that hashing and unpacking, which can take long, run without the lock and do not
    // block callers of the getters.
    std::lock_guard lock(mutex_);
    expectedHash = knownHash_;
    shortName = expectedShortName_;
    limits = limits_;
  }
  auto response = task.response();
  // Comes before the hash so that an error answer is reported with its status code and not as a
  // differing hash. A missing response is shown as 0.
  if (!response || !response->isSuccess())
    return platform::Status::failure("the store answered " + std::to_string(response ? response->statusCode : 0) +
                                     " instead of the pack");
  if (expectedHash.empty()) return platform::Status::failure("the index gives no hash for the pack");
  auto digest = sha256OfFile(location);
  if (!digest) return platform::Status::failure("the downloaded pack cannot be read");
  // An exact text comparison: sha256OfFile gives lower-case digits, so a hash written in upper
  // case does not match.
  if (*digest != expectedHash)
    return platform::Status::failure("the pack's SHA-256 " + *digest + " differs from the index's " + expectedHash);
  // Passing this as the extractor's delegate brings the unzip events to the logging methods at the
  // end of this class.
  if (auto installed = installLanguagePackArchive(location, shortName, languageDirectoryURL_, limits, this);
      !installed) {
    // Recorded apart from the message so that failedForLackOfSpace() can answer without reading
    // text.
    if (isLackOfSpace(installed.systemError())) {
      std::lock_guard lock(mutex_);
      outOfSpace_ = true;
    }
    return installed;
  }
  return platform::Status::ok();
}

void LanguageDownloader::didFinishDownloadingToURL(platform::URLSession&, platform::URLSessionDownloadTask& task,
                                                   const std::filesystem::path& location) {
  platform::printLine("download complete!");
  // Runs before the lock is taken, because checkAndInstall locks mutex_ itself. The result is only
  // stored here; the receiver hears of it from didCompleteWithError.
  const platform::Status installed = checkAndInstall(task, location);
  std::lock_guard lock(mutex_);
  installed_ = installed.isOk();
  error_ = installed ? std::nullopt : std::optional(installed.message());
}

void LanguageDownloader::didCompleteWithError(platform::URLSession& session, platform::URLSessionTask&,
                                              const std::optional<platform::URLError>& error) {
  // Lets the session give up its hold on this object, its delegate, once its tasks are done.
  session.finishTasksAndInvalidate();
  bool installed = false;
  std::optional<std::string> fileError;
  std::optional<platform::IndexPath> indexPath;
  {
    std::lock_guard lock(mutex_);
    // Cleared before the receiver is told, so isDownloading() is already false during the report
    // and the receiver can start the next download from it.
    currentDownloadTask_ = nullptr;
    installed = installed_ && !error;
    // A message left by the check or installation is kept, as it says more than the transport
    // error.
    if (error && !error_) error_ = error->localizedDescription;
    // Covers a disk that fills up while the archive itself is being downloaded; checkAndInstall
    // covers one that fills up during installation.
    if (error && error->code == platform::URLErrorCode::CannotWriteToFile && isLackOfSpace(error->systemError))
      outOfSpace_ = true;
    fileError = error_;
    indexPath = downloadingIndex_;
  }
  auto target = receiver();
  // With a differing hash the transfer itself succeeded, so error is empty but installed is false,
  // and the failure report below is sent. A cancellation takes this branch although nothing was
  // installed.
  if (installed || (error && error->isCancellation())) {
    if (target) target->didFinishDownloadingLanguagePack(indexPath);
    return;
  }
  // The two lines separate the causes: a pack refused after a complete transfer logs "none" for
  // the network and the reason under the file error.
  platform::printLine("network error: " + (error ? error->localizedDescription : std::string("none")));
  platform::printLine("file error: " + fileError.value_or("none"));
  if (target) target->errorDownloadingLanguagePack(indexPath);
}

void LanguageDownloader::willUnzipArchive(const std::filesystem::path& archive, const ArchiveGlobalInfo& info) {
  platform::printLine("will unzip " + archive.string() + " (" + std::to_string(info.numberOfEntries) + " entries)");
}

void LanguageDownloader::unzipProgress(std::uint64_t done, std::uint64_t total) {
  platform::printLine("unzip progress " + std::to_string(done) + " of " + std::to_string(total));
}

void LanguageDownloader::didUnzipArchive(const std::filesystem::path& archive, const ArchiveGlobalInfo&,
                                         const std::filesystem::path& destination) {
  platform::printLine("did unzip " + archive.string() + " into " + destination.string());
}

}  // namespace orvala
