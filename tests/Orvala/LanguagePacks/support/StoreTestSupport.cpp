/*
 * Gives the store tests a private platform root, a loopback store, a server of error pages and a
 * receiver that records what it is told. The root is built once per process and shared, so
 * StoreTest::SetUp() wipes packs, themes and settings before each test and then starts a new
 * store. Downloads report from other threads: the receiver adds each call to a list under a mutex
 * and wakes the test, which waits with a time limit. Clients should be released before a server
 * stops, since stopping waits for open connections.
 */
#include "Orvala/LanguagePacks/support/StoreTestSupport.h"

#include <httplib.h>
#include <minizip/zip.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Orvala/LanguagePacks/FileDigest.h"
#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/UserDefaults.h"
#include "Wordloom/support/ObjectTestSupport.h"

namespace fs = std::filesystem;

namespace orvala::testing {
namespace {

// Its constructor points the whole process at a temporary folder: platform root, app identity and
// main bundle. The bundle gets the real keyboard layout list from the source tree.
struct Root {
  // Declared before path, which is initialized from it.
  platform::TemporaryDirectory dir{"orvala-store-root"};
  fs::path path = dir.path();
  Root() {
    platform::setPlatformRoot(path);
    platform::setProcessIdentity(platform::ProcessIdentity::App);
    const fs::path bundle = path / "Bundle";
    fs::create_directories(bundle);
    fs::copy_file(fs::path(ORVALA_SOURCE_DIR) / "Resources" / "orvala_keyboards_ios.plist",
                  bundle / "orvala_keyboards_ios.plist");
    platform::Bundle::setMainBundlePath(bundle);
  }
};

// Built on the first call and kept until the process ends, so all tests share one root.
Root& root() {
  static Root r;
  return r;
}

}  // namespace

// The first call also redirects the platform, so it has to come before any code that looks up a
// platform folder.
fs::path testRoot() { return root().path; }
fs::path bundleDirectory() { return root().path / "Bundle"; }

// Returns void because the ASSERT macros need it; a failure is recorded in the running test.
void writeZip(const fs::path& archive, const std::vector<ZipEntry>& entries) {
  zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr) << archive;
  for (const ZipEntry& entry : entries) {
    zip_fileinfo info{};
    // Zip readers on Unix take the mode from the upper 16 bits: 0100644, which is 0x81A4, becomes
    // 0x81A40000.
    info.external_fa = static_cast<uLong>(entry.mode) << 16;
    // Version made by: Unix (3), so that readers take the mode bits.
    ASSERT_EQ(zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0,
                                      -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0, 0),
              ZIP_OK)
        << entry.name;
    // An entry without contents, such as a folder, is opened and closed with no data written.
    if (!entry.contents.empty()) {
      ASSERT_EQ(zipWriteInFileInZip(zip, entry.contents.data(), static_cast<unsigned>(entry.contents.size())), ZIP_OK);
    }
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  // Closing writes the archive's directory, without which the file cannot be read as a zip.
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

std::vector<ZipEntry> referenceFolderEntries() {
  // Built on the first call and reused by later ones.
  static const objecttest::LanguageFolders folders;
  std::vector<ZipEntry> entries;
  for (const auto& file : std::filesystem::directory_iterator(folders.referenceDir))
    entries.push_back({file.path().filename().string(), readText(file.path())});
  return entries;
}

// The start state is fixed, so the same size gives the same bytes on every run, and a longer
// result begins with the shorter one.
std::string randomBytes(size_t size) {
  std::string bytes(size, '\0');
  std::uint64_t state = 0x9e3779b97f4a7c15ull;
  for (char& byte : bytes) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // Takes the top eight bits, because the low bits of such a generator repeat after short
    // periods.
    byte = static_cast<char>(state >> 56);
  }
  return bytes;
}

std::string sha256(const fs::path& file) { return sha256OfFile(file).value_or(""); }

// The condition is checked before the deadline, so it runs at least once even with a limit of
// zero. It runs on the calling thread, about every 5 ms.
bool eventually(const std::function<bool()>& condition, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A missing file reads as empty text, so a comparison fails without an exception.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const fs::path& file, const std::string& contents) {
  fs::create_directories(file.parent_path());
  // The temporary stream is closed at the end of the statement, so the file is complete when the
  // function returns.
  std::ofstream(file, std::ios::binary) << contents;
}

