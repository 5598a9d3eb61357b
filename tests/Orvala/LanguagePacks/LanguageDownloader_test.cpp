// Language-pack downloads against the loopback store: a pack arrives with progress, is checked,
// installed and then loaded by the engine; every checksum failure, hostile archive, dropped
// connection and cancel reports one error (or, for the cancel, one finish) and leaves nothing
// half-installed.
#include "Orvala/LanguagePacks/LanguageDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <latch>
#include <thread>

#include "Orvala/LanguagePacks/support/StoreTestSupport.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Wordloom/CDisambiguator.h"
#include "Wordloom/support/ObjectTestSupport.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;
using testing::ZipEntry;

// The first literal ends in an opening quote and the last begins with the closing one, so
// info("fr") starts {"shortname": "fr", "name": "Test". The name is pasted in unescaped: it must
// hold no quote or backslash, which "../x" also satisfies.
std::string info(const std::string& shortName) {
  return R"({"shortname": ")" + shortName + R"(", "name": "Test", "date": "2026-12-01", "jsonformat": 3})";
}

// The reference files of a small lexicon, as archive entries.
std::vector<ZipEntry> referenceEntries(const objecttest::LanguageFolders& folders) {
  std::vector<ZipEntry> entries;
  // Only the folder's top level is read, and entries carry bare file names, so the files sit at
  // the root of the archive beside info.json.
  for (const auto& file : fs::directory_iterator(folders.referenceDir))
    entries.push_back({file.path().filename().string(), testing::readText(file.path())});
  return entries;
}

// A pack the engine can load: a small reference folder's files, the pack's info.json and, for a
// download of some length, `padding` bytes in a file the engine does not read.
std::vector<ZipEntry> soundPack(const std::string& shortName, std::string padding = {}) {
  auto entries = testing::referenceFolderEntries();
  entries.push_back({"info.json", info(shortName)});
  // Without padding no entry is added at all, so the default pack holds just the reference files
  // and info.json.
  if (!padding.empty()) entries.push_back({"padding.bin", std::move(padding)});
  return entries;
}

// soundPack with one of its files replaced (or left out, for contents of nullopt).
std::vector<ZipEntry> soundPackWith(const std::string& file, std::optional<std::string> contents) {
  // Built on the "fr" pack, so info.json agrees with the short name the tests use by default and
  // the changed file is the only thing wrong. A name that matches no entry gives the pack back
  // unchanged.
  std::vector<ZipEntry> entries;
  for (ZipEntry& entry : soundPack("fr")) {
    if (entry.name != file)
      entries.push_back(std::move(entry));
    else if (contents)
      entries.push_back({file, *contents});
  }
  return entries;
}

// Gives each test its own downloader and receiver on top of the base fixture's store. Tests that
// loop over cases keep the one downloader but swap in a new receiver, so each case's list of
// outcomes starts empty.
class LanguageDownloaderTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    testing::StoreTest::SetUp();
    // The main run loop is reached statically, not owned by the fixture, so it is reset both
    // before and after a test.
    platform::RunLoop::main().reset();
    downloader = std::make_shared<LanguageDownloader>();
    receiver = std::make_shared<testing::RecordingReceiver>();
    downloader->setDownloadReceiver(receiver);
    // expectInstalledOnly iterates this directory, and a directory_iterator throws on a missing
    // one, so it must exist even where no pack gets installed.
    fs::create_directories(languagePacksDirectory());
  }
  void TearDown() override {
    platform::RunLoop::main().reset();
    // Its sessions close their connections before the store stops (which waits for open ones).
    downloader.reset();
    testing::StoreTest::TearDown();
  }

  // Serves the entries as "languages/<file>" and gives the archive's hash.
  std::string serve(const std::string& file, const std::vector<ZipEntry>& entries) {
    const fs::path archive = store().root() / "languages" / file;
    fs::create_directories(archive.parent_path());
    // Looping tests serve the same file name again and again; the previous archive is removed so
    // that each is written from nothing.
    fs::remove(archive);
    testing::writeZip(archive, entries);
    // Hashed from the finished file, so it covers the very bytes the store serves. A test that
    // passes it on gets past the checksum, and a refusal must then come from something else.
    return testing::sha256(archive);
  }
  // Gives false when the downloader refuses to start. The fixed index path lets the first test
  // check that callbacks hand back the one given here.
  bool start(const std::string& file, const std::string& shortName, const std::string& hash) {
    return downloader->downloadSpecifiedLanguagePackWithUrlBase(store().baseURL(), "languages/" + file, shortName, hash,
                                                                platform::IndexPath::forRow(2, 1));
  }
  // Starts, waits for the outcome and for the session to be done with the downloader.
  void download(const std::string& file, const std::string& shortName, const std::string& hash) {
    // A failed ASSERT returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(start(file, shortName, hash));
    ASSERT_TRUE(receiver->waitForOutcome());
    // Held here so that the session can still be asked after the downloader is done with it. The
    // outcome may be reported before the session is over, and the next case reuses the same
    // downloader, so both the invalidation and an idle delegate queue are awaited.
    auto session = downloader->session();
    EXPECT_TRUE(testing::eventually([&] { return session->isInvalidated(); }));
    session->delegateQueue()->waitUntilIdle();
  }
  // No pack folder but those named, and nothing left in the unpacking area.
  void expectInstalledOnly(std::vector<std::string> expected) {
    // Anything besides "temp" is listed, stray files as well as folders. An expected list of {}
    // therefore means that the directory holds nothing else.
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(languagePacksDirectory()))
      if (entry.path().filename() != "temp") folders.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so both lists are sorted before they are compared.
    std::sort(folders.begin(), folders.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folders, expected);
    const fs::path temp = languagePacksDirectory() / "temp";
    EXPECT_TRUE(!fs::exists(temp) || fs::is_empty(temp));
  }

  std::shared_ptr<LanguageDownloader> downloader;
  // After replacing this, pass the new one to setDownloadReceiver too, or the downloader is still
  // set to the old one while the test waits on the new.
  std::shared_ptr<testing::RecordingReceiver> receiver;
};

