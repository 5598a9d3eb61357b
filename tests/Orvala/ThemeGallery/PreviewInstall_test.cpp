// Against the loopback theme store: a catalogue theme's preview fetched by its page (once kept,
// never fetched again; a failed request shows the placeholder; data that is no picture shows
// nothing), and installing a pack from its install button: marked Downloading at once so that a
// second tap or the pack's other button starts nothing, the ring following the progress, and a
// failed install leaving no folder behind and the button offering to install again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "Orvala/ThemeGallery/BuyButtonView.h"
#include "Orvala/ThemeGallery/IAPDataSource.h"
#include "Orvala/ThemeGallery/IAPThemePreviewContentViewController.h"
#include "Orvala/ThemeGallery/IAPThemePreviewPageViewController.h"
#include "Orvala/ThemeGallery/ThemePackFolders.h"
#include "Orvala/ThemeGallery/support/PreviewTestSupport.h"
#include "Orvala/ThemeGallery/support/ThemeTestSupport.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;

// The gallery's part, reduced to what the buttons need: every report of a pack hands the pack
// to the buttons bound to it again.
class RebindingReceiver : public testing::RecordingStoreReceiver {
 public:
  void downloadProgressChangedForProductID(const std::string& productID) override {
    RecordingStoreReceiver::downloadProgressChangedForProductID(productID);
    rebind(productID);
  }
  void dataSourceChangedForProductID(const std::optional<std::string>& productID) override {
    RecordingStoreReceiver::dataSourceChangedForProductID(productID);
    for (const auto& [id, buttons] : bound) rebind(id);
  }
  void rebind(const std::string& productID) {
    auto source = dataSource.lock();
    if (!source) return;
    auto it = source->allThemePacksList().find(productID);
    if (it == source->allThemePacksList().end()) return;
    for (const auto& button : bound[productID]) {
      button->updateForThemePack(*it->second);
      shown.push_back(button->currentButtonState());
    }
  }
  std::weak_ptr<IAPDataSource> dataSource;
  std::map<std::string, std::vector<std::shared_ptr<BuyButtonView>>> bound;
  std::vector<BuyButtonState> shown;
};

class PreviewInstallTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    testing::StoreTest::SetUp();
    platform::RunLoop::main().reset();
    testing::copyPreviewPicturesIntoBundle();
    fs::create_directories(themes());
    ::setenv("ORVALA_STORE_URL", store().baseURL().c_str(), 1);
    const fs::path made = scratch() / "made" / kOcean;
    testing::writeThemePack(made, testing::themePackDescription(kOcean, 6, {{"Wave", "Big Wave"}, {"Reef", "Reef"}}));
    archive = themes() / "packs" / (std::string(kOcean) + ".zip");
    fs::create_directories(archive.parent_path());
    testing::writeZip(archive, testing::folderEntries(made));
    testing::writeText(themes() / "previews" / "wave.png", testing::readText(made / "preview.png"));
    testing::writeText(themes() / "previews" / "junk.png", "this is no picture");
    serve(testing::sha256(archive));
  }
  void TearDown() override {
    if (source) source->DATA_QUEUE->waitUntilIdle();
    source.reset();
    platform::RunLoop::main().reset();
    testing::StoreTest::TearDown();
  }
  static constexpr const char* kOcean = "com.test.Ocean";
  fs::path themes() { return store().root() / "themes"; }
  void serve(const std::string& hash) {
    testing::writeText(themes() / "IAPProductList_v1.json",
                       R"({"com.test.Ocean": {"tag": 6, "themes": [
                            {"name": "Wave", "fullName": "Big Wave", "previewImage": "previews/wave.png"},
                            {"name": "Reef", "fullName": "Reef", "previewImage": "previews/junk.png"}]}})");
    testing::writeText(
        themes() / "ThemePackDetails_v1.json",
        R"({"com.test.Ocean": {"title": "Ocean", "href": "packs/com.test.Ocean.zip", "hash": ")" + hash + R"("}})");
  }
  void makeSource() {
    receiver = std::make_shared<RebindingReceiver>();
    source = IAPDataSource::make(receiver);
    receiver->dataSource = source;
    ASSERT_TRUE(testing::runMainUntil([&] { return source->availableThemePacks().count(kOcean) == 1; }));
  }
  std::shared_ptr<BuyableThemePack> ocean() { return source->availableThemePacks().at(kOcean); }
  std::shared_ptr<SelectableTheme> theme(const std::string& name) {
    for (const auto& t : ocean()->selectableThemes())
      if (t->themeName() == name) return t;
    return nullptr;
  }
  std::shared_ptr<BuyButtonView> boundButton() {
    auto button = BuyButtonView::make();
    button->setDataSource(source);
    button->updateForThemePack(*ocean());
    receiver->bound[kOcean].push_back(button);
    return button;
  }
  size_t requestsFor(const std::string& path) const {
    size_t n = 0;
    for (const auto& r : const_cast<PreviewInstallTest*>(this)->store().server().requests()) n += r.path == path;
    return n;
  }
  std::shared_ptr<IAPThemePreviewContentViewController> pageFor(const std::shared_ptr<SelectableTheme>& theme) {
    auto page = std::make_shared<IAPThemePreviewContentViewController>();
    page->setThemePreviewContent(theme);
    page->setDataSource(source);
    page->view()->setFrame(platform::Rect(0, 0, 320, 200));
    return page;
  }

  fs::path archive;
  std::shared_ptr<RebindingReceiver> receiver;
  std::shared_ptr<IAPDataSource> source;
};

