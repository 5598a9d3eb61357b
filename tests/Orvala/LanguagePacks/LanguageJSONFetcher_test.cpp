// The language-pack index against the loopback store: fetched and cached; error pages, bodies
// that are not an index and transport failures leave the cache alone and are reported; the
// cache is what an offline store screen reads.
#include "Orvala/LanguagePacks/LanguageJSONFetcher.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Orvala/LanguagePacks/StoreSettings.h"
#include "Orvala/LanguagePacks/support/StoreTestSupport.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/UserDefaults.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;

// The tests compare the cache file with this text byte for byte, so the fetcher has to store the
// answer as it was received, not a re-serialized form of it.
constexpr const char* kIndex =
    R"({"packs": [{"shortname": "fr", "name": "Français", "hash": "00", "href": "languages/fr.zip"}]})";
// A valid index without packs. It differs from kIndex, so reading the cache back tells whether it
// was left alone or replaced.
constexpr const char* kOldIndex = R"({"packs": []})";

// Each test gets a running store, a fetcher and a receiver already attached to it. Tests that need
// a second outcome put a new receiver in place, because waitForOutcome() returns at once on one
// that has already recorded an outcome.
class LanguageJSONFetcherTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    // The base comes first: it deletes the language pack folder and the saved settings and starts
    // the store.
    testing::StoreTest::SetUp();
    fetcher = std::make_shared<LanguageJSONFetcher>();
    receiver = std::make_shared<testing::RecordingReceiver>();
    fetcher->setDownloadReceiver(receiver);
    // The base set-up has just removed the folder, so it is made again here. A failure at this
    // point keeps the test body from running.
    ASSERT_TRUE(fetcher->initializeDirectory());
  }
  void TearDown() override {
    // Its sessions close their connections before the store stops (which waits for open ones).
    fetcher.reset();
    testing::StoreTest::TearDown();
  }
  fs::path cache() const { return languagePacksDirectory() / "cache.json"; }
  // Fetches from the test's store and waits for the outcome.
  void fetch() {
    // The base ends in "index-" because the fetcher appends the rest of the file name: the store
    // is asked for /index-3.json.
    ASSERT_TRUE(fetcher->downloadLanguagesIndexWithUrlBase(store().baseURL() + "index-"));
    // A failed ASSERT leaves only this helper, so the caller still goes on to its own checks.
    ASSERT_TRUE(receiver->waitForOutcome());
  }

  std::shared_ptr<LanguageJSONFetcher> fetcher;
  std::shared_ptr<testing::RecordingReceiver> receiver;
};

TEST_F(LanguageJSONFetcherTest, TheIndexIsFetchedCachedAndReported) {
  testing::writeText(store().root() / "index-3.json", kIndex);
  ASSERT_TRUE(fetcher->downloadLanguagesIndexWithUrlBase(store().baseURL() + "index-"));
  // The test keeps its own pointer to the session so that its state can be watched after the
  // request has ended.
  auto session = fetcher->session();
  ASSERT_TRUE(receiver->waitForOutcome());
  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"listFinished"});
  // The receiver is called on a thread other than the one that started the request, so a receiver
  // has to guard its own state, as RecordingReceiver does with its mutex.
  EXPECT_NE(receiver->calls()[0].thread, std::this_thread::get_id());
  EXPECT_EQ(store().server().requests().back().path, "/index-3.json");
  EXPECT_EQ(testing::readText(cache()), kIndex);
  auto cached = fetcher->cachedLanguageIndex();
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached.value()["packs"][0].stringOr("shortname"), "fr");
  // The request's session is finished with; the next request gets a new one.
  EXPECT_TRUE(testing::eventually([&] { return session->isInvalidated(); }));
  // Asks for a session directly, without starting a request.
  auto next = fetcher->configureURLSession();
  EXPECT_NE(next, session);
  next->invalidateAndCancel();  // it holds the fetcher until then
  // The configuration can still be read from the session after it was invalidated.
  EXPECT_EQ(session->configuration().identifier, "com.orvala.Orvala.indexjsondownloader");
  EXPECT_EQ(session->configuration().HTTPMaximumConnectionsPerHost, 1);
}

