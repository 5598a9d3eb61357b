/*
 * Runs the theme gallery in a window against a loopback store, on a virtual clock. SetUp fills the
 * app's bundle with built-in packs and registers the storyboards; serveCatalogue then writes the
 * store's lists, pictures and archives, and openGallery shows the gallery and waits for its
 * sections. From there a test taps items and runs the main loop through runUntil or settle. Grid
 * sections and items are indexes into the data source's packs and their themes, which is how an
 * index path leads to a theme. TearDown closes the gallery before it takes away the window and the
 * clock.
 */
#include "Orvala/ThemeGallery/support/GalleryTestSupport.h"

#include <cstdlib>

#include "Orvala/ThemeGallery/IAPThemeCell.h"
#include "Orvala/ThemeGallery/ThemeGalleryStoryboards.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/render/Render.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/controllers/NavigationController.h"
#include "Platform/ui/controllers/Storyboard.h"

namespace orvala::testing {

namespace fs = std::filesystem;

namespace {

// SetUp copies these into the bundle and TearDown removes them, both from this one list, so an
// added name must exist in Resources/App.
const char* kAppPictures[] = {"store-checkmark@2x.png", "store-lock@2x.png", "no-theme-preview@2x.png"};

// A picture of one colour, its own for each file name.
void writePicture(const fs::path& file, platform::Size size) {
  fs::create_directories(file.parent_path());
  platform::Canvas canvas(size, 1);
  // The hash covers the whole path, so a theme's thumbnail and preview get colours of their own.
  // Its low three bytes are red, green and blue: a hash ending in 0x0080FF gives red 1, green
  // about 0.5 and blue 0. std::hash promises equal results only within one run, so compare with
  // the file, not with a fixed colour.
  const size_t hash = std::hash<std::string>()(file.string());
  canvas.clear(
      platform::Color::fromRGBA((hash & 0xFF) / 255.0, ((hash >> 8) & 0xFF) / 255.0, ((hash >> 16) & 0xFF) / 255.0, 1));
  ASSERT_TRUE(canvas.writePNG(file));
}

// Joins members that are JSON already; nothing is quoted or escaped. An empty list gives "", which
// the callers' brackets turn into an empty object or array.
std::string jsonList(const std::vector<std::string>& members) {
  std::string out;
  for (const auto& m : members) out += (out.empty() ? "" : ", ") + m;
  return out;
}

}  // namespace

const std::vector<std::string>& GalleryTest::builtIns() { return IAPDataSource::BUNDLE_IAP_FOLDERS; }

// Relative to the theme store. The same text names the file written and the catalogue's
// "thumbnailImage", so the two cannot drift apart.
std::string GalleryTest::thumbnailPath(const std::string& packID, const std::string& theme) {
  return "thumbnails/" + packID + "/" + theme + ".png";
}

void GalleryTest::SetUp() {
  StoreTest::SetUp();
  platform::RunLoop::main().reset();
  clock = std::make_shared<platform::VirtualClock>();
  scopedClock = std::make_unique<platform::ScopedClock>(clock);
  for (size_t i = 0; i < builtIns().size(); ++i) {
    // The bundle folder outlasts a single test, so whatever an earlier one left under this name
    // goes first.
    fs::remove_all(bundleDirectory() / builtIns()[i]);
    writeThemePack(bundleDirectory() / builtIns()[i],
                   themePackDescription(builtIns()[i], 10 + std::int64_t(i), {{"Light", "Light"}, {"Dark", "Dark"}}));
  }
  for (const char* name : kAppPictures)
    fs::copy_file(fs::path(ORVALA_SOURCE_DIR) / "Resources/App" / name, bundleDirectory() / name,
                  fs::copy_options::overwrite_existing);
  fs::create_directories(themeStore());
  ::setenv("ORVALA_STORE_URL", store().baseURL().c_str(), 1);
  // Registered storyboards outlive a test, so the list is cleared here and again in TearDown.
  platform::Storyboard::removeAllStoryboards();
  registerThemeGalleryStoryboards();
  window = std::make_shared<platform::Window>(platform::Screen::mainScreen().bounds());
}

void GalleryTest::closeGallery() {
  // Waiting comes first so that no data work is running when the gallery is let go; the drain at
  // the end runs what that work left on the main loop. The gallery is null if it was never opened
  // or openGallery stopped early. The window stays, so a test may open the gallery again.
  if (gallery && gallery->dataSource()) gallery->dataSource()->DATA_QUEUE->waitUntilIdle();
  window->setRootViewController(nullptr);
  gallery.reset();
  platform::RunLoop::main().drain();
}

void GalleryTest::TearDown() {
  // Needs the window and the run loop, so it comes before both are reset.
  closeGallery();
  window.reset();
  platform::RunLoop::main().reset();
  platform::Storyboard::removeAllStoryboards();
  for (const char* name : kAppPictures) fs::remove(bundleDirectory() / name);
  scopedClock.reset();
  StoreTest::TearDown();
}

// Pack IDs and theme names go unescaped into JSON and file paths, so they must hold no quotes,
// backslashes or slashes. The lists written at the end hold only the packs of this call.
void GalleryTest::serveCatalogue(const std::vector<CataloguePack>& packs) {
  std::vector<std::string> catalogue, details;
  for (const CataloguePack& pack : packs) {
    std::vector<std::string> themes;
    for (const std::string& theme : pack.themes) {
      writePicture(themeStore() / thumbnailPath(pack.id, theme), {120, 80});
      writePicture(themeStore() / "previews" / pack.id / (theme + ".png"), {320, 200});
      themes.push_back(R"({"name": ")" + theme + R"(", "fullName": ")" + theme + R"(", "thumbnailImage": ")" +
                       thumbnailPath(pack.id, theme) + R"(", "previewImage": "previews/)" + pack.id + "/" + theme +
                       R"(.png"})");
    }
    catalogue.push_back("\"" + pack.id + R"(": {"tag": )" + std::to_string(pack.tag) + R"(, "themes": [)" +
                        jsonList(themes) + "]}");
    // Such a pack is in the catalogue but has neither details nor an archive.
    if (!pack.installable) continue;
    std::vector<ThemeSpec> installed;
    // installedThemes lets the archive hold other themes than the catalogue announces; left empty,
    // both hold the same.
    for (const std::string& theme : pack.installedThemes.empty() ? pack.themes : pack.installedThemes)
      installed.push_back({theme, theme});
    const fs::path folder = scratch() / "made" / pack.id;
    // The archive takes in what the folder holds, so files from an earlier call with the same ID
    // must not remain.
    fs::remove_all(folder);
    writeThemePack(folder, themePackDescription(pack.id, pack.tag, installed));
    const fs::path archive = themeStore() / "packs" / (pack.id + ".zip");
    fs::create_directories(archive.parent_path());
    fs::remove(archive);
    writeZip(archive, folderEntries(folder));
    // The hash is taken from the finished archive; rewriting the archive later without its details
    // would make the two disagree.
    details.push_back("\"" + pack.id + R"(": {"title": "Pack )" + pack.id +
                      R"(", "description": "Themes", "contentVersion": "1.0.0", "href": "packs/)" + pack.id +
                      R"(.zip", "hash": ")" + sha256(archive) + "\"}");
  }
  writeText(themeStore() / "IAPProductList_v1.json", "{" + jsonList(catalogue) + "}");
  writeText(themeStore() / "ThemePackDetails_v1.json", "{" + jsonList(details) + "}");
}

// sections counts the built-in packs too, and the grid must reach exactly that number.
void GalleryTest::openGallery(size_t sections) {
  auto storyboard = platform::Storyboard::storyboardWithName("IAPStore");
  ASSERT_TRUE(storyboard);
  auto navigation =
      std::dynamic_pointer_cast<platform::NavigationController>(storyboard->instantiateInitialViewController());
  ASSERT_TRUE(navigation);
  gallery = std::dynamic_pointer_cast<IAPViewController>(navigation->topViewController());
  ASSERT_TRUE(gallery);
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  window->layoutForDrawing();
  ASSERT_TRUE(runUntil([&] { return grid().numberOfSections() == static_cast<int>(sections); }))
      << "sections: " << grid().numberOfSections();
  // The sections may arrive after the first layout, so a second one is needed to place their
  // cells.
  window->layoutForDrawing();
}

bool GalleryTest::runUntil(const std::function<bool()>& condition, double seconds) {
  // Small steps of virtual time, each waiting as long for other threads, so that a running
  // animation cannot rush the clock past what the network delivers.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The limit is real time, not the virtual clock's, so a condition that never holds still ends
  // the wait.
  while (std::chrono::steady_clock::now() < until) {
    if (platform::RunLoop::main().runUntil(condition, 0.05, 0.05)) return true;
  }
  // One last look after the deadline; with zero seconds it is the only one.
  return condition();
}

// Runs for the whole time with no condition to end it early, which suits letting animations finish
// or checking that nothing happens.
void GalleryTest::settle(double seconds) { platform::RunLoop::main().runFor(seconds); }

void GalleryTest::tapItem(platform::IndexPath indexPath) {
  auto attributes = grid().layoutAttributesForItemAtIndexPath(indexPath);
  ASSERT_TRUE(attributes) << indexPath.description();
  const platform::Rect visible = grid().bounds();
  // An item even partly out of view is scrolled to 60 points below the top edge, within the scroll
  // range: an item at y 900 asks for offset 840, one at y 20 asks for -40 and gets the range's
  // lower end if that is higher.
  if (attributes->frame.minY() < visible.minY() || attributes->frame.maxY() > visible.maxY())
    grid().setContentOffset({0, grid().verticalRange().clamp(attributes->frame.origin.y - 60)});
  // Lays out at the new offset before the touch is aimed, so that the item's cell is in place to
  // receive it.
  window->layoutForDrawing();
  const platform::Point point = grid().convertPointToView(attributes->center(), nullptr);
  const double t = platform::systemUptime();
  window->sendTouch(t, 1, platform::TouchPhase::Began, point);
  // Moves the clock by the same 0.05 as the second touch's timestamp, so both tell the same time.
  clock->advance(0.05);
  window->sendTouch(t + 0.05, 1, platform::TouchPhase::Ended, point);
  platform::RunLoop::main().drain();
}

// Null when the grid has no cell at that path or the cell is of another class.
std::shared_ptr<IAPThemeCell> GalleryTest::tile(platform::IndexPath indexPath) {
  return std::dynamic_pointer_cast<IAPThemeCell>(grid().cellForItemAtIndexPath(indexPath));
}

// at() throws for an index out of range, including the -1 that sectionOf gives for an unknown
// pack.
std::shared_ptr<SelectableTheme> GalleryTest::themeOf(platform::IndexPath indexPath) {
  return gallery->dataSource()
      ->allThemePacks()
      .at(size_t(indexPath.section))
      ->selectableThemes()
      .at(size_t(indexPath.item));
}

// The section is the pack's place in the current list, so ask again after packs have been added or
// reordered.
int GalleryTest::sectionOf(const std::string& productID) {
  const auto& packs = gallery->dataSource()->allThemePacks();
  for (size_t s = 0; s < packs.size(); ++s) {
    if (packs[s]->productID() == productID) return static_cast<int>(s);
  }
  return -1;
}

}  // namespace orvala::testing