TEST_F(PreviewInstallTest, ACataloguePreviewIsFetchedOnceAndKeptOnItsTheme) {
  makeSource();
  auto wave = theme("Wave");
  ASSERT_TRUE(wave);
  auto page = pageFor(wave);
  EXPECT_TRUE(page->activityIndicator()->isAnimating());
  ASSERT_TRUE(testing::runMainUntil([&] { return !page->activityIndicator()->isAnimating(); }));
  ASSERT_TRUE(wave->preview());
  EXPECT_TRUE(page->previewImageView()->image());
  EXPECT_TRUE(page->activityIndicator()->isHidden());
  EXPECT_EQ(requestsFor("/themes/previews/wave.png"), 1u);
  // A later page of the theme shows it at once, without asking.
  auto again = pageFor(wave);
  EXPECT_FALSE(again->activityIndicator()->isAnimating());
  EXPECT_TRUE(again->previewImageView()->image());
  platform::RunLoop::main().drain();
  EXPECT_EQ(requestsFor("/themes/previews/wave.png"), 1u);
}

TEST_F(PreviewInstallTest, AFailedFetchShowsThePlaceholderAndTheNextPageAsksAgain) {
  makeSource();
  auto wave = theme("Wave");
  store().server().setFault("/themes/previews/wave.png", {orvalastore::FaultKind::DropHalfway});
  platform::LogCapture log;
  auto page = pageFor(wave);
  ASSERT_TRUE(testing::runMainUntil([&] { return !page->activityIndicator()->isAnimating(); }));
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "error retrieving remote preview "));
  EXPECT_FALSE(wave->preview());
  ASSERT_TRUE(page->previewImageView()->image());  // the placeholder, 320 x 200 points
  EXPECT_EQ(page->previewImageView()->image()->size(), (platform::Size{320, 200}));
  store().server().clearFaults();
  auto again = pageFor(wave);
  EXPECT_TRUE(again->activityIndicator()->isAnimating());
  ASSERT_TRUE(testing::runMainUntil([&] { return !again->activityIndicator()->isAnimating(); }));
  EXPECT_TRUE(wave->preview());
}

TEST_F(PreviewInstallTest, DataThatIsNoPictureLeavesThePageEmptyAndAGonePageStillFillsTheTheme) {
  makeSource();
  auto reef = theme("Reef");
  platform::LogCapture log;
  auto page = pageFor(reef);
  ASSERT_TRUE(testing::runMainUntil([&] { return !page->activityIndicator()->isAnimating(); }));
  EXPECT_FALSE(page->previewImageView()->image());
  EXPECT_FALSE(reef->preview());
  EXPECT_FALSE(log.contains(platform::LogChannel::StandardOutput, "error retrieving remote preview"));

  // A page dropped while its request is held: the answer still lands on the theme.
  auto wave = theme("Wave");
  store().server().setFault("/themes/previews/wave.png", {orvalastore::FaultKind::Stall});
  const size_t arrived = store().server().arrivedCount();
  pageFor(wave).reset();
  ASSERT_TRUE(store().server().waitForRequests(arrived + 1, 20));
  store().server().clearFaults();
  store().server().releaseStalled();
  ASSERT_TRUE(testing::runMainUntil([&] { return wave->preview().has_value(); }));
}

