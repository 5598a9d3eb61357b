// The language screen against the loopback store: the index listed under Available, a pack
// downloaded from a tap with the pie chart in its row, installed and then listed as installed
// and enabled for the keyboard; the busy and offline alerts; a refresh during a download that
// shifts the rows keeps the progress on its language; uninstalling. Pictures of the screen go to
// ORVALA_RENDER_OUT, else the build's pictures folder.
#include "Orvala/LanguagePacks/LanguageDownloaderViewController.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "Orvala/LanguagePacks/LanguageListCells.h"
#include "Orvala/LanguagePacks/LanguagePacksStoryboards.h"
#include "Orvala/LanguagePacks/LanguagePreferencesViewController.h"
#include "Orvala/LanguagePacks/support/StoreTestSupport.h"
#include "Orvala/Shell/ShareLinks.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/network/NetworkReachability.h"
#include "Platform/render/Render.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/controllers/AlertController.h"
#include "Platform/ui/controllers/NavigationController.h"
#include "Platform/ui/controllers/Storyboard.h"
#include "Platform/ui/controls/Button.h"
#include "Platform/ui/views/Window.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using Section = LanguageDownloaderViewController::SectionIdentifier;

std::string info(const std::string& shortName, const std::string& name) {
  return R"({"shortname": ")" + shortName + R"(", "name": ")" + name + R"(", "jsonformat": 3})";
}

Strings names(const std::vector<LanguageObject>& list) {
  Strings result;
  for (const auto& language : list) result.push_back(language.name);
  return result;
}

class LanguageScreenTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    testing::StoreTest::SetUp();
    platform::RunLoop::main().reset();
    reachable_ = std::make_unique<platform::ScopedReachabilityOverride>(platform::ReachabilityFlags{true});
    ::setenv("ORVALA_STORE_URL", store().baseURL().c_str(), 1);
    fs::create_directories(store().root() / "languages");
  }
  void TearDown() override {
    if (window_) window_->setRootViewController(nullptr);
    screen_.reset();
    window_.reset();
    platform::RunLoop::main().runFor(0.5);
    platform::RunLoop::main().reset();
    reachable_.reset();
    testing::StoreTest::TearDown();
  }

  // Serves a pack of the language and gives its index entry.
  std::string servePack(const std::string& shortName, const std::string& name, size_t padding = 0) {
    const fs::path archive = store().root() / "languages" / (shortName + ".zip");
    std::vector<testing::ZipEntry> entries = testing::referenceFolderEntries();
    entries.push_back({"info.json", info(shortName, name)});
    if (padding) entries.push_back({"padding.bin", testing::randomBytes(padding)});
    testing::writeZip(archive, entries);
    return R"({"shortname": ")" + shortName + R"(", "name": ")" + name + R"(", "href": "languages/)" + shortName +
           R"(.zip", "hash": ")" + testing::sha256(archive) + R"("})";
  }
  void serveIndex(const std::vector<std::string>& entries) {
    std::string packs;
    for (const auto& entry : entries) packs += (packs.empty() ? "" : ", ") + entry;
    testing::writeText(store().root() / "index-3.json", R"({"packs": [)" + packs + "]}");
  }
  // Opens the screen in a window and waits for the index to be listed.
  void open(size_t availableRows) {
    screen_ = std::make_shared<LanguageDownloaderViewController>();
    window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
    window_->setRootViewController(std::make_shared<platform::NavigationController>(screen_));
    window_->makeKeyAndVisible();
    ASSERT_TRUE(runUntil([&] { return screen_->languageObjectsForTableview().size() == availableRows; }));
    runFor(0.1);
  }
  // The screen as the app makes it, from its storyboard: its navigation controller, with the
  // screen in screen_.
  std::shared_ptr<platform::NavigationController> fromStoryboard() {
    registerLanguagePacksStoryboards();
    auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(
        platform::Storyboard::storyboardWithName("LanguageDownloader")->instantiateInitialViewController());
    if (navigation)
      screen_ = std::dynamic_pointer_cast<LanguageDownloaderViewController>(navigation->topViewController());
    return navigation;
  }
  bool runUntil(const std::function<bool()>& condition) {
    return platform::RunLoop::main().runUntil(condition, 30, 30);
  }
  void runFor(double seconds) { platform::RunLoop::main().runFor(seconds); }
  platform::TableView& table() { return *screen_->tableView(); }
  int availableRow(const std::string& shortName) {
    const auto& list = screen_->languageObjectsForTableview();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].shortName == shortName) return static_cast<int>(i);
    return -1;
  }
  std::shared_ptr<LanguageAvailableCell> availableCell(const std::string& shortName) {
    table().layoutIfNeeded();
    return std::dynamic_pointer_cast<LanguageAvailableCell>(
        table().cellForRowAtIndexPath({int(Section::Available), availableRow(shortName)}));
  }
  std::shared_ptr<platform::AlertController> alert() {
    return std::dynamic_pointer_cast<platform::AlertController>(screen_->presentedViewController());
  }
  void dismissAlert() {
    runFor(0.5);  // the presentation's animation ends first
    if (alert()) screen_->dismissViewControllerAnimated(false);
    runFor(0.5);
  }
  void picture(const std::string& name) {
    const char* out = std::getenv("ORVALA_RENDER_OUT");
    const fs::path folder = out && *out ? fs::path(out) : fs::path(ORVALA_BINARY_DIR) / "pictures" / "languages";
    fs::create_directories(folder);
    platform::Canvas canvas(platform::Size{375, 667}, 2);
    window_->layoutForDrawing();
    canvas.paint(*window_, platform::LayerValuesSource::Model);
    ASSERT_TRUE(canvas.writePNG(folder / name));
    std::cout << "picture: " << (folder / name).string() << std::endl;
  }

  std::unique_ptr<platform::ScopedReachabilityOverride> reachable_;
  std::shared_ptr<LanguageDownloaderViewController> screen_;
  std::shared_ptr<platform::Window> window_;
};

