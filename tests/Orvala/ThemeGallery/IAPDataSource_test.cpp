// The theme data source against the loopback store: built-in packs copied (and repaired) into
// the shared container, installed packs scanned, the catalogue fetched and merged, catalogue
// packs installed by the provider, and the reports the gallery gets.
#include "Orvala/ThemeGallery/IAPDataSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Orvala/ThemeGallery/ThemePackFolders.h"
#include "Orvala/ThemeGallery/support/ThemeTestSupport.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;
using testing::ThemeSpec;

// Tests index this list from 0 to 3 and expect it in display order, so it must hold four folders
// in the order of the tags written in SetUp.
const std::vector<std::string>& builtIns() { return IAPDataSource::BUNDLE_IAP_FOLDERS; }

// Product IDs in the order the gallery shows them. allThemePacksList() is looked up by ID instead
// and says nothing about position.
std::vector<std::string> order(const IAPDataSource& source) {
  std::vector<std::string> ids;
  for (const auto& pack : source.allThemePacks()) ids.push_back(pack->productID());
  return ids;
}

// Each test gets fresh built-in packs in the bundle, a store address and a recording receiver, but
// no data source. Files that the source should find at its start, in the container or on the
// store, are written before makeSource() is called.
class IAPDataSourceTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    testing::StoreTest::SetUp();
    // The main run loop belongs to the whole process, so work queued by an earlier test is dropped
    // before it can run in this one.
    platform::RunLoop::main().reset();
    // The app bundle's built-in packs, tagged 10 to 13.
    for (size_t i = 0; i < builtIns().size(); ++i) {
      // Clears the folder first, so that no file from an earlier test ends up in the pack.
      fs::remove_all(testing::bundleDirectory() / builtIns()[i]);
      testing::writeThemePack(
          testing::bundleDirectory() / builtIns()[i],
          testing::themePackDescription(builtIns()[i], 10 + std::int64_t(i), {{"Light", "Light"}, {"Dark", "Dark"}}));
    }
    fs::create_directories(themes());
    ::setenv("ORVALA_STORE_URL", store().baseURL().c_str(), 1);
    receiver = std::make_shared<testing::RecordingStoreReceiver>();
  }
  // The order matters. Work still on the data queue finishes first, then the source goes, then the
  // main loop drops whatever that work had posted, and only then does the base class tear down. A
  // test may have released the source itself, hence the check.
  void TearDown() override {
    if (source) source->DATA_QUEUE->waitUntilIdle();
    source.reset();
    platform::RunLoop::main().reset();
    testing::StoreTest::TearDown();
  }

  fs::path themes() { return store().root() / "themes"; }
  // Makes the data source and runs the main loop until the first scan has been reported.
  void makeSource() {
    // Only the scan of installed packs is awaited. The catalogue may arrive before or after it, so
    // tests that need catalogue packs wait again. A failed ASSERT here leaves this helper, not the
    // calling test.
    source = IAPDataSource::make(receiver);
    ASSERT_TRUE(testing::runMainUntil([&] { return source->installedThemePacks().count(builtIns()[0]) == 1; }));
  }
  // The first file lists the packs with their tags and themes; the second holds title, version,
  // archive path and hash under the same IDs. Both must be in place before makeSource(), which
  // starts the fetch.
  void serveCatalogue(const std::string& catalogue, const std::string& details) {
    testing::writeText(themes() / "IAPProductList_v1.json", catalogue);
    testing::writeText(themes() / "ThemePackDetails_v1.json", details);
  }
  // Serves a pack's archive under themes/packs/ and gives its details entry.
  std::string servePack(const std::string& id, const platform::PlistDictionary& description,
                        const std::string& title = "Ocean") {
    // The folder and the archive are rebuilt from nothing, so a second call with the same ID
    // carries no old file over.
    const fs::path folder = scratch() / "made" / id;
    fs::remove_all(folder);
    testing::writeThemePack(folder, description);
    const fs::path archive = themes() / "packs" / (id + ".zip");
    fs::create_directories(archive.parent_path());
    fs::remove(archive);
    testing::writeZip(archive, testing::folderEntries(folder));
    // The hash is taken from the finished archive, so the zip has to be written first. The href is
    // relative to themes/: for com.test.Ocean it is packs/com.test.Ocean.zip.
    return R"({"title": ")" + title + R"(", "description": "Blue", "contentVersion": "2.0.0", "href": "packs/)" + id +
           R"(.zip", "hash": ")" + testing::sha256(archive) + R"("})";
  }

  std::shared_ptr<testing::RecordingStoreReceiver> receiver;
  std::shared_ptr<IAPDataSource> source;
};