TEST_F(LanguageDownloaderTest, APackIsDownloadedWithProgressInstalledAndLoadedByTheEngine) {
  objecttest::LanguageFolders folders;
  auto entries = referenceEntries(folders);
  entries.push_back({"info.json", info("fr")});
  const std::string hash = serve("fr.zip", entries);
  download("fr.zip", "fr", hash);

  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"packFinished"});
  for (const auto& call : receiver->calls()) {
    EXPECT_EQ(call.indexPath, platform::IndexPath::forRow(2, 1));
    // Callbacks come on a thread other than the test's, which is why the tests wait for outcomes
    // instead of reading them straight after a start.
    EXPECT_NE(call.thread, std::this_thread::get_id());
  }
  const auto progress = receiver->progress();
  // Must be an ASSERT: front() and back() below are undefined on an empty list.
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GE(progress.front(), 0.0);
  EXPECT_DOUBLE_EQ(progress.back(), 1.0);
  EXPECT_FALSE(downloader->isDownloading());
  EXPECT_FALSE(downloader->error().has_value());
  EXPECT_EQ(downloader->knownHash(), hash);
  expectInstalledOnly({"fr"});
  EXPECT_EQ(testing::readText(languagePacksDirectory() / "fr" / "info.json"), info("fr"));

  // The "en" model only supplies the key layout the engine needs; the reference data under test is
  // the downloaded "fr" folder.
  auto model = KeyboardDataLoader().loadLanguageModel("en");
  ASSERT_TRUE(model);
  // The load callback writes to both variables by reference. They are declared before the engine,
  // so they are destroyed after it.
  bool done = false;
  wordloom::LoadResult result;
  auto engine = wordloom::CDisambiguator::initWithReferenceDir(
      (languagePacksDirectory() / "fr").string(), (scratch() / "mutable").string(),
      model->disambiguatorLayoutForMode(KeyboardMode::Mode2d), [&](const wordloom::LoadResult& r) {
        result = r;
        done = true;
      });
  // Loading finishes through a callback, so the test has to run the main loop itself until done is
  // set, with 60.0 as the limit. The callback sets done last, when result is already filled.
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return done; }, 60.0));
  EXPECT_TRUE(result.loaded()) << result.message;
}

