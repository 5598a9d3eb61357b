#pragma once
// Shared ground for the app's store tests: one platform root for the whole test program (the
// shared container's path is fixed once per process), emptied store folders in the container
// before each test, a loopback store serving a folder of the test's own, zip archives written
// by the test, and a download receiver that records what it hears.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Orvala/LanguagePacks/DownloadReceiver.h"
#include "Platform/foundation/Mutex.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "tools/orvala-store/src/StoreServer.h"

namespace orvala::testing {

std::filesystem::path testRoot();
// The main bundle of the tests (the keyboard definitions of Resources/).
std::filesystem::path bundleDirectory();

struct ZipEntry {
  std::string name;
  std::string contents;
  // Unix file mode recorded in the entry (0: none recorded). 0120777 marks a symbolic link.
  unsigned mode = 0;
};
// Writes a zip archive of the entries, in order.
void writeZip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries);
// The files of a small reference folder that the engine loads, as archive entries: a language
// pack's engine files (made once per process).
std::vector<ZipEntry> referenceFolderEntries();
// Bytes that do not compress (the same for the same size).
std::string randomBytes(size_t size);
// The archive's SHA-256, lower-case.
std::string sha256(const std::filesystem::path& file);
// Waits (real time, at most `seconds`) until another thread has made the condition true.
bool eventually(const std::function<bool()>& condition, double seconds = 20);
std::string readText(const std::filesystem::path& file);
void writeText(const std::filesystem::path& file, const std::string& contents);

// A loopback store over a fresh folder.
class TestStore {
 public:
  TestStore();
  ~TestStore();
  const std::filesystem::path& root() const { return root_; }
  std::string baseURL() const { return server_->baseURL(); }
  orvalastore::StoreServer& server() { return *server_; }

 private:
  platform::TemporaryDirectory folder_{"orvala-store-test"};
  std::filesystem::path root_;
  std::unique_ptr<orvalastore::StoreServer> server_;
};

// A server on 127.0.0.1 that answers every request with one status and one body, as a store's
// front end does with an error document in the store's own format.
class ErrorPageServer {
 public:
  ErrorPageServer(int status, std::string body);
  ~ErrorPageServer();
  std::string baseURL() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Every test starts with empty "LanguagePacks/" and "ThemePacks/" folders (removed), an empty
// shared suite and no store URL set; it gets a scratch folder and a store of its own.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path scratch() const { return scratch_.path(); }
  TestStore& store() { return *store_; }

 private:
  platform::TemporaryDirectory scratch_{"orvala-store-scratch"};
  std::unique_ptr<TestStore> store_;
};

// What a DownloadReceiver heard, in order, with the threads.
class RecordingReceiver : public DownloadReceiver {
 public:
  struct Call {
    std::string name;
    std::optional<platform::IndexPath> indexPath = std::nullopt;
    double progress = 0;
    std::thread::id thread = {};
  };

  void didFinishDownloadingLanguageList() override { note({"listFinished"}); }
  void errorDownloadingLanguageList() override { note({"listError"}); }
  void updateDownloadingProgress(double progress, std::optional<platform::IndexPath> indexPath) override {
    note({"progress", indexPath, progress});
  }
  void didFinishDownloadingLanguagePack(std::optional<platform::IndexPath> indexPath) override {
    note({"packFinished", indexPath});
  }
  void errorDownloadingLanguagePack(std::optional<platform::IndexPath> indexPath) override {
    note({"packError", indexPath});
  }

  // Waits (real time, bounded) for the first call that is not progress.
  bool waitForOutcome(double seconds = 30);
  // Waits for a progress call.
  bool waitForProgress(double seconds = 30);
  std::vector<Call> calls() const;
  // The names of the calls other than progress.
  std::vector<std::string> outcomes() const;
  std::vector<double> progress() const;

 private:
  void note(Call call);
  template <typename Condition>
  bool waitFor(Condition condition, double seconds);

  mutable platform::Mutex mutex_;
  std::condition_variable changed_;
  std::vector<Call> calls_ GUARDED_BY(mutex_);
};

}  // namespace orvala::testing