TEST_F(LanguageJSONFetcherTest, TheDefaultBaseIsTheStoreSettingAndASecondIndexReplacesTheFirst) {
  testing::writeText(store().root() / "index-3.json", kOldIndex);
  ::setenv("ORVALA_STORE_URL", store().baseURL().c_str(), 1);
  // Without an argument the base comes from ORVALA_STORE_URL, which holds only the store's root
  // here. The fetcher adds "index-" itself, and the same /index-3.json is served.
  ASSERT_TRUE(fetcher->downloadLanguagesIndexWithUrlBase());
  ASSERT_TRUE(receiver->waitForOutcome());
  EXPECT_EQ(testing::readText(cache()), kOldIndex);

  testing::writeText(store().root() / "index-3.json", kIndex);
  // A new receiver for the second request: the first one already holds an outcome, and waiting on
  // it would return before the new answer arrived.
  auto second = std::make_shared<testing::RecordingReceiver>();
  fetcher->setDownloadReceiver(second);
  ASSERT_TRUE(fetcher->downloadLanguagesIndexWithUrlBase());
  ASSERT_TRUE(second->waitForOutcome());
  EXPECT_EQ(second->outcomes(), std::vector<std::string>{"listFinished"});
  EXPECT_EQ(testing::readText(cache()), kIndex);
}

// Each case differs in how the answer is bad, but the result has to be the same: one "listError",
// a line in the log and an unchanged cache.
TEST_F(LanguageJSONFetcherTest, AnswersThatAreNotAGoodIndexLeaveTheCacheAlone) {
  struct Case {
    const char* what;
    std::optional<int> status;  // a fault of the store, else the body below is served
    // Null leaves the file absent. An empty string still writes an empty file, as in the "error
    // page" case, where the fault supplies the status.
    const char* body;
  } cases[] = {
      {"error page", 500, ""},
      {"missing file", std::nullopt, nullptr},
      {"JSON error object", std::nullopt, R"({"error": "NoSuchKey"})"},
      {"not JSON", std::nullopt, "<html>gateway</html>"},
      {"packs not an array", std::nullopt, R"({"packs": {}})"},
  };
  // Written once for all cases, so the cache has to survive every bad answer in turn.
  testing::writeText(cache(), kOldIndex);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file and the fault of the previous case are cleared first, or they would decide this
    // one: the 500 of the first case would also answer for "missing file". Removing a file that
    // does not exist is not an error.
    fs::remove(store().root() / "index-3.json");
    store().server().clearFaults();
    if (c.status) store().server().setFault("/index-3.json", {orvalastore::FaultKind::Status, *c.status});
    if (c.body) testing::writeText(store().root() / "index-3.json", c.body);
    receiver = std::make_shared<testing::RecordingReceiver>();
    fetcher->setDownloadReceiver(receiver);
    // Made anew for each case and before the request, so that the message found below belongs to
    // this case.
    platform::LogCapture log;
    fetch();
    EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"listError"});
    EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "error retrieving remote index.json"));
    EXPECT_EQ(testing::readText(cache()), kOldIndex);
  }
}

// The body would pass as an index, so only the 403 status can tell the fetcher to refuse it.
TEST_F(LanguageJSONFetcherTest, AnErrorAnswerInTheIndexFormatIsNotTakenForTheIndex) {
  testing::writeText(cache(), kOldIndex);
  // A local object, destroyed at the end of the test body and so before TearDown() runs. That is
  // why the fetcher is released below and not left to TearDown(), whose own reset() then finds
  // nothing to do.
  testing::ErrorPageServer errorPage(403, kIndex);
  ASSERT_TRUE(fetcher->downloadLanguagesIndexWithUrlBase(errorPage.baseURL() + "index-"));
  ASSERT_TRUE(receiver->waitForOutcome());
  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"listError"});
  EXPECT_EQ(testing::readText(cache()), kOldIndex);
  fetcher.reset();  // its connection closes before the server stops
}