TEST_F(LanguageDownloaderTest, ChecksumFailuresReportOneErrorAndInstallNothing) {
  // With no engine files, this archive would be refused even if its checksum were accepted. The
  // outcome alone can't show which check fired, so each case also looks for its reason in the
  // error text.
  const std::string hash = serve("fr.zip", {{"info.json", info("fr")}});
  std::string upper = hash;
  // The lambda takes unsigned char because toupper is undefined for negative values. Digits stay
  // as they are, so "ab12" becomes "AB12": the same hash value, yet refused, as the comparison is
  // case-sensitive.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  struct Case {
    const char* what;
    std::string hash;
    // When set, the store answers with this status instead of the archive. That case passes the
    // right hash, leaving the status as the only reason to refuse.
    std::optional<int> status;
    // What the failure says: each is refused by its own check.
    std::string reason;
  } cases[] = {
      {"another hash", std::string(64, '0'), std::nullopt, "differs from the index's"},
      {"the hash in capitals", upper, std::nullopt, "differs from the index's"},
      {"no hash", "", std::nullopt, "the index gives no hash for the pack"},
      {"an error page in place of the pack", hash, 404, "the store answered 404 instead of the pack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Faults are kept per path on the server, so they are cleared first to keep one case's status
    // from reaching the next.
    store().server().clearFaults();
    if (c.status) store().server().setFault("/languages/fr.zip", {orvalastore::FaultKind::Status, *c.status});
    receiver = std::make_shared<testing::RecordingReceiver>();
    downloader->setDownloadReceiver(receiver);
    download("fr.zip", "fr", c.hash);
    EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"packError"});
    ASSERT_TRUE(downloader->error().has_value());
    EXPECT_NE(downloader->error()->find(c.reason), std::string::npos) << *downloader->error();
    expectInstalledOnly({});
  }
}

TEST_F(LanguageDownloaderTest, HostileOrWrongArchivesAreRefusedAndLeaveNothing) {
  struct Case {
    const char* what;
    // An entry's optional third value is its Unix mode. 0120777 is the symbolic link type,
    // 0120000, with permissions 0777, and the entry's contents are then the link's target.
    std::vector<ZipEntry> entries;
    // The name the index claims for the pack. It normally differs from info.json only where that
    // is the point; the "../x" case makes both agree, so a mere comparison would not refuse it.
    std::string indexShortName = "fr";
    // Entry count first, then bytes. With {16, 4096}, two entries pass the count but 5000 bytes
    // exceed the size; with {2, 1 << 20}, a few bytes pass the size but three entries exceed the
    // count.
    ArchiveLimits limits = {};
  } cases[] = {
      {"zip-slip", {{"info.json", info("fr")}, {"../../escaped.txt", "x"}}},
      {"absolute path", {{"info.json", info("fr")}, {"/tmp/orvala-escaped.txt", "x"}}},
      {"symbolic link", {{"info.json", info("fr")}, {"reference.db", "/etc/passwd", 0120777}}},
      {"too large", {{"info.json", info("fr")}, {"reference.db", std::string(5000, 'x')}}, "fr", {16, 4096}},
      {"too many entries", {{"info.json", info("fr")}, {"a", "1"}, {"b", "2"}}, "fr", {2, 1 << 20}},
      {"short name differs", {{"info.json", info("de")}}},
      {"short name is a path", {{"info.json", info("../x")}}},
      {"index short name is a path", {{"info.json", info("../x")}}, "../x"},
      {"no info.json", {{"reference.db", "x"}}},
      {"info.json not JSON", {{"info.json", "{ torn"}}},
      {"info.json not an object", {{"info.json", "[\"fr\"]"}}},
      {"no engine files", {{"info.json", info("fr")}}},
      {"reference.db is garbage", soundPackWith("reference.db", std::string(8192, 'g'))},
      {"reference.db is missing", soundPackWith("reference.db", std::nullopt)},
      {"reference.ver is missing", soundPackWith("reference.ver", std::nullopt)},
      {"reference.db is cut short", soundPackWith("reference.db", std::string(100, '\0'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string hash = serve("fr.zip", c.entries);
    // Set in every case, so the tight limits of one case go back to the defaults for the next and
    // can't be what refuses it.
    downloader->setArchiveLimits(c.limits);
    receiver = std::make_shared<testing::RecordingReceiver>();
    downloader->setDownloadReceiver(receiver);
    download("fr.zip", c.indexShortName, hash);
    EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"packError"});
    expectInstalledOnly({});
    // From a folder directly inside the packs directory, "../../" leads to that directory's
    // parent, checked here. From one level deeper it leads to the packs directory itself, where
    // expectInstalledOnly would list the file.
    EXPECT_FALSE(fs::exists(languagePacksDirectory().parent_path() / "escaped.txt"));
    // Where a pack named "../x" would land if its short name were joined to the packs directory.
    EXPECT_FALSE(fs::exists(languagePacksDirectory().parent_path() / "x"));
    EXPECT_FALSE(fs::exists("/tmp/orvala-escaped.txt"));
  }
}

TEST_F(LanguageDownloaderTest, AnInstalledPackIsNeverReplaced) {
  testing::writeText(languagePacksDirectory() / "fr" / "info.json", info("fr"));
  testing::writeText(languagePacksDirectory() / "fr" / "reference.db", "the user's pack");
  // Complete and loadable, so the existing folder is the only thing in the way of installing it.
  const std::string hash = serve("fr.zip", soundPack("fr"));
  platform::LogCapture log;
  download("fr.zip", "fr", hash);
  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"packError"});
  // The logged message places the refusal at the final move, after the pack was fetched and
  // unpacked.
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "error moving from temporary directory"));
  EXPECT_EQ(testing::readText(languagePacksDirectory() / "fr" / "reference.db"), "the user's pack");
  expectInstalledOnly({"fr"});
}

