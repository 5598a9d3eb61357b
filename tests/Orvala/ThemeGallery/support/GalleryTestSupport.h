#pragma once
// The gallery's tests: the storyboard "IAPStore" in a window on a virtual clock, the built-in
// packs in the app bundle, and a loopback theme store serving a catalogue of the test's own
// (its pictures and installable pack archives).

#include <memory>
#include <string>
#include <vector>

#include "Orvala/LanguagePacks/support/StoreTestSupport.h"
#include "Orvala/ThemeGallery/IAPViewController.h"
#include "Orvala/ThemeGallery/support/ThemeTestSupport.h"
#include "Platform/foundation/Clock.h"
#include "Platform/ui/views/Window.h"

namespace orvala::testing {

// A pack of the store's catalogue: its themes (each with its pictures in the store) and, when
// `installable`, details and an archive whose description holds `installedThemes`.
struct CataloguePack {
  std::string id;
  std::int64_t tag = 1000;
  std::vector<std::string> themes;
  bool installable = true;
  std::vector<std::string> installedThemes = {};  // empty: the same as `themes`
};

class GalleryTest : public StoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The built-in packs' IDs, tagged 10 to 13, with the themes "Dark" and "Light".
  static const std::vector<std::string>& builtIns();
  std::filesystem::path themeStore() { return store().root() / "themes"; }
  // The store's path of a catalogue theme's thumbnail.
  static std::string thumbnailPath(const std::string& packID, const std::string& theme);
  void serveCatalogue(const std::vector<CataloguePack>& packs);

  // Opens the gallery (from its storyboard, in the window) and runs until it shows `sections`.
  void openGallery(size_t sections);
  // Lets the gallery go (its data source's queue first), so that another can be opened.
  void closeGallery();
  // Runs the main loop until the condition holds (other threads' work and the network
  // included); false after `seconds`.
  bool runUntil(const std::function<bool()>& condition, double seconds = 20);
  // Virtual time passes.
  void settle(double seconds);
  // A tap on the tile (scrolled into view first when it is off screen).
  void tapItem(platform::IndexPath indexPath);
  platform::CollectionView& grid() { return *gallery->collectionView(); }
  std::shared_ptr<IAPThemeCell> tile(platform::IndexPath indexPath);
  int sectionOf(const std::string& productID);
  std::shared_ptr<SelectableTheme> themeOf(platform::IndexPath indexPath);

  std::shared_ptr<platform::VirtualClock> clock;
  std::unique_ptr<platform::ScopedClock> scopedClock;
  std::shared_ptr<platform::Window> window;
  std::shared_ptr<IAPViewController> gallery;
};

}  // namespace orvala::testing
