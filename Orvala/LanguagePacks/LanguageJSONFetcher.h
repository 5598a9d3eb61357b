#pragma once
// The language-pack index: fetched from the language-pack store ("index-3.json" under its base
// URL) in a background URL session of its own, and kept as "LanguagePacks/cache.json" in the
// shared container, where the store screen reads it back (also while offline).
//
// The cache is replaced only by a good index: a 2xx answer whose body parses as a JSON object
// with a "packs" array. It is written to a temporary file and renamed over the old one, so
// readers see the old index or the new one, never a part. An error answer, a body that is not
// an index, a failed write and a transport failure leave the cache as it was and are reported
// as errorDownloadingLanguageList; a stored index as didFinishDownloadingLanguageList.
//
// One request per session: the session is invalidated when its request has ended (whatever the
// outcome), and a later request makes a new one.
//
// Threads: the public methods run on the caller's thread (the main thread for the store
// screen); the session's delegate calls, the cache write and every receiver call run on the
// session's serial delegate queue. The session and task fields are locked.
//
// Ownership: make it with std::make_shared (it hands itself to its sessions as their delegate,
// which they hold until invalidated). The receiver is held weakly.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Orvala/LanguagePacks/DownloadReceiver.h"
#include "Platform/foundation/Error.h"
#include "Platform/foundation/JSON.h"
#include "Platform/network/URLSession.h"

namespace orvala {

class LanguageJSONFetcher : public platform::URLSessionDelegate,
                            public std::enable_shared_from_this<LanguageJSONFetcher> {
 public:
  static constexpr const char* kIndexSessionIdentifier = "com.orvala.Orvala.indexjsondownloader";
  // The number of the index format this program reads.
  const std::string currentLanguageIndexNumber = "3";

  // Points at "LanguagePacks/" of the shared container.
  LanguageJSONFetcher();

  std::filesystem::path languageDirectoryURL() const;
  void setLanguageDirectoryURL(std::filesystem::path folder);
  void setDownloadReceiver(std::weak_ptr<DownloadReceiver> receiver);

  // Creates the folder with its missing parents; succeeds when it exists afterwards (an existing
  // folder is success, its contents untouched). A failure is also logged.
  platform::Status initializeDirectory();

  // The index session: made when there is none or the last one has had its request.
  std::shared_ptr<platform::URLSession> configureURLSession();

  // Requests urlBase + "3.json"; without a base, the store's base URL followed by "index-".
  // A failure, also logged, and no request when no valid URL results.
  platform::Status downloadLanguagesIndexWithUrlBase(std::optional<std::string> urlBase = std::nullopt);

  // "cache.json" parsed; none when it cannot be read, JSON null when it does not parse.
  std::optional<platform::JSONValue> cachedLanguageIndex() const;

  // The session of the last request, or none before the first.
  std::shared_ptr<platform::URLSession> session() const;
  std::shared_ptr<platform::URLSessionDownloadTask> currentDownloadTask() const;

  // Whether a body is an index this program reads: a JSON object with a "packs" array.
  static bool isLanguageIndex(const platform::JSONValue& index);

  // URL-session delegate (on the session's queue).
  void didFinishDownloadingToURL(platform::URLSession& session, platform::URLSessionDownloadTask& task,
                                 const std::filesystem::path& location) override;
  void didCompleteWithError(platform::URLSession& session, platform::URLSessionTask& task,
                            const std::optional<platform::URLError>& error) override;

 private:
  // Checks and stores the downloaded index; the failure says why it was not stored.
  platform::Status storeIndex(const platform::URLSessionDownloadTask& task,
                              const std::filesystem::path& location) const;
  std::shared_ptr<DownloadReceiver> receiver() const;

  mutable std::mutex mutex_;
  std::filesystem::path languageDirectoryURL_;
  std::weak_ptr<DownloadReceiver> downloadReceiver_;
  std::shared_ptr<platform::URLSession> session_;
  bool sessionUsed_ = false;
  std::shared_ptr<platform::URLSessionDownloadTask> currentDownloadTask_;
  // Whether the running request's index was stored (set on the delegate queue).
  bool indexStored_ = false;
  std::optional<std::string> failure_;
};

}  // namespace orvala