TEST_F(LanguageScreenTest, APackIsInstalledFromATapWithItsProgressInTheRow) {
  serveIndex({servePack("fr", "Français", 192 * 1024), servePack("de", "Deutsch")});
  store().server().setFault("/languages/fr.zip", {orvalastore::FaultKind::Slow, 500, 64 * 1024});
  open(3);
  EXPECT_EQ(names(screen_->installedLanguageObjectsForTableview()), Strings{"English"});
  EXPECT_EQ(names(screen_->languageObjectsForTableview()), (Strings{"English", "Français", "Deutsch"}));
  EXPECT_EQ(table().numberOfRowsInSection(int(Section::Coming)), 54);
  EXPECT_EQ(availableCell("de")->detailTextLabel()->text(), "Tap to install");
  picture("LanguageStore.png");

  screen_->didSelectRowAtIndexPath(table(), {int(Section::Available), availableRow("fr")});
  EXPECT_EQ(screen_->downloadingLanguage(), "fr");
  ASSERT_TRUE(runUntil([&] {
    auto cell = availableCell("fr");
    return cell && cell->pieChartProgressBar()->progress() > 0.2;
  }));
  auto cell = availableCell("fr");
  EXPECT_TRUE(cell->downloading());
  EXPECT_EQ(cell->detailTextLabel()->text(), "Downloading");
  EXPECT_EQ(cell->accessoryView(), cell->pieChartProgressBar());
  EXPECT_TRUE(screen_->canEditRowAtIndexPath(table(), {int(Section::Available), availableRow("fr")}));
  EXPECT_FALSE(screen_->canEditRowAtIndexPath(table(), {int(Section::Available), availableRow("de")}));
  picture("LanguageStoreDownloading.png");

  // Another row while one downloads: the busy alert; the downloading row again: nothing.
  screen_->didSelectRowAtIndexPath(table(), {int(Section::Available), availableRow("fr")});
  EXPECT_FALSE(alert());
  screen_->didSelectRowAtIndexPath(table(), {int(Section::Available), availableRow("de")});
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->message(), "You can only download one language at a time");
  dismissAlert();

  ASSERT_TRUE(runUntil([&] { return !screen_->downloadingLanguage().has_value(); }));
  runFor(0.1);
  EXPECT_FALSE(alert()) << alert()->message();
  EXPECT_EQ(names(screen_->installedLanguageObjectsForTableview()), (Strings{"English", "Français"}));
  EXPECT_EQ(availableCell("fr")->detailTextLabel()->text(), "Installed");
  EXPECT_FALSE(availableCell("fr")->downloading());
  EXPECT_EQ(OrvalaSharedSettingsManager().enabledLanguages(), (Strings{"en", "fr"}));
  picture("LanguageStoreInstalled.png");

  // Uninstalled by the installed row's action: gone from the lists and from the setting.
  EXPECT_FALSE(screen_->canEditRowAtIndexPath(table(), {int(Section::Installed), 0}));
  auto actions = screen_->editActionsForRowAtIndexPath(table(), {int(Section::Installed), 1});
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]->title, "Uninstall");
  actions[0]->handler(*actions[0], {int(Section::Installed), 1});
  EXPECT_FALSE(fs::exists(languagePacksDirectory() / "fr"));
  EXPECT_EQ(names(screen_->installedLanguageObjectsForTableview()), Strings{"English"});
  EXPECT_EQ(OrvalaSharedSettingsManager().enabledLanguages(), Strings{"en"});
}