TEST_F(IAPDataSourceTest, FirstStartCopiesTheBuiltInPacksAndReportsEveryPosition) {
  // The copy is only a first start if the container has no pack folder yet.
  EXPECT_FALSE(fs::exists(themePacksDirectory()));
  makeSource();
  for (const std::string& name : builtIns())
    EXPECT_TRUE(readMatchingThemePackDescription(themePacksDirectory() / name)) << name;
  // The first scan gives one insert with all four positions, followed by a single "changed:none".
  EXPECT_EQ(receiver->events, (std::vector<std::string>{"insert:0,1,2,3,", "changed:none"}));
  EXPECT_EQ(order(*source), builtIns());
  const auto& pack = *source->allThemePacks()[0];
  EXPECT_EQ(pack.state(), ThemePackState::Installed());
  EXPECT_EQ(pack.locationURL(), themePacksDirectory() / builtIns()[0]);
  ASSERT_EQ(pack.selectableThemes().size(), 2u);
  // The description was written with Light before Dark, yet Dark comes first. The catalogue's Wave
  // and Calm are turned round in the same way.
  EXPECT_EQ(pack.selectableThemes()[0]->themeName(), "Dark");
  // Nothing but the four packs: no staging folder is left.
  size_t entries = 0;
  // The directory iterator also lists names starting with a dot, so a leftover staging folder
  // would make the count 5.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(themePacksDirectory())) ++entries;
  EXPECT_EQ(entries, 4u);
}

TEST_F(IAPDataSourceTest, PresentBuiltInsStayAndInterruptedCopiesAreRepaired) {
  // The damage is set up before the data source exists, because built-in packs are copied and
  // repaired when it starts.
  const fs::path packs = themePacksDirectory();
  // An older but readable copy stays as it is.
  testing::writeThemePack(packs / builtIns()[0], testing::themePackDescription(builtIns()[0], 99, {}));
  // A copy that stopped before its description was written, a plain file in a pack's place,
  // and the staging folder of an interrupted copy.
  testing::writeText(packs / builtIns()[1] / "thumb.png", "half");
  testing::writeText(packs / builtIns()[2], "not a folder");
  testing::writeText(packs / ".staging-Ab12Cd" / builtIns()[3] / "thumb.png", "half");
  makeSource();
  // The bundle's copy has tag 10, so 99 shows that the copy already in the container was not
  // overwritten.
  EXPECT_EQ(source->allThemePacksList().at(builtIns()[0])->tag(), 99);
  // Starts at 1 because pack 0 was meant to stay. The repaired ones carry the bundle's tags 11, 12
  // and 13.
  for (size_t i = 1; i < 4; ++i) {
    auto description = readMatchingThemePackDescription(packs / builtIns()[i]);
    ASSERT_TRUE(description) << builtIns()[i];
    EXPECT_EQ(source->allThemePacksList().at(builtIns()[i])->tag(), 10 + std::int64_t(i));
  }
  EXPECT_FALSE(fs::exists(packs / ".staging-Ab12Cd"));
  EXPECT_EQ(source->allThemePacks().size(), 4u);
}

