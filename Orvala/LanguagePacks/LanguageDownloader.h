#pragma once
// Downloads one language pack (a zip archive the index names) from the language-pack store in a
// background URL session, reports its progress, accepts it only when its SHA-256 equals the
// index's hash, and installs it (LanguagePackInstaller.h) as "LanguagePacks/<short name>".
//
// Each download reports exactly one outcome, at its end, after the installation has finished:
//   didFinishDownloadingLanguagePack   the pack is installed, or the download was cancelled
//                                      (nothing installed; the receiver just refreshes);
//   errorDownloadingLanguagePack       anything else: a transport failure, an error answer, a
//                                      hash that differs (also an empty expected hash, or a file
//                                      that cannot be read), an archive refused, an "info.json"
//                                      that is missing, unreadable or names another language,
//                                      a pack already installed. Nothing is installed or changed.
// Progress is reported only while the store announced a positive length, as a fraction 0..1.
//
// One download at a time: start one only while isDownloading() is false (a start while one
// runs is refused). Each start makes a new session, invalidated when its download ends.
// running() hands every language screen of the process the same downloader while it downloads,
// so a screen opened during a download shows that download and cannot start a second one.
//
// Threads: the public methods may be called from any thread (the store screen uses the main
// thread); the session's delegate calls, the check, the unpacking, the installation and every
// receiver call run on the session's serial delegate queue. All fields are locked.
//
// Ownership: make it with std::make_shared (it is its sessions' delegate, held by them until
// invalidated). The receiver is held weakly.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Orvala/LanguagePacks/ArchiveExtractor.h"
#include "Orvala/LanguagePacks/DownloadReceiver.h"
#include "Platform/network/URLSession.h"

namespace orvala {

class LanguageDownloader : public platform::URLSessionDelegate,
                           public ArchiveExtractorDelegate,
                           public std::enable_shared_from_this<LanguageDownloader> {
 public:
  static constexpr const char* packSessionIdentifier = "com.feldane.Orvala.backgroundsession";

  LanguageDownloader();

  // The downloader of the pack download running in this process, else a new one.
  static std::shared_ptr<LanguageDownloader> running();

  void setDownloadReceiver(std::weak_ptr<DownloadReceiver> receiver);
  const std::filesystem::path& languageDirectoryURL() const { return languageDirectoryURL_; }

  // Starts downloading urlBase + href (joined as they stand; without a base, the store's base
  // URL) for the language `shortName` of the index, whose archive must hash to `hash`. The
  // index path comes back in every report. False, with a log line and nothing started, while a
  // download runs or when no valid URL results.
  bool downloadSpecifiedLanguagePackWithUrlBase(std::optional<std::string> urlBase, const std::string& href,
                                                const std::string& shortName, const std::string& hash,
                                                std::optional<platform::IndexPath> indexPath);

  bool isDownloading() const;
  // The short name of the language whose pack downloads, and the last fraction reported of it
  // (0 before the first); none while nothing downloads.
  std::optional<std::string> downloadingShortName() const;
  double downloadedFraction() const;
  // Cancels the running download; its end is then reported as finished. Nothing otherwise.
  void cancelCurrentDownload();
  void pauseCurrentDownload();
  void resumeCurrentDownload();

  // A pack session, stored as the current one (a download start makes its own).
  std::shared_ptr<platform::URLSession> configureURLSession();
  std::shared_ptr<platform::URLSession> session() const;
  std::shared_ptr<platform::URLSessionDownloadTask> currentDownloadTask() const;

  // The row of the running or last download; the store screen clears it once it has handled a
  // report, so a later report of the same download may carry none.
  std::optional<platform::IndexPath> downloadingIndex() const;
  void setDownloadingIndex(std::optional<platform::IndexPath> indexPath);
  std::string knownHash() const;
  // Why the last download failed, or none.
  std::optional<std::string> error() const;
  // The last download failed because the device's storage is full (its file or the unpacked
  // pack could not be written: no space, quota or file size left).
  bool failedForLackOfSpace() const;

  // Caps on the archives this downloader unpacks.
  void setArchiveLimits(ArchiveLimits limits);

  // Removes the entry of that name in "LanguagePacks/" when it exists; logs a failure. Only a
  // plain file or folder name is accepted.
  void deleteLanguagePackEntry(const std::string& name) const;

  // URL-session delegate (on the session's queue).
  void didWriteData(platform::URLSession& session, platform::URLSessionDownloadTask& task, int64_t bytesWritten,
                    int64_t totalBytesWritten, int64_t totalBytesExpectedToWrite) override;
  void didFinishDownloadingToURL(platform::URLSession& session, platform::URLSessionDownloadTask& task,
                                 const std::filesystem::path& location) override;
  void didCompleteWithError(platform::URLSession& session, platform::URLSessionTask& task,
                            const std::optional<platform::URLError>& error) override;

  // Archive-extractor events: log lines.
  void willUnzipArchive(const std::filesystem::path& archive, const ArchiveGlobalInfo& info) override;
  void unzipProgress(std::uint64_t done, std::uint64_t total) override;
  void didUnzipArchive(const std::filesystem::path& archive, const ArchiveGlobalInfo& info,
                       const std::filesystem::path& destination) override;

 private:
  std::shared_ptr<platform::URLSession> makePackSession();
  // The check and the installation of a downloaded archive; a failure says why it is not installed.
  platform::Status checkAndInstall(const platform::URLSessionDownloadTask& task, const std::filesystem::path& location);
  std::shared_ptr<DownloadReceiver> receiver() const;

  const std::filesystem::path languageDirectoryURL_;

  mutable std::mutex mutex_;
  std::weak_ptr<DownloadReceiver> downloadReceiver_;
  std::shared_ptr<platform::URLSession> session_;
  std::shared_ptr<platform::URLSessionDownloadTask> currentDownloadTask_;
  std::string knownHash_;
  std::string expectedShortName_;
  std::optional<platform::IndexPath> downloadingIndex_;
  std::optional<std::string> error_;
  bool outOfSpace_ = false;
  bool installed_ = false;
  double fraction_ = 0;
  ArchiveLimits limits_;
};

}  // namespace orvala