TEST_F(LanguageScreenTest, AScreenOpenedDuringADownloadShowsItAndStartsNoSecond) {
  serveIndex({servePack("fr", "Français", 64 * 1024)});
  orvalastore::Fault halfway{orvalastore::FaultKind::Pause};
  halfway.pauseFractions = {0.5};
  halfway.pauseSeconds = 600;
  store().server().setFault("/languages/fr.zip", halfway);
  open(2);
  screen_->didSelectRowAtIndexPath(table(), {int(Section::Available), availableRow("fr")});
  ASSERT_TRUE(runUntil([&] { return availableCell("fr")->pieChartProgressBar()->progress() >= 0.5; }));

  // Back, and the screen opened again: the row shows the running download where it is.
  window_->setRootViewController(nullptr);
  screen_.reset();
  runFor(0.1);
  open(2);
  EXPECT_EQ(screen_->downloadingLanguage(), "fr");
  auto cell = availableCell("fr");
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->downloading());
  EXPECT_EQ(cell->detailTextLabel()->text(), "Downloading");
  EXPECT_GE(cell->pieChartProgressBar()->progress(), 0.5);
  // A tap on it starts nothing.
  screen_->didSelectRowAtIndexPath(table(), {int(Section::Available), availableRow("fr")});
  EXPECT_FALSE(alert());

  store().server().clearFaults();
  store().server().releaseStalled();
  ASSERT_TRUE(runUntil([&] { return !screen_->downloadingLanguage().has_value(); }));
  runFor(0.1);
  EXPECT_FALSE(alert()) << alert()->message();
  EXPECT_EQ(names(screen_->installedLanguageObjectsForTableview()), (Strings{"English", "Français"}));
  EXPECT_EQ(availableCell("fr")->detailTextLabel()->text(), "Installed");
  size_t downloads = 0;
  for (const auto& request : store().server().requests()) downloads += request.path == "/languages/fr.zip";
  EXPECT_EQ(downloads, 1u);
}

TEST_F(LanguageScreenTest, AStoreThatCannotBeReachedIsToldAsAnUnreachableNetwork) {
  // Online, but nothing answers at the store's address and no index was ever stored. The
  // screen slides in as the app presents it, and the refusal comes before it is on screen.
  store().server().stop();
  const auto navigation = fromStoryboard();
  ASSERT_TRUE(navigation && screen_);
  auto presenter = std::make_shared<platform::ViewController>();
  window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
  window_->setRootViewController(presenter);
  window_->makeKeyAndVisible();
  presenter->presentViewController(navigation, true);
  ASSERT_TRUE(runUntil([&] { return alert() != nullptr; }));
  EXPECT_EQ(alert()->title(), "Language Downloader");
  EXPECT_NE(alert()->message().find("An Internet connection is required"), std::string::npos);
  EXPECT_EQ(names(screen_->languageObjectsForTableview()), Strings{"English"});
  // Once: the screen's later refreshes do not repeat it.
  dismissAlert();
  screen_->errorDownloadingLanguageList();
  runFor(0.5);
  EXPECT_FALSE(alert());
}