TEST_F(IAPDataSourceTest, OnlyFoldersNamedByTheirProductIDArePacksInTagOrder) {
  const fs::path packs = themePacksDirectory();
  testing::writeThemePack(packs / "com.test.Five", testing::themePackDescription("com.test.Five", 5, {}));
  testing::writeThemePack(packs / "com.test.Two", testing::themePackDescription("com.test.Two", 2, {}));
  testing::writeThemePack(packs / "com.test.Untagged", testing::themePackDescription("com.test.Untagged", {}, {}));
  // Could be selected but never found by the keyboard, which opens the folder the ID names.
  testing::writeThemePack(packs / "misnamed", testing::themePackDescription("com.test.Other", 1, {}));
  testing::writeThemePack(packs / ".hidden", testing::themePackDescription(".hidden", 1, {}));
  testing::writeText(packs / "no-description" / "thumb.png", "x");
  platform::PlistDictionary noID = testing::themePackDescription("x", 1, {});
  // The rest of the description is valid and the folder bears the ID "x"; only the number in place
  // of a string rules the pack out.
  noID.set("productID", 7);
  testing::writeThemePack(packs / "x", noID);
  makeSource();
  // Tags sort upwards: 2, 5, then the built-ins' 10 to 13, and the pack without a tag last. That
  // makes seven packs, hence positions 0 to 6 in the first insert.
  std::vector<std::string> expected{"com.test.Two", "com.test.Five"};
  expected.insert(expected.end(), builtIns().begin(), builtIns().end());
  expected.push_back("com.test.Untagged");
  EXPECT_EQ(order(*source), expected);
  EXPECT_EQ(receiver->events.front(), "insert:0,1,2,3,4,5,6,");

  // A pack whose folder goes stays listed after a rescan, and a rescan reports nothing new.
  fs::remove_all(packs / "com.test.Five");
  // Marking the local data as dirty starts the rescan. It adds one more "changed:none" and no
  // insert, so the events go from two to three.
  source->setLocalDataSourceIsDirty(true);
  ASSERT_TRUE(testing::runMainUntil([&] { return receiver->count("changed:none") == 2; }));
  EXPECT_EQ(order(*source), expected);
  EXPECT_EQ(receiver->events.size(), 3u);
}

TEST_F(IAPDataSourceTest, TheCatalogueIsMergedWithTheInstalledPacksEntryByEntry) {
  // One details entry serves several IDs below. Nothing is installed in this test, so it doesn't
  // matter that its archive belongs to Ocean.
  const std::string ocean = servePack("com.test.Ocean", testing::themePackDescription("com.test.Ocean", 6, {}));
  // The entries cover one case each. Default is also installed, Ocean is complete, Untagged has
  // its tag as text and themes that are no list, and Broken is no object. NoDetails is missing
  // from the second file, Elsewhere is only in the second, and ".." and "a/b" can't name a folder.
  serveCatalogue(R"({
      "com.feldane.Orvala.Default": {"tag": 1, "themes": [{"name": "Catalogue"}]},
      "com.test.Ocean": {"tag": 6, "themes": [{"name": "Wave", "fullName": "Big Wave", "thumbnailImage": "t/wave.png",
                                                "previewImage": "p/wave.png"}, {"name": "Calm"}]},
      "com.test.Untagged": {"tag": "6", "themes": {"name": "not a list"}},
      "com.test.Broken": "not an object",
      "com.test.NoDetails": {"tag": 3},
      "..": {"tag": 0},
      "a/b": {"tag": 0}
    })",
                 R"({"com.feldane.Orvala.Default": )" + ocean + R"(, "com.test.Ocean": )" + ocean +
                     R"(, "com.test.Untagged": )" + ocean + R"(, "com.test.Broken": )" + ocean + R"(, "..": )" + ocean +
                     R"(, "a/b": )" + ocean + R"(, "com.test.Elsewhere": )" + ocean + "}");
  makeSource();
  // Seven are the four built-ins plus Ocean, Untagged and Broken. An entry with a bad value is
  // still listed; one without details or with an unusable ID is left out.
  ASSERT_TRUE(testing::runMainUntil([&] { return source->allThemePacks().size() == 7; }));
  // Ocean's tag 6 puts it ahead of the built-ins. The catalogue gives Default the tag 1, but the
  // installed pack's 10 counts, so Default stays behind Ocean.
  std::vector<std::string> expected{"com.test.Ocean"};
  expected.insert(expected.end(), builtIns().begin(), builtIns().end());
  std::vector<std::string> ids = order(*source);
  EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 5), expected);
  // The two untagged ones come last, in either order.
  EXPECT_EQ(std::set<std::string>(ids.begin() + 5, ids.end()),
            (std::set<std::string>{"com.test.Untagged", "com.test.Broken"}));

  // The installed pack is the one shown; the catalogue's copy is kept aside.
  EXPECT_EQ(source->allThemePacksList().at(builtIns()[0])->state(), ThemePackState::Installed());
  EXPECT_EQ(source->availableThemePacks().count(builtIns()[0]), 1u);
  const auto& wave = *source->allThemePacksList().at("com.test.Ocean");
  EXPECT_EQ(wave.title(), "Ocean");
  EXPECT_EQ(wave.contentVersion(), "2.0.0");
  EXPECT_EQ(wave.state(), ThemePackState::Available());
  ASSERT_EQ(wave.selectableThemes().size(), 2u);
  // Index 1 because Calm comes before Wave. The list holds themes by a base type, so the cast also
  // checks that a catalogue theme was made.
  auto theme = std::dynamic_pointer_cast<BuyableTheme>(wave.selectableThemes()[1]);
  ASSERT_TRUE(theme);
  EXPECT_EQ(theme->displayName(), "Big Wave");
  // Image paths in the catalogue are relative to the store's themes/ folder.
  EXPECT_EQ(source->remoteAssetURL(theme->thumbnailPath()), store().baseURL() + "themes/t/wave.png");
  EXPECT_TRUE(source->allThemePacksList().at("com.test.Untagged")->selectableThemes().empty());
  // Without a usable tag the pack gets 1000, which sorts it behind the tagged ones here.
  EXPECT_EQ(source->allThemePacksList().at("com.test.Broken")->tag(), 1000);
  EXPECT_EQ(source->allThemePacksList().count(".."), 0u);
  // The scan's merge and the catalogue's, in either order: each pack is reported new once.
  ASSERT_EQ(receiver->events.size(), 4u);
  EXPECT_EQ(receiver->count("changed:none"), 2u);
  // Each position is followed by a comma, so counting commas counts inserted packs:
  // "insert:0,1,2,3," gives 4. The other merge adds 3, whichever comes first, because Default is
  // in both and counts once.
  size_t inserted = 0;
  for (const std::string& event : receiver->events)
    if (event.rfind("insert:", 0) == 0) inserted += std::count(event.begin(), event.end(), ',');
  EXPECT_EQ(inserted, 7u);
}