TEST_F(LanguageDownloaderTest, ADroppedConnectionReportsAnErrorAndInstallsNothing) {
  const std::string hash = serve("fr.zip", {{"info.json", info("fr")}, {"reference.db", std::string(20000, 'r')}});
  store().server().setFault("/languages/fr.zip", {orvalastore::FaultKind::DropHalfway, 0});
  platform::LogCapture log;
  download("fr.zip", "fr", hash);
  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"packError"});
  // The hash passed in is correct, so the log line is what ties the error to the connection and
  // not to the checksum.
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "network error: "));
  expectInstalledOnly({});
}

TEST_F(LanguageDownloaderTest, ACancelMidDownloadReportsFinishedAndInstallsNothing) {
  // Random bytes hardly compress, so the archive stays near 256 KB and the slowed transfer lasts
  // long enough to be cancelled.
  const std::string hash =
      serve("fr.zip", {{"info.json", info("fr")}, {"reference.db", testing::randomBytes(256 * 1024)}});
  store().server().setFault("/languages/fr.zip", {orvalastore::FaultKind::Slow, 500, 32 * 1024});
  ASSERT_TRUE(start("fr.zip", "fr", hash));
  // Waiting for a first progress call makes sure that the cancel lands in a running transfer, and
  // that progress() is not empty when back() is read below.
  ASSERT_TRUE(receiver->waitForProgress());
  EXPECT_TRUE(downloader->isDownloading());
  downloader->cancelCurrentDownload();
  ASSERT_TRUE(receiver->waitForOutcome());
  // A cancel gives the same outcome as a completed install, so the outcome alone does not tell
  // them apart; the progress and the packs directory do.
  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"packFinished"});
  EXPECT_LT(receiver->progress().back(), 1.0);
  EXPECT_FALSE(downloader->isDownloading());
  expectInstalledOnly({});
  // Cancelling with nothing running does nothing.
  downloader->cancelCurrentDownload();
  EXPECT_EQ(receiver->outcomes().size(), 1u);
}

TEST_F(LanguageDownloaderTest, AnUnknownLengthGivesNoProgressButStillInstalls) {
  const std::string hash = serve("fr.zip", soundPack("fr", std::string(40000, 'r')));
  store().server().setFault("/languages/fr.zip", {orvalastore::FaultKind::NoLength, 0});
  download("fr.zip", "fr", hash);
  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"packFinished"});
  // A fraction needs a total to divide by. With no length the receiver gets no progress calls at
  // all, so code that waits for progress must not count on one.
  EXPECT_TRUE(receiver->progress().empty());
  expectInstalledOnly({"fr"});
}

TEST_F(LanguageDownloaderTest, OneDownloadAtATimeWatchedFromTheMainThread) {
  const std::string hash = serve("fr.zip", soundPack("fr", testing::randomBytes(128 * 1024)));
  store().server().setFault("/languages/fr.zip", {orvalastore::FaultKind::Slow, 500, 64 * 1024});
  ASSERT_TRUE(start("fr.zip", "fr", hash));
  // The refusal shows only in the return value: the single outcome checked at the end belongs to
  // the first download, which runs on undisturbed.
  EXPECT_FALSE(start("fr.zip", "fr", hash));
  // The store screen polls these on its thread while the delegate queue clears them.
  int polls = 0;
  // The values read don't matter, only that reading them while another thread changes them is
  // sound. The cap of 100000 polls ends the loop even if the flag never clears, and waitForOutcome
  // then decides.
  while (downloader->isDownloading() && polls < 100000) {
    (void)downloader->downloadingIndex();
    (void)downloader->currentDownloadTask();
    ++polls;
    std::this_thread::yield();
  }
  ASSERT_TRUE(receiver->waitForOutcome());
  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"packFinished"});
  expectInstalledOnly({"fr"});
}