TestStore::TestStore() {
  root_ = folder_.path() / "store";
  fs::create_directories(root_);
  orvalastore::StoreServerOptions options;
  options.root = root_;
  options.closeConnections = true;
  server_ = std::make_unique<orvalastore::StoreServer>(options);
  auto started = server_->start();
  // EXPECT and not ASSERT, which cannot be used in a constructor.
  EXPECT_TRUE(started.isOk()) << started.message();
}

TestStore::~TestStore() { server_->stop(); }

struct ErrorPageServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
};

ErrorPageServer::ErrorPageServer(int status, std::string body) : impl_(std::make_unique<Impl>()) {
  // Answers a GET for any path. Status and body are captured by value because the handler runs
  // later, on the server's threads.
  impl_->server.Get(".*", [status, body](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(body, "application/json");
  });
  // One request per connection, so that none is kept open for a next one.
  impl_->server.set_keep_alive_max_count(1);
  // Binding before the thread starts makes the port known as soon as the constructor returns.
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  EXPECT_GT(impl_->port, 0);
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // Waits until the server runs: httplib's stop() has no effect before that, and the join in the
  // destructor could then hang.
  EXPECT_TRUE(eventually([this] { return impl_->server.is_running(); }));
}

ErrorPageServer::~ErrorPageServer() {
  // Makes listen_after_bind() return, so that the thread can be joined.
  impl_->server.stop();
  impl_->thread.join();
}

std::string ErrorPageServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }

void StoreTest::SetUp() {
  (void)testRoot();
  setGlobalLocale("en");
  ::unsetenv("ORVALA_STORE_URL");
  // The error code overloads are used because the folders and files may not exist yet; the code
  // itself is not looked at.
  std::error_code ec;
  fs::remove_all(languagePacksDirectory(), ec);
  fs::remove_all(orvala_shared_directory_url() / "ThemePacks", ec);
  auto suite = platform::UserDefaults::suite(applicationGroupIdentifier);
  ASSERT_TRUE(suite);
  // Settings outlast a test in their files, so the shared suite's file and then the standard one
  // are deleted, each followed by synchronize().
  fs::remove(suite->filePath(), ec);
  suite->synchronize();
  auto standard = platform::UserDefaults::standard();
  ASSERT_TRUE(standard);
  fs::remove(standard->filePath(), ec);
  standard->synchronize();
  ASSERT_TRUE(scratch_.valid());
  store_ = std::make_unique<TestStore>();
}

void StoreTest::TearDown() {
  store_.reset();
  ::unsetenv("ORVALA_STORE_URL");
}

void RecordingReceiver::note(Call call) {
  // Taken on the caller's thread, so a test can tell where the receiver was called.
  call.thread = std::this_thread::get_id();
  platform::MutexLock lock(mutex_);
  calls_.push_back(std::move(call));
  changed_.notify_all();
}

template <typename Condition>
bool RecordingReceiver::waitFor(Condition condition, double seconds) {
  // One deadline for the whole wait: calls that do not meet the condition wake the loop but do not
  // extend it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  platform::MutexLock lock(mutex_);
  while (!condition(calls_) && lock.waitUntil(changed_, deadline)) {
  }
  // Checked again under the lock, so a call recorded just as the time ran out still counts.
  return condition(calls_);
}

// Any call other than "progress" is an outcome, success or error. Returns at once if one is
// already recorded.
bool RecordingReceiver::waitForOutcome(double seconds) {
  return waitFor(
      [](const std::vector<Call>& calls) {
        for (const Call& c : calls)
          if (c.name != "progress") return true;
        return false;
      },
      seconds);
}

bool RecordingReceiver::waitForProgress(double seconds) {
  return waitFor(
      [](const std::vector<Call>& calls) {
        for (const Call& c : calls)
          if (c.name == "progress") return true;
        return false;
      },
      seconds);
}

// Returns a copy made under the lock, so tests can read it while further calls arrive.
std::vector<RecordingReceiver::Call> RecordingReceiver::calls() const {
  platform::MutexLock lock(mutex_);
  return calls_;
}

std::vector<std::string> RecordingReceiver::outcomes() const {
  std::vector<std::string> names;
  for (const Call& c : calls())
    if (c.name != "progress") names.push_back(c.name);
  return names;
}

std::vector<double> RecordingReceiver::progress() const {
  std::vector<double> fractions;
  for (const Call& c : calls())
    if (c.name == "progress") fractions.push_back(c.progress);
  return fractions;
}

}  // namespace orvala::testing