TEST_F(IAPDataSourceTest, AnswersThatAreNotACatalogueAreDropped) {
  // The 500 answer has a body that would parse, so only its status rules it out. The cut-off body
  // contains a complete Ocean entry, which must not be taken over either.
  struct Case {
    const char* what;
    std::optional<int> fault;
    const char* body;
  } cases[] = {
      {"error status", 500, "{}"},
      {"top level is an array", std::nullopt, R"([{"com.test.Ocean": {}}])"},
      {"not JSON", std::nullopt, "<Error><Code>NoSuchKey</Code></Error>"},
      {"cut off halfway", std::nullopt, R"({"com.test.Ocean": {"tag": 6}, "com.test.Wa)"},
  };
  // The details stay good in every row, so a missing Ocean pack can only be due to the product
  // list.
  const std::string details = R"({"com.test.Ocean": )" +
                              servePack("com.test.Ocean", testing::themePackDescription("com.test.Ocean", 6, {})) + "}";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store().server().clearFaults();
    if (c.fault)
      store().server().setFault("/themes/IAPProductList_v1.json", {orvalastore::FaultKind::Status, *c.fault});
    serveCatalogue(c.body, details);
    receiver = std::make_shared<testing::RecordingStoreReceiver>();
    // Made before the data source so the message isn't missed, and anew for each row so an earlier
    // row's message can't satisfy the wait.
    platform::LogCapture log;
    makeSource();
    ASSERT_TRUE(store().server().waitForRequests(store().server().requests().size(), 5));
    ASSERT_TRUE(testing::runMainUntil(
        [&] { return log.contains(platform::LogChannel::StandardOutput, "theme catalogue not read"); }));
    // Gives a merge that should not happen time to show itself before the packs are counted.
    platform::RunLoop::main().runFor(0.2);
    EXPECT_EQ(source->allThemePacks().size(), 4u);
    EXPECT_TRUE(source->remotelyAvailableAssets().isNull());
    source->DATA_QUEUE->waitUntilIdle();
  }
  // An error answer whose body is a JSON object is not a catalogue either.
  testing::ErrorPageServer errorPage(404, R"({"com.test.Ocean": {"tag": 1}})");
  ::setenv("ORVALA_STORE_URL", errorPage.baseURL().c_str(), 1);
  receiver = std::make_shared<testing::RecordingStoreReceiver>();
  platform::LogCapture log;
  makeSource();
  ASSERT_TRUE(testing::runMainUntil([&] { return log.contains(platform::LogChannel::StandardOutput, "404"); }));
  EXPECT_TRUE(source->remotelyAvailableAssets().isNull());
  // The error page server is local to this test and goes before TearDown runs, so the source is
  // brought to rest and released while the server still exists.
  source->DATA_QUEUE->waitUntilIdle();
  source.reset();
}