// Two screens' taps on two threads at the same moment: one download starts, the other is
// refused. The store holds each request, so the first download still runs when the second start
// looks; every round is cancelled and awaited before the next.
TEST_F(LanguageDownloaderTest, OfTwoStartsAtOnceFromTwoThreadsOneIsRefused) {
  const std::string hash = serve("fr.zip", {{"info.json", info("fr")}});
  store().server().setFault("/languages/fr.zip", {orvalastore::FaultKind::Stall, 0});
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    receiver = std::make_shared<testing::RecordingReceiver>();
    downloader->setDownloadReceiver(receiver);
    // Requests add up over the rounds, so the count is taken before the taps: with 7 arrived and
    // one start accepted, the wait below is for 8.
    const size_t arrived = store().server().arrivedCount();
    // Holds each thread until the other is there too, so that the two starts overlap as closely as
    // possible. A latch can't be used twice, hence a new one per round.
    std::latch bothReady(2);
    std::atomic<int> accepted = 0;
    auto tap = [&] {
      bothReady.arrive_and_wait();
      if (start("fr.zip", "fr", hash)) ++accepted;
    };
    std::thread first(tap), second(tap);
    first.join();
    second.join();
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(downloader->isDownloading());
    // Held at the store until released, so the cancel finds it running.
    ASSERT_TRUE(store().server().waitForRequests(arrived + accepted, 20));
    // Fetched before the cancel, so that the session awaited below is the one this round started.
    auto session = downloader->session();
    downloader->cancelCurrentDownload();
    store().server().releaseStalled();
    ASSERT_TRUE(receiver->waitForOutcome());
    // The next round reuses the downloader, so this session must be finished first, or its late
    // work could mix with the new starts.
    EXPECT_TRUE(testing::eventually([&] { return session->isInvalidated(); }));
    session->delegateQueue()->waitUntilIdle();
    // EXPECT_EQ does not stop the test. After a round with no start or two, later rounds would
    // only repeat or blur the failure, so the loop ends here.
    if (accepted != 1) break;
  }
  expectInstalledOnly({});
}

TEST_F(LanguageDownloaderTest, WithoutAReceiverThePackIsInstalled) {
  const std::string hash = serve("pt-br.zip", soundPack("pt-br"));
  downloader->setDownloadReceiver({});
  ASSERT_TRUE(start("pt-br.zip", "pt-br", hash));
  // With no receiver there is no outcome to wait for, so the end is found by polling. The flag and
  // the installed file are awaited separately, with no assumption that they change together.
  EXPECT_TRUE(testing::eventually([&] { return !downloader->isDownloading(); }));
  EXPECT_TRUE(testing::eventually([&] { return fs::exists(languagePacksDirectory() / "pt-br" / "info.json"); }));
}

TEST_F(LanguageDownloaderTest, NoDownloadWithoutAUsableURL) {
  platform::LogCapture log;
  // A store setting that is not a web address gives no default base.
  ::setenv("ORVALA_STORE_URL", "file:///srv/store", 1);
  // The first call falls back to the environment's base, the second passes its own. Both are file
  // URLs, and both are refused by the return value alone, with no call to the receiver.
  EXPECT_FALSE(downloader->downloadSpecifiedLanguagePackWithUrlBase(std::nullopt, "languages/fr.zip", "fr", "00", {}));
  EXPECT_FALSE(downloader->downloadSpecifiedLanguagePackWithUrlBase("file:///", "etc/passwd", "fr", "00", {}));
  EXPECT_FALSE(downloader->isDownloading());
  EXPECT_TRUE(receiver->calls().empty());
  // The store's setting is the default base, joined to the href as it stands.
  ::setenv("ORVALA_STORE_URL", store().baseURL().c_str(), 1);
  const std::string hash = serve("fr.zip", soundPack("fr"));
  ASSERT_TRUE(downloader->downloadSpecifiedLanguagePackWithUrlBase(std::nullopt, "languages/fr.zip", "fr", hash, {}));
  ASSERT_TRUE(receiver->waitForOutcome());
  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"packFinished"});
  EXPECT_EQ(store().server().requests().back().path, "/languages/fr.zip");
}

TEST_F(LanguageDownloaderTest, DeletingAnEntry) {
  // The entry has a nested folder and file, so the delete has to remove a whole tree.
  testing::writeText(languagePacksDirectory() / "temp" / "x" / "info.json", "{}");
  downloader->deleteLanguagePackEntry("temp");
  EXPECT_FALSE(fs::exists(languagePacksDirectory() / "temp"));
  downloader->deleteLanguagePackEntry("missing");
  // Capturing starts only after the missing entry was deleted, so the message found below can only
  // come from the ".." call.
  platform::LogCapture log;
  // Joined to the packs directory, ".." names its parent; deleting that would take every installed
  // pack with it, so the directory must still exist afterwards.
  downloader->deleteLanguagePackEntry("..");
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "error deleting file"));
  EXPECT_TRUE(fs::exists(languagePacksDirectory()));
}

}  // namespace
}  // namespace orvala