TEST_F(LanguageScreenTest, ARefreshThatShiftsTheRowsKeepsTheProgressOnItsLanguage) {
  const std::string de = servePack("de", "Deutsch", 256 * 1024);
  serveIndex({de});
  store().server().setFault("/languages/de.zip", {orvalastore::FaultKind::Slow, 500, 32 * 1024});
  open(2);
  screen_->didSelectRowAtIndexPath(table(), {int(Section::Available), availableRow("de")});
  ASSERT_TRUE(runUntil([&] { return availableCell("de")->pieChartProgressBar()->progress() > 0; }));
  const int before = availableRow("de");
  // A new index puts two languages before it.
  testing::writeText(
      languagePacksDirectory() / "cache.json",
      R"({"packs": [{"shortname": "cs", "name": "Čeština"}, {"shortname": "da", "name": "Dansk"}, )" + de + "]}");
  screen_->dataSourceChanged();
  runFor(0.1);
  ASSERT_EQ(availableRow("de"), before + 2);
  EXPECT_TRUE(availableCell("de")->downloading());
  EXPECT_FALSE(availableCell("cs")->downloading());
  const float shown = availableCell("de")->pieChartProgressBar()->progress();
  ASSERT_TRUE(runUntil([&] { return availableCell("de")->pieChartProgressBar()->progress() > shown; }));
  EXPECT_FALSE(availableCell("da")->downloading());
  EXPECT_EQ(availableCell("cs")->accessoryView(), nullptr);

  // Cancelled by the row's action: back at rest, nothing installed, no alert.
  auto actions = screen_->editActionsForRowAtIndexPath(table(), {int(Section::Available), availableRow("de")});
  ASSERT_EQ(actions.size(), 1u);
  actions[0]->handler(*actions[0], {int(Section::Available), availableRow("de")});
  ASSERT_TRUE(runUntil([&] { return !screen_->downloadingLanguage().has_value(); }));
  EXPECT_FALSE(alert());
  EXPECT_FALSE(availableCell("de")->downloading());
  EXPECT_FALSE(fs::exists(languagePacksDirectory() / "de"));
}

TEST_F(LanguageScreenTest, AnUninstallThatShiftsTheRowsKeepsTheProgressOnItsLanguage) {
  fs::create_directories(languagePacksDirectory() / "da");
  testing::writeText(languagePacksDirectory() / "da" / "info.json", info("da", "Dansk"));
  serveIndex({servePack("de", "Deutsch", 256 * 1024)});
  store().server().setFault("/languages/de.zip", {orvalastore::FaultKind::Slow, 500, 32 * 1024});
  open(3);
  ASSERT_EQ(availableRow("de"), 2);
  screen_->didSelectRowAtIndexPath(table(), {int(Section::Available), 2});
  ASSERT_TRUE(runUntil([&] { return availableCell("de")->pieChartProgressBar()->progress() > 0; }));

  // Danish, listed before German, uninstalled while German downloads: German moves up a row.
  auto actions = screen_->editActionsForRowAtIndexPath(table(), {int(Section::Installed), 1});
  ASSERT_EQ(actions.size(), 1u);
  actions[0]->handler(*actions[0], {int(Section::Installed), 1});
  runFor(0.1);
  ASSERT_EQ(availableRow("de"), 1);
  EXPECT_TRUE(availableCell("de")->downloading());
  EXPECT_EQ(availableCell("de")->detailTextLabel()->text(), "Downloading");
  const float shown = availableCell("de")->pieChartProgressBar()->progress();
  ASSERT_TRUE(runUntil([&] { return availableCell("de")->pieChartProgressBar()->progress() > shown; }));
  EXPECT_FALSE(table().cellForRowAtIndexPath({int(Section::Available), 2}));
  ASSERT_TRUE(runUntil([&] { return !screen_->downloadingLanguage().has_value(); }));
  EXPECT_EQ(names(screen_->installedLanguageObjectsForTableview()), (Strings{"English", "Deutsch"}));
}