TEST_F(LanguageJSONFetcherTest, TheCacheIsReplacedWholeAndAFailedWriteIsReported) {
  testing::writeText(store().root() / "index-3.json", kIndex);
  // The cache is written as a new file that takes the old one's place, never rewritten in
  // place (where a reader could find it half written): a link at its name is replaced, and
  // the file it pointed to is left as it was.
  const fs::path elsewhere = scratch() / "elsewhere.json";
  testing::writeText(elsewhere, kOldIndex);
  // If the fetcher wrote through the name, the text would land in elsewhere.json and the link
  // would remain. The three checks on the files below tell the two ways apart.
  fs::create_symlink(elsewhere, cache());
  ASSERT_TRUE(fetcher->downloadLanguagesIndexWithUrlBase(store().baseURL() + "index-"));
  ASSERT_TRUE(receiver->waitForOutcome());
  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"listFinished"});
  EXPECT_FALSE(fs::is_symlink(cache()));
  EXPECT_EQ(testing::readText(cache()), kIndex);
  EXPECT_EQ(testing::readText(elsewhere), kOldIndex);

  // A cache that cannot be written (a folder holds its name): an error, not a fresh index.
  fs::remove(cache());
  // writeText() creates the parent folders, so cache.json becomes a folder with a file in it,
  // which a file cannot replace.
  testing::writeText(cache() / "in-the-way", "x");
  receiver = std::make_shared<testing::RecordingReceiver>();
  fetcher->setDownloadReceiver(receiver);
  // The store still serves the good index, so the error reported below comes from storing it and
  // not from fetching it.
  ASSERT_TRUE(fetcher->downloadLanguagesIndexWithUrlBase(store().baseURL() + "index-"));
  ASSERT_TRUE(receiver->waitForOutcome());
  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"listError"});
}

TEST_F(LanguageJSONFetcherTest, ATransportFailureIsReportedAndInvalidatesTheSession) {
  testing::writeText(cache(), kOldIndex);
  // The file written next gives the store a complete index to send, so the failure is the broken
  // connection and not a missing file.
  store().server().setFault("/index-3.json", {orvalastore::FaultKind::DropHalfway, 0});
  testing::writeText(store().root() / "index-3.json", kIndex);
  ASSERT_TRUE(fetcher->downloadLanguagesIndexWithUrlBase(store().baseURL() + "index-"));
  auto session = fetcher->session();
  ASSERT_TRUE(receiver->waitForOutcome());
  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"listError"});
  // Polled, because the session may be invalidated only after the receiver has been told.
  EXPECT_TRUE(testing::eventually([&] { return session->isInvalidated(); }));
  EXPECT_EQ(testing::readText(cache()), kOldIndex);

  // With no store listening at all.
  const std::string base = store().baseURL();
  // From here on nothing answers at the port, so the next request fails on connecting, not partway
  // through the answer.
  store().server().stop();
  receiver = std::make_shared<testing::RecordingReceiver>();
  fetcher->setDownloadReceiver(receiver);
  // The result is true even with no store listening: it says that a request was started, and the
  // failure arrives later through the receiver.
  ASSERT_TRUE(fetcher->downloadLanguagesIndexWithUrlBase(base + "index-"));
  ASSERT_TRUE(receiver->waitForOutcome());
  EXPECT_EQ(receiver->outcomes(), std::vector<std::string>{"listError"});
  EXPECT_EQ(testing::readText(cache()), kOldIndex);
}

TEST_F(LanguageJSONFetcherTest, OfflineTheCachedIndexIsRead) {
  // No cache file gives an empty optional, which differs from the damaged file further down.
  EXPECT_FALSE(fetcher->cachedLanguageIndex().has_value());
  testing::writeText(cache(), kIndex);
  auto cached = fetcher->cachedLanguageIndex();
  ASSERT_TRUE(cached);
  // elements() counts array items, so the index object itself has none although it holds "packs".
  EXPECT_EQ(cached->elements().size(), 0u);
  EXPECT_EQ(cached.value()["packs"].elements().size(), 1u);
  testing::writeText(cache(), "{ torn");
  cached = fetcher->cachedLanguageIndex();
  // A file that is not JSON gives an optional that holds a null value. Callers that test only
  // has_value() would take it for an index.
  ASSERT_TRUE(cached);
  EXPECT_TRUE(cached->isNull());
  // Looking up a key in the null value gives something that is not an array and does not fail, so
  // readers can check "packs" in the same way for both.
  EXPECT_FALSE(cached.value()["packs"].isArray());
}

