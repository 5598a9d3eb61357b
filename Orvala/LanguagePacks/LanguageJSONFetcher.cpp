/*
 * Downloads the language index, checks it, replaces the stored copy and tells the receiver how it
 * ended. downloadLanguagesIndexWithUrlBase resets the outcome fields and starts the task,
 * didFinishDownloadingToURL stores the body and records the outcome, and didCompleteWithError
 * reads that outcome and notifies the receiver. The mutex guards the fields shared by the caller's
 * thread and the delegate queue; it is released before file work and receiver calls.
 */
#include "Orvala/LanguagePacks/LanguageJSONFetcher.h"

#include "Orvala/LanguagePacks/StoreSettings.h"
#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"

namespace orvala {

LanguageJSONFetcher::LanguageJSONFetcher() : languageDirectoryURL_(languagePacksDirectory()) {}

// Returns a copy made under the lock, so a caller can go on using the path while another thread
// sets a new one.
std::filesystem::path LanguageJSONFetcher::languageDirectoryURL() const {
  std::lock_guard lock(mutex_);
  return languageDirectoryURL_;
}

void LanguageJSONFetcher::setLanguageDirectoryURL(std::filesystem::path folder) {
  std::lock_guard lock(mutex_);
  languageDirectoryURL_ = std::move(folder);
}

void LanguageJSONFetcher::setDownloadReceiver(std::weak_ptr<DownloadReceiver> receiver) {
  std::lock_guard lock(mutex_);
  downloadReceiver_ = std::move(receiver);
}

// Returns a strong reference, or null when the receiver is gone. The mutex is free again before
// the caller uses it, so a receiver may call back into the fetcher without deadlock.
std::shared_ptr<DownloadReceiver> LanguageJSONFetcher::receiver() const {
  std::lock_guard lock(mutex_);
  return downloadReceiver_.lock();
}

std::shared_ptr<platform::URLSession> LanguageJSONFetcher::session() const {
  std::lock_guard lock(mutex_);
  return session_;
}

std::shared_ptr<platform::URLSessionDownloadTask> LanguageJSONFetcher::currentDownloadTask() const {
  std::lock_guard lock(mutex_);
  return currentDownloadTask_;
}

platform::Status LanguageJSONFetcher::initializeDirectory() {
  const std::filesystem::path folder = languageDirectoryURL();
  platform::Status created = platform::FileManager::defaultManager().createDirectory(folder, true);
  // Success is confirmed by looking at the path itself, so something other than a folder at that
  // place is reported as a failure.
  if (created && !platform::FileManager::defaultManager().isDirectory(folder))
    created = platform::Status::failure(folder.string() + " is not a folder");
  if (!created) platform::printLine("error creating directory: " + created.message());
  return created;
}

std::shared_ptr<platform::URLSession> LanguageJSONFetcher::configureURLSession() {
  std::lock_guard lock(mutex_);
  // A session that has had its request is being invalidated (perhaps not yet finished): a
  // task made on it now would be refused.
  if (!session_ || sessionUsed_) {
    auto configuration = platform::URLSessionConfiguration::backgroundSessionConfiguration(kIndexSessionIdentifier);
    configuration.HTTPMaximumConnectionsPerHost = 1;
    configuration.timeoutIntervalForRequest = 120;
    configuration.timeoutIntervalForResource = 120;
    configuration.sharedContainerIdentifier = applicationGroupIdentifier;
    session_ = platform::URLSession::sessionWithConfiguration(std::move(configuration), shared_from_this());
    sessionUsed_ = false;
  }
  return session_;
}

// A refusal returns before any session or task is made, so the receiver hears nothing and the
// caller must act on the returned status.
platform::Status LanguageJSONFetcher::downloadLanguagesIndexWithUrlBase(std::optional<std::string> urlBase) {
  const auto refuse = [](const std::string& why) {
    platform::printLine("error retrieving remote index.json: " + why);
    return platform::Status::failure(why);
  };
  if (!urlBase) {
    auto base = languagePackStoreBaseURL();
    if (!base) return refuse("no language-pack store is set");
    urlBase = *base + "index-";
  }
  const std::string url = *urlBase + currentLanguageIndexNumber + ".json";
  if (!isWebURL(url)) return refuse("not a web address: " + url);
  auto session = configureURLSession();
  auto task = session->downloadTaskWithURL(url);
  {
    // The fields are reset before resume, because the delegate may run on another thread right
    // after it; a later reset could wipe out a fresh result. sessionUsed_ makes the next request
    // build a new session.
    std::lock_guard lock(mutex_);
    sessionUsed_ = true;
    currentDownloadTask_ = task;
    indexStored_ = false;
    failure_.reset();
  }
  task->resume();
  return platform::Status::ok();
}

// The packs array may be empty: {"packs": []} is accepted, while [] and {"packs": {}} are not.
bool LanguageJSONFetcher::isLanguageIndex(const platform::JSONValue& index) {
  return index.isObject() && index["packs"].isArray();
}

platform::Status LanguageJSONFetcher::storeIndex(const platform::URLSessionDownloadTask& task,
                                                 const std::filesystem::path& location) const {
  // A finished download may still be an error answer, so the status is checked before the body: a
  // 404 fails with "the store answered 404", and a missing response counts as 0.
  auto response = task.response();
  if (!response || !response->isSuccess())
    return platform::Status::failure("the store answered " + std::to_string(response ? response->statusCode : 0));
  const platform::FileManager& files = platform::FileManager::defaultManager();
  auto body = files.readFile(location);
  if (!body) return platform::Status::failure("the downloaded index cannot be read: " + body.message());
  auto index = platform::JSONValue::parse(body.value());
  if (!index || !isLanguageIndex(index.value()))
    return platform::Status::failure("the answer is not a language-pack index");
  // The received bytes are written unchanged, and only after every check has passed, so a bad
  // answer never touches the old cache.
  if (auto written = files.writeFile(languageDirectoryURL() / "cache.json", body.value(), true); !written)
    return platform::Status::failure("cache.json cannot be written: " + written.message(), written.systemError());
  return platform::Status::ok();
}

void LanguageJSONFetcher::didFinishDownloadingToURL(platform::URLSession&, platform::URLSessionDownloadTask& task,
                                                    const std::filesystem::path& location) {
  // This must run before the mutex is taken: storeIndex calls languageDirectoryURL, which locks
  // the same non-recursive mutex and would otherwise deadlock.
  const platform::Status stored = storeIndex(task, location);
  std::lock_guard lock(mutex_);
  indexStored_ = stored.isOk();
  failure_ = stored ? std::nullopt : std::optional(stored.message());
}

void LanguageJSONFetcher::didCompleteWithError(platform::URLSession& session, platform::URLSessionTask&,
                                               const std::optional<platform::URLError>& error) {
  bool stored = false;
  std::optional<std::string> failure;
  {
    std::lock_guard lock(mutex_);
    // Both conditions are needed: an index that was stored but followed by a transport error is
    // still reported as an error.
    stored = indexStored_ && !error;
    failure = failure_;
  }
  // The session and the fetcher hold each other, and invalidating the session ends that cycle. It
  // comes before the receiver call, so a receiver that asks for the index again gets a new
  // session.
  session.finishTasksAndInvalidate();
  auto target = receiver();
  if (stored) {
    if (target) target->didFinishDownloadingLanguageList();
    return;
  }
  // The log prefers the transport error, then the reason storing failed, and falls back to a fixed
  // text when neither exists.
  platform::printLine("error retrieving remote index.json: " +
                      (error ? error->localizedDescription : failure.value_or("no index arrived")));
  if (target) target->errorDownloadingLanguageList();
}

// Reads the file at every call and keeps nothing in memory, so a newly stored index is seen at
// once.
std::optional<platform::JSONValue> LanguageJSONFetcher::cachedLanguageIndex() const {
  auto contents = platform::FileManager::defaultManager().readFile(languageDirectoryURL() / "cache.json");
  if (!contents) return std::nullopt;
  auto parsed = platform::JSONValue::parse(contents.value());
  return parsed ? parsed.value() : platform::JSONValue();
}

}  // namespace orvala