TEST_F(LanguageScreenTest, AFailedDownloadShowsTheAlertAndReturnsTheRowToRest) {
  serveIndex({servePack("fr", "Français")});
  store().server().setFault("/languages/fr.zip", {orvalastore::FaultKind::DropHalfway, 0});
  open(2);
  screen_->didSelectRowAtIndexPath(table(), {int(Section::Available), availableRow("fr")});
  ASSERT_TRUE(runUntil([&] { return alert() != nullptr; }));
  EXPECT_EQ(alert()->title(), "Language Downloader");
  EXPECT_NE(alert()->message().find("There was a problem downloading this language"), std::string::npos);
  EXPECT_FALSE(screen_->downloadingLanguage().has_value());
  EXPECT_FALSE(screen_->languageDownloader()->downloadingIndex().has_value());
  dismissAlert();
  EXPECT_EQ(availableCell("fr")->detailTextLabel()->text(), "Tap to install");
}

// Files of this process may grow to `bytes` at most while it lives, as on a nearly full disk (a
// write past it fails with EFBIG instead of raising SIGXFSZ).
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

// A download that fails for want of room says so, rather than blaming the network.
TEST_F(LanguageScreenTest, AFullDiskDuringAnInstallIsSaidToBeOne) {
  // A pack that unpacks to far more than its archive: the download fits, the unpacked pack not.
  const fs::path archive = store().root() / "languages" / "fr.zip";
  std::vector<testing::ZipEntry> entries = testing::referenceFolderEntries();
  entries.push_back({"info.json", info("fr", "Français")});
  entries.push_back({"padding.bin", std::string(8 << 20, 'p')});
  fs::remove(archive);
  testing::writeZip(archive, entries);
  serveIndex({R"({"shortname": "fr", "name": "Français", "href": "languages/fr.zip", "hash": ")" +
              testing::sha256(archive) + R"("})"});
  open(2);
  {
    ScopedFileSizeLimit nearlyFull(fs::file_size(archive) + 64 * 1024);
    screen_->didSelectRowAtIndexPath(table(), {int(Section::Available), availableRow("fr")});
    ASSERT_TRUE(runUntil([&] { return alert() != nullptr; }));
  }
  EXPECT_TRUE(screen_->languageDownloader()->failedForLackOfSpace());
  EXPECT_EQ(alert()->message(),
            "There is not enough free space on this device to install this language. Please free up some space and "
            "try again");
  picture("full-disk-alert.png");
  dismissAlert();
  EXPECT_EQ(availableCell("fr")->detailTextLabel()->text(), "Tap to install");
  EXPECT_TRUE(names(screen_->installedLanguageObjectsForTableview()) == Strings{"English"});
}

TEST_F(LanguageScreenTest, OfflineTheCachedIndexIsListedAndTapsAreRefused) {
  reachable_->set(platform::ReachabilityFlags{});
  store().server().stop();
  testing::writeText(languagePacksDirectory() / "cache.json", R"({"packs": [{"shortname": "fr", "name": "Français",
      "href": "languages/fr.zip", "hash": "00"}]})");
  open(2);
  EXPECT_FALSE(alert());  // a cached index: no alert at load
  screen_->didSelectRowAtIndexPath(table(), {int(Section::Available), availableRow("fr")});
  ASSERT_TRUE(alert());
  EXPECT_NE(alert()->message().find("Please check your connection"), std::string::npos);
  EXPECT_FALSE(screen_->languageDownloader()->isDownloading());
}

TEST_F(LanguageScreenTest, OfflineWithoutAnIndexTheLoadAlertIsShown) {
  reachable_->set(platform::ReachabilityFlags{});
  store().server().stop();
  open(1);
  ASSERT_TRUE(runUntil([&] { return alert() != nullptr; }));
  EXPECT_NE(alert()->message().find("If you're here to change language settings, carry on!"), std::string::npos);
}