TEST_F(LanguageJSONFetcherTest, WithoutAReceiverTheIndexIsStillStored) {
  testing::writeText(store().root() / "index-3.json", kIndex);
  // Takes away the receiver that SetUp() attached.
  fetcher->setDownloadReceiver({});
  ASSERT_TRUE(fetcher->downloadLanguagesIndexWithUrlBase(store().baseURL() + "index-"));
  auto session = fetcher->session();
  // With no receiver to wait on, the end of the session is the signal. The cache is read straight
  // afterwards, so it has to be written before the session is invalidated.
  EXPECT_TRUE(testing::eventually([&] { return session->isInvalidated(); }));
  EXPECT_EQ(testing::readText(cache()), kIndex);
}

TEST_F(LanguageJSONFetcherTest, NoRequestWithoutAUsableURL) {
  // One capture spans all four refused calls, and the two messages are looked for at the end.
  platform::LogCapture log;
  ::setenv("ORVALA_STORE_URL", "ftp://127.0.0.1/", 1);
  EXPECT_FALSE(fetcher->downloadLanguagesIndexWithUrlBase());  // no usable store set
  // A base passed in is held to the same rule about the scheme as the one from the settings.
  EXPECT_FALSE(fetcher->downloadLanguagesIndexWithUrlBase("ftp://127.0.0.1/index-"));
  // A relative address, with neither scheme nor host.
  EXPECT_FALSE(fetcher->downloadLanguagesIndexWithUrlBase("index-"));
  // A store set to plain http anywhere but this machine is not asked.
  ::setenv("ORVALA_STORE_URL", "http://store.example/", 1);
  EXPECT_FALSE(fetcher->downloadLanguagesIndexWithUrlBase());
  ::unsetenv("ORVALA_STORE_URL");
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "plain http off the loopback address"));
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "error retrieving remote index.json"));
  // A refusal is told by the false result and the log alone. The receiver hears nothing, so a
  // caller that waits for an outcome after false would wait in vain.
  EXPECT_TRUE(receiver->calls().empty());
  EXPECT_EQ(fetcher->currentDownloadTask(), nullptr);
}

TEST_F(LanguageJSONFetcherTest, TheStoresAreTheSettingElseTheEnvironmentElseTheLoopbackStoreAtItsPort) {
  ::unsetenv("ORVALA_STORE_URL");
  EXPECT_EQ(languagePackStoreBaseURL(), "http://127.0.0.1:" + std::to_string(kDefaultStorePort) + "/");
  EXPECT_EQ(themeStoreBaseURL(), "http://127.0.0.1:" + std::to_string(kDefaultStorePort) + "/themes/");
  ::setenv("ORVALA_STORE_URL", "http://127.0.0.1:9/store", 1);
  // A missing slash at the end is added before anything is appended: ".../store" gives
  // ".../store/" and, for themes, ".../store/themes/".
  EXPECT_EQ(languagePackStoreBaseURL(), "http://127.0.0.1:9/store/");
  EXPECT_EQ(themeStoreBaseURL(), "http://127.0.0.1:9/store/themes/");
  // The saved setting wins over the environment, but only for language packs; the theme store
  // keeps following the environment. StoreTest::SetUp() deletes the settings file, so the value
  // does not reach the next test.
  ASSERT_TRUE(platform::UserDefaults::standard()->setObject(kLanguageStoreURLKey,
                                                            platform::PlistValue(std::string("http://localhost:7"))));
  EXPECT_EQ(languagePackStoreBaseURL(), "http://localhost:7/");
  EXPECT_EQ(themeStoreBaseURL(), "http://127.0.0.1:9/store/themes/");
}

TEST_F(LanguageJSONFetcherTest, PreparingTheFolder) {
  // Stands for a language installed earlier: preparing a folder that already exists has to keep
  // what is in it.
  testing::writeText(languagePacksDirectory() / "fr" / "info.json", "{}");
  EXPECT_TRUE(fetcher->initializeDirectory());
  EXPECT_TRUE(fs::exists(languagePacksDirectory() / "fr" / "info.json"));
  // A file where the folder should be: false, and the program goes on.
  fetcher->setLanguageDirectoryURL(scratch() / "blocked" / "LanguagePacks");
  // The plain file takes the name of the parent folder, so "blocked/LanguagePacks" cannot be
  // created.
  testing::writeText(scratch() / "blocked", "a file");
  platform::LogCapture log;
  EXPECT_FALSE(fetcher->initializeDirectory());
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "error creating directory"));
}

}  // namespace
}  // namespace orvala