TEST_F(IAPDataSourceTest, WithoutAThemeStoreOnlyInstalledPacksAreShown) {
  // Not a web address: no store at all (without a setting the default store is asked).
  ::setenv("ORVALA_STORE_URL", "ftp://127.0.0.1/", 1);
  // The address is judged while the source starts, so the capture has to be in place before
  // makeSource().
  platform::LogCapture log;
  makeSource();
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "no theme store is set"));
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "is not an http or https address"));
  // Without a base address no asset path can be turned into an address, and an install is refused
  // at once with false.
  EXPECT_FALSE(source->REMOTE_ASSETS_BASE_URL().has_value());
  EXPECT_FALSE(source->remoteAssetURL("t/wave.png").has_value());
  EXPECT_EQ(source->allThemePacks().size(), 4u);
  EXPECT_FALSE(source->installThemePack("com.test.Ocean"));
}

TEST_F(IAPDataSourceTest, ACataloguePackIsInstalledWithProgressAndThenListedAsInstalled) {
  std::vector<ThemeSpec> themes{{"Wave", "Big Wave", {{"keyTextColour", "#FFFFFF"}}}};
  const std::string ocean = servePack("com.test.Ocean", testing::themePackDescription("com.test.Ocean", 6, themes));
  serveCatalogue(R"({"com.test.Ocean": {"tag": 6, "themes": [{"name": "Wave"}]}})",
                 R"({"com.test.Ocean": )" + ocean + "}");
  makeSource();
  ASSERT_TRUE(testing::runMainUntil([&] { return source->allThemePacksList().count("com.test.Ocean") == 1; }));
  // Marks where the install's events begin, for the check further down.
  const size_t before = receiver->events.size();
  ASSERT_TRUE(source->installThemePack("com.test.Ocean"));
  EXPECT_FALSE(source->installThemePack("com.test.Ocean"));  // already installing
  ASSERT_TRUE(testing::runMainUntil([&] { return receiver->count("finished:com.test.Ocean") == 1; }));
  EXPECT_GE(receiver->count("progress:com.test.Ocean"), 1u);
  // The finish report comes before the rescan's result, so the catalogue's copy still stands at a
  // full download. Installed is reached only when the scan finds the folder.
  EXPECT_EQ(source->availableThemePacks().at("com.test.Ocean")->state(), ThemePackState::Downloading(1.0f));
  // The rescan that follows replaces the catalogue pack by the installed one, in its section.
  ASSERT_TRUE(testing::runMainUntil(
      [&] { return source->allThemePacksList().at("com.test.Ocean")->state() == ThemePackState::Installed(); }));
  EXPECT_EQ(receiver->events.back(), "changed:none");
  // The pack was already listed, so the installed one takes its place, and no insert may appear
  // from the mark on.
  for (size_t i = before; i < receiver->events.size(); ++i) EXPECT_NE(receiver->events[i].rfind("insert:", 0), 0u);
  auto description = readMatchingThemePackDescription(themePacksDirectory() / "com.test.Ocean");
  ASSERT_TRUE(description);
  // The catalogue gave only the name "Wave". The full name can come only from the installed
  // description.
  EXPECT_EQ(source->allThemePacksList().at("com.test.Ocean")->selectableThemes()[0]->displayName(), "Big Wave");
}