TEST_F(LanguageScreenTest, TheBarsBackButtonClosesTheScreenAndItsShareButtonComposesThePost) {
  serveIndex({});
  const auto navigation = fromStoryboard();
  ASSERT_TRUE(navigation && screen_);
  auto presenter = std::make_shared<platform::ViewController>();
  window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
  window_->setRootViewController(presenter);
  window_->makeKeyAndVisible();
  presenter->presentViewController(navigation, false);
  runFor(1);
  ASSERT_EQ(presenter->presentedViewController(), navigation);
  // The storyboard's buttons are the bar's and send the screen's actions.
  EXPECT_EQ(screen_->backButton(), screen_->navigationItem().leftBarButtonItem());
  EXPECT_EQ(screen_->shareButton(), screen_->navigationItem().rightBarButtonItem());
  // A finger on the bar's button on the left or the right.
  auto tap = [&](bool left) {
    window_->layoutForDrawing();
    auto& bar = navigation->navigationBar();
    platform::Button* control = left ? bar.leftControl() : bar.rightControl();
    ASSERT_TRUE(control);
    const platform::Rect b = control->bounds();
    const platform::Point point = control->convertPointToView({b.size.width / 2, b.size.height / 2}, nullptr);
    const double t = platform::systemUptime();
    window_->sendTouch(t, 1, platform::TouchPhase::Began, point);
    window_->sendTouch(t + 0.05, 1, platform::TouchPhase::Ended, point);
    runFor(1);
  };
  auto& application = platform::Application::sharedApplication();
  const size_t opened = application.openedURLs().size();
  tap(false);
  ASSERT_EQ(application.openedURLs().size(), opened + 1);
  EXPECT_EQ(application.openedURLs().back().url, socialPostWebURL(LanguageDownloaderViewController::shareText()));
  EXPECT_EQ(presenter->presentedViewController(), navigation);

  EXPECT_EQ(navigation->navigationBar().leftText(), "Back");
  tap(true);
  EXPECT_FALSE(presenter->presentedViewController());
  // Nothing presented it: the action does nothing.
  screen_->backButtonAction(nullptr);
}

TEST_F(LanguageScreenTest, RequestTexts) {
  EXPECT_EQ(LanguageDownloaderViewController::requestText("More..."),
            "Hey @orvala, I'd like more #OrvalaLanguages please: #");
  EXPECT_EQ(LanguageDownloaderViewController::requestText("Chinese (Simplified)"),
            "Hey @orvala, I'd like more #OrvalaLanguages please: #Chinese (Simplified)");
  EXPECT_EQ(LanguageDownloaderViewController::shareText(),
            "I love @orvala's new international language support! #OrvalaLanguages ");
}

}  // namespace
}  // namespace orvala