TEST_F(PreviewInstallTest, ATapInstallsThePackAndEveryButtonOfItFollows) {
  store().server().setFault("/themes/packs/com.test.Ocean.zip", {orvalastore::FaultKind::Slow, 500, 1024});
  makeSource();
  auto header = boundButton();
  // The preview panel's own button, bound the way the panel binds it.
  auto preview = std::make_shared<IAPThemePreviewPageViewController>();
  preview->setDataSource(source);
  preview->configureWithThemePack(*ocean());
  receiver->bound[kOcean].push_back(preview->buyButton());

  preview->buyButton()->tapReceived();
  // Marked at once: both buttons show the download before any byte has come.
  EXPECT_EQ(ocean()->state(), ThemePackState::Downloading(0));
  EXPECT_TRUE(source->packProvider().isInstalling(kOcean));
  EXPECT_EQ(header->currentButtonState(), BuyButtonState::Downloading(0));
  EXPECT_EQ(preview->buyButton()->currentButtonState(), BuyButtonState::Downloading(0));
  // The gallery hands the pack over again before any progress came: still downloading, and a
  // second tap, on either button, starts nothing.
  receiver->rebind(kOcean);
  EXPECT_EQ(header->currentButtonState(), BuyButtonState::Downloading(0));
  int extraCalls = 0;
  for (auto button : {header, preview->buyButton()}) {
    auto install = button->callback();
    button->setCallback([&extraCalls, install] {
      ++extraCalls;
      install();
    });
    button->tapReceived();
  }
  EXPECT_EQ(extraCalls, 0);

  ASSERT_TRUE(testing::runMainUntil([&] { return receiver->count(std::string("finished:") + kOcean) == 1; }, 60));
  EXPECT_EQ(requestsFor("/themes/packs/com.test.Ocean.zip"), 1u);  // no second download was asked for
  // The ring followed fractions between 0 and 1 on the way.
  bool between = false;
  for (const auto& s : receiver->shown)
    between |= s.kind == BuyButtonState::Kind::Downloading && s.fraction > 0 && s.fraction < 1;
  EXPECT_TRUE(between);
  ASSERT_TRUE(testing::runMainUntil(
      [&] { return source->allThemePacksList().at(kOcean)->state() == ThemePackState::Installed(); }));
  receiver->rebind(kOcean);
  EXPECT_EQ(header->currentButtonState(), BuyButtonState::Installed());
  EXPECT_TRUE(readMatchingThemePackDescription(themePacksDirectory() / kOcean));
}

TEST_F(PreviewInstallTest, AFailedInstallLeavesNothingBehindAndOffersToInstallAgain) {
  serve(std::string(64, 'a'));  // the archive will not match
  makeSource();
  auto button = boundButton();
  platform::LogCapture log;
  button->tapReceived();
  EXPECT_EQ(button->currentButtonState(), BuyButtonState::Downloading(0));
  ASSERT_TRUE(
      testing::runMainUntil([&] { return log.contains(platform::LogChannel::StandardOutput, "failed product ID"); }));
  EXPECT_EQ(ocean()->state(), ThemePackState::Available());
  EXPECT_EQ(button->currentButtonState(), BuyButtonState::Initial());
  EXPECT_EQ(button->buyLabel()->text(), "INSTALL");
  EXPECT_FALSE(button->buyLabel()->topCrossHidden());
  source->DATA_QUEUE->waitUntilIdle();
  EXPECT_FALSE(fs::exists(themePacksDirectory() / kOcean));
  for (const auto& entry : fs::directory_iterator(themePacksDirectory()))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  // And it can be tried again once the store serves the right archive.
  serve(testing::sha256(archive));
  EXPECT_FALSE(source->packProvider().isInstalling(kOcean));
}

TEST_F(PreviewInstallTest, AnInstallTheStoreCannotServeStepsTheButtonBack) {
  makeSource();
  auto button = BuyButtonView::make();
  auto unknown = testing::MemoryThemePack::installed("com.test.Unknown", {"A"});
  unknown->setState(ThemePackState::Available());
  button->setDataSource(source);
  button->updateForThemePack(*unknown);
  platform::LogCapture log;
  button->tapReceived();
  platform::RunLoop::main().drain();
  EXPECT_EQ(button->currentButtonState(), BuyButtonState::Initial());
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "com.test.Unknown cannot be installed"));
  // Without a data source at all, the same.
  auto lone = BuyButtonView::make();
  lone->updateForThemePack(*unknown);
  lone->tapReceived();
  platform::RunLoop::main().drain();
  EXPECT_EQ(lone->currentButtonState(), BuyButtonState::Initial());
}

}  // namespace
}  // namespace orvala