TEST_F(IAPDataSourceTest, PacksThatCannotBeInstalledFailAndChangeNothing) {
  const fs::path packs = themePacksDirectory();
  // An empty entry list stands for the good archive of com.test.Other. In the first row its hash
  // matches, and the install fails because the description names another pack.
  struct Case {
    const char* what;
    std::vector<testing::ZipEntry> entries;
    bool wrongHash = false;
    std::optional<int> status = std::nullopt;
  } cases[] = {
      {"another pack's description", {}},       {"zip-slip", {{"ThemePack.plist", ""}, {"../../escaped.png", "x"}}},
      {"no description", {{"thumb.png", "x"}}}, {"hash differs", {}, true},
      {"error answer", {}, false, 404},
  };
  // A good archive of another pack's folder, for the cases that use it.
  const fs::path other = scratch() / "other";
  testing::writeThemePack(other, testing::themePackDescription("com.test.Other", 6, {}));
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<testing::ZipEntry> entries = c.entries.empty() ? testing::folderEntries(other) : c.entries;
    // A ThemePack.plist given without contents is filled from the other pack, so the zip-slip row
    // has a real description beside the entry that points outside.
    for (auto& entry : entries)
      if (entry.name == "ThemePack.plist" && entry.contents.empty())
        entry.contents = testing::readText(other / "ThemePack.plist");
    const fs::path archive = themes() / "packs" / "com.test.Ocean.zip";
    fs::create_directories(archive.parent_path());
    fs::remove(archive);
    testing::writeZip(archive, entries);
    // 64 characters is the length of a SHA-256 in hex, so the wrong hash has the right form and
    // fails only when compared.
    const std::string hash = c.wrongHash ? std::string(64, 'a') : testing::sha256(archive);
    serveCatalogue(R"({"com.test.Ocean": {"tag": 6}})", R"({"com.test.Ocean": {"href": "packs/com.test.Ocean.zip",
                   "hash": ")" + hash + R"("}})");
    store().server().clearFaults();
    if (c.status)
      store().server().setFault("/themes/packs/com.test.Ocean.zip", {orvalastore::FaultKind::Status, *c.status});
    receiver = std::make_shared<testing::RecordingStoreReceiver>();
    makeSource();
    ASSERT_TRUE(testing::runMainUntil([&] { return source->allThemePacksList().count("com.test.Ocean") == 1; }));
    platform::LogCapture log;
    // True means only that the install has started. The failure turns up later, through the log
    // and the receiver.
    ASSERT_TRUE(source->installThemePack("com.test.Ocean"));
    ASSERT_TRUE(testing::runMainUntil(
        [&] { return log.contains(platform::LogChannel::StandardOutput, "failed product ID: com.test.Ocean"); }));
    // A failure reaches the gallery as a progress report and never as a finish. The pack is back
    // at Available, so it can be installed again.
    EXPECT_EQ(receiver->events.back(), "progress:com.test.Ocean");
    EXPECT_EQ(source->availableThemePacks().at("com.test.Ocean")->state(), ThemePackState::Available());
    EXPECT_FALSE(fs::exists(packs / "com.test.Ocean"));
    EXPECT_FALSE(fs::exists(packs / "com.test.Other"));
    EXPECT_FALSE(fs::exists(packs.parent_path() / "escaped.png"));
    // The queue must be idle before the folder is read, since the install may still be clearing
    // up. No name starting with a dot may be left then, which covers staging folders.
    source->DATA_QUEUE->waitUntilIdle();
    for (const auto& entry : fs::directory_iterator(packs))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

TEST_F(IAPDataSourceTest, DownloadReportsForPacksItDoesNotHoldStillReachTheGallery) {
  makeSource();
  platform::LogCapture log;
  source->downloadProgress("com.test.Unknown", 0.5f);
  source->downloadFailed("com.test.Unknown");
  source->downloadFinished("com.test.Unknown");
  // The first scan has already left events, so only the last three are compared. The second
  // progress event comes from downloadFailed().
  EXPECT_EQ(std::vector<std::string>(receiver->events.end() - 3, receiver->events.end()),
            (std::vector<std::string>{"progress:com.test.Unknown", "progress:com.test.Unknown",
                                      "finished:com.test.Unknown"}));
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "failed product ID: com.test.Unknown"));
}

TEST_F(IAPDataSourceTest, AGoneDataSourceReportsNothing) {
  // makeSource() isn't used because it would wait for the very report that must not come here.
  source = IAPDataSource::make(receiver);
  // Holding the queue separately lets the test wait for the scan after the source is gone. The
  // main loop then runs for 0.2 s, so anything the scan posted would have reached the receiver.
  auto queue = source->DATA_QUEUE;
  source.reset();
  queue->waitUntilIdle();
  platform::RunLoop::main().runFor(0.2);
  EXPECT_TRUE(receiver->events.empty());
}

TEST_F(IAPDataSourceTest, PackIDsThatCannotNameAFolder) {
  // The ID becomes a folder name under the packs directory, so empty names, the two dot names and
  // names with a slash are refused. "..a" passes, as it is an ordinary name that merely begins
  // with dots.
  for (const char* id : {"", ".", "..", "a/b", "/abs"}) EXPECT_FALSE(isUsableThemePackID(id)) << id;
  for (const char* id : {"com.feldane.Orvala.Flags", "a", "..a"}) EXPECT_TRUE(isUsableThemePackID(id)) << id;
}

}  // namespace
}  // namespace orvala