namespace orvala {
namespace {

TEST_F(LanguageScreenTest, TheStoryboardPutsTheHelpTextAboveTheLists) {
  serveIndex({});
  const auto navigation = fromStoryboard();
  ASSERT_TRUE(navigation && screen_);
  EXPECT_FALSE(screen_->helpTextView());  // connected when the view loads
  window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
  window_->setRootViewController(navigation);
  window_->makeKeyAndVisible();
  ASSERT_TRUE(runUntil([&] { return screen_->installedLanguageObjectsForTableview().size() == 1; }));
  runFor(0.5);
  const auto help = screen_->helpTextView();
  ASSERT_TRUE(help);
  EXPECT_EQ(table().tableHeaderView(), help);
  EXPECT_EQ(help->text(), kLanguageHelpText);
  // As wide as the screen, tall enough for its wrapped lines; the lists start below it.
  EXPECT_EQ(help->frame().size.width, 375);
  EXPECT_GT(help->frame().size.height, 2 * help->font().lineHeight());
  EXPECT_EQ(help->frame().size.height, help->sizeThatFits({375, 0}).height);
  EXPECT_EQ(table().rectForHeaderInSection(int(Section::Installed)).origin.y, help->frame().maxY());
  picture("LanguageHelpText.png");
}

class LanguagePreferencesScreenTest : public LanguageScreenTest {};

TEST_F(LanguagePreferencesScreenTest, AnInstalledRowOpensItsPreferencesWhoseTapsReachTheKeyboardSetting) {
  fs::create_directories(languagePacksDirectory() / "fr");
  testing::writeText(languagePacksDirectory() / "fr" / "info.json", info("fr", "Français"));
  serveIndex({});
  const auto navigation = fromStoryboard();
  ASSERT_TRUE(navigation && screen_);
  window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
  window_->setRootViewController(navigation);
  window_->makeKeyAndVisible();
  ASSERT_TRUE(runUntil([&] { return screen_->installedLanguageObjectsForTableview().size() == 2; }));

  table().selectRowAtIndexPath({int(Section::Installed), 1}, false);
  screen_->didSelectRowAtIndexPath(table(), {int(Section::Installed), 1});
  runFor(1);
  auto preferences = std::dynamic_pointer_cast<LanguagePreferencesViewController>(navigation->topViewController());
  ASSERT_TRUE(preferences);
  ASSERT_TRUE(preferences->languageObject());
  EXPECT_EQ(preferences->languageObject()->shortName, "fr");
  auto& prefsTable = *preferences->tableView();
  EXPECT_EQ(prefsTable.numberOfSections(), 2);
  ASSERT_GE(prefsTable.numberOfRowsInSection(1), 2);

  auto checked = [&] {
    std::vector<int> rows;
    prefsTable.layoutIfNeeded();
    for (int row = 0; row < prefsTable.numberOfRowsInSection(1); ++row)
      if (auto cell = prefsTable.cellForRowAtIndexPath({1, row});
          cell && cell->accessoryType() == platform::TableViewCellAccessoryType::Checkmark)
        rows.push_back(row);
    return rows;
  };
  preferences->didSelectRowAtIndexPath(prefsTable, {1, 1});
  EXPECT_EQ(checked(), std::vector<int>{1});
  const std::string chosen = preferences->languageObject()->availableLayouts()->at(1).identifier;
  EXPECT_EQ(LanguageObject("fr", "Français").currentLayout(), chosen);

  // Off, then on and off again: each tap stored at once, and the setting follows the last one.
  preferences->didSelectRowAtIndexPath(prefsTable, {0, 0});
  EXPECT_FALSE(LanguageObject("fr", "Français").isEnabled());
  preferences->didSelectRowAtIndexPath(prefsTable, {0, 0});
  preferences->didSelectRowAtIndexPath(prefsTable, {0, 0});
  LanguagePreferencesViewController::syncQueue().waitUntilIdle();
  EXPECT_EQ(OrvalaSharedSettingsManager().enabledLanguages(), Strings{"en"});
  preferences->didSelectRowAtIndexPath(prefsTable, {0, 0});
  LanguagePreferencesViewController::syncQueue().waitUntilIdle();
  EXPECT_EQ(OrvalaSharedSettingsManager().enabledLanguages(), (Strings{"en", "fr"}));
  runFor(0.5);
  picture("LanguagePreferences.png");
}

// A sync reads English's preference first and then each pack's info file. Here French's info file
// is at first a pipe that nobody writes, which holds the first tap's sync after it has read
// "English off"; the second tap ("English on") must not overtake it, or the older state is what
// the setting ends with.
TEST_F(LanguagePreferencesScreenTest, ASyncHeldMidwayIsNotOvertakenByTheNextTapsSync) {
  const fs::path infoFile = languagePacksDirectory() / "fr" / "info.json";
  fs::create_directories(infoFile.parent_path());
  ASSERT_EQ(::mkfifo(infoFile.c_str(), 0600), 0);
  OrvalaSharedSettingsManager().setEnabledLanguages({"en"});
  auto preferences = std::make_shared<LanguagePreferencesViewController>();
  preferences->setLanguageObject(LanguageObject("en", "English", std::nullopt, ""));
  ASSERT_TRUE(preferences->enabled());
  auto& prefsTable = *preferences->tableView();

  preferences->didSelectRowAtIndexPath(prefsTable, {0, 0});
  EXPECT_FALSE(preferences->enabled());
  // Opening the pipe for writing returns once the sync has opened it for reading.
  const int writer = ::open(infoFile.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  // Later reads find a plain file; the held sync keeps the pipe it opened.
  const std::string frenchInfo = info("fr", "Français");
  testing::writeText(infoFile.parent_path() / "info.next", frenchInfo);
  fs::rename(infoFile.parent_path() / "info.next", infoFile);

  preferences->didSelectRowAtIndexPath(prefsTable, {0, 0});
  EXPECT_TRUE(preferences->enabled());
  // A second sync run beside the held one would store both languages in a few milliseconds;
  // give it the time to, so that the held one's late write is what is seen.
  const Strings both{"en", "fr"};
  for (int i = 0; i < 50 && OrvalaSharedSettingsManager().enabledLanguages() != both; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(::write(writer, frenchInfo.data(), frenchInfo.size()), static_cast<ssize_t>(frenchInfo.size()));
  ::close(writer);
  LanguagePreferencesViewController::syncQueue().waitUntilIdle();
  EXPECT_EQ(OrvalaSharedSettingsManager().enabledLanguages(), both);
}

}  // namespace
}  // namespace orvala
