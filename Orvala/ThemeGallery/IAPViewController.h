#pragma once
// The theme gallery: every theme of every pack its data source (IAPDataSource.h) lists, a
// section per pack in the data source's order with a header (the pack's title and install
// button, IAPHeaderView.h) and a tile per theme in the pack's theme order (IAPThemeCell.h).
//
// A tap on a tile opens the pack's previews (IAPThemePreviewPageViewController) in a panel that
// slides up along the bottom; another tile of the same pack turns the panel, a tile of another
// pack replaces it. Selecting a theme of an installed pack in the panel writes `theme` and
// `themePack` to the shared settings, where the keyboard reads them, and moves the checkmark.
// The end of an install of the pack of the tile tapped last makes that theme the theme in use.
// The gallery installs nothing itself: the install buttons ask the data source's provider, and
// the gallery follows the data source's reports (StoreDataReceiver).
//
// What the gallery remembers of the tiles (the tapped tile, the checkmarked tile, the panel's
// pack, the headers) is kept by pack ID and theme name, not by position, so sections inserted
// while it runs (a pack arriving from the catalogue or an install) never move a selection, a
// checkmark or a download's progress to another pack. A catalogue picture that arrives after
// its tile was reused for another theme is kept on its theme and not shown on that tile. The
// panel is shown again after a change on the theme of the same name, else on the nearest index.
//
// Threads: main thread only; catalogue pictures are decoded on the URL session's queue and
// shown from the main queue. Made by the storyboard "IAPStore" (ThemeGalleryStoryboards.h) with
// make_shared; it owns its data source, which holds it weakly, and the panel, whose callbacks
// hold it weakly.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Orvala/ThemeGallery/IAPDataSource.h"
#include "Orvala/ThemeGallery/IAPThemePreviewPageViewController.h"
#include "Orvala/ThemeGallery/StoreDataReceiver.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/ui/controllers/CollectionViewController.h"

namespace orvala {

class IAPHeaderView;
class IAPThemeCell;

inline constexpr const char* kInstalledThemeCellIdentifier = "IAPInstalledThemeCell";
inline constexpr const char* kBuyableThemeCellIdentifier = "IAPBuyableThemeCell";
inline constexpr const char* kThemeHeaderIdentifier = "IAPHeaderView";

class IAPViewController : public platform::CollectionViewController,
                          public StoreDataReceiver,
                          public SelectedThemeDelegate {
 public:
  // Points added to the bottom of the grid's content inset while the panel is open.
  static constexpr platform::Float bottomInsetOffset = 400;

  explicit IAPViewController(std::shared_ptr<platform::CollectionViewFlowLayout> layout = nullptr);

  // A theme of a pack, as the gallery remembers a tile.
  struct ThemeRef {
    std::string productID;
    std::string themeName;
    friend bool operator==(const ThemeRef&, const ThemeRef&) = default;
  };

  // Per pack ID, the header last configured for it (it may show another pack since).
  const std::map<std::string, std::weak_ptr<IAPHeaderView>>& headerViewMap() const { return headerViewMap_; }
  // Where the remembered tiles are now: the tile tapped last (the panel's theme while the panel
  // is open; also the grid's selected item) and the checkmarked tile. None when not listed.
  const std::optional<ThemeRef>& lastSelectedTheme() const { return lastSelectedTheme_; }
  const std::optional<ThemeRef>& lastSetTheme() const { return lastSetTheme_; }
  std::optional<platform::IndexPath> lastSelectedCellIndexPath() const;
  std::optional<platform::IndexPath> lastSetThemeCellIndexPath() const;
  const std::shared_ptr<IAPDataSource>& dataSource() const { return dataSource_; }
  // The panel made last (kept after it closed, until the next is made).
  const std::shared_ptr<IAPThemePreviewPageViewController>& previewViewController() const {
    return previewViewController_;
  }
  bool isPresentingPreviewViewController() const { return isPresentingPreviewViewController_; }
  // The section whose pack the panel was last opened or turned for, where that pack is now.
  std::optional<int> currentlyPresentingPreviewSection() const;

  // Dismisses the gallery (the sender is not used).
  void backButtonAction(const void* sender);
  void viewDidLoad() override;

  // The panel.
  void updatePresentingViewControllerPageIndex(int index);
  // Shows the open panel's pack again, as the data source has it now, on the same theme.
  void reloadPresentingViewController();
  // Closes the panel and opens it for `pack` at `pageIndex`.
  void reloadPresentingViewController(const std::shared_ptr<ThemePack>& pack, int pageIndex);
  // Opens the panel (nothing while it is open, or for a pack without themes); the index is
  // clamped to the pack's themes.
  void showPresentingViewController(const std::shared_ptr<ThemePack>& pack, int pageIndex, bool isAnimated,
                                    bool shouldAddInset);
  void hidePresentingViewController(bool isAnimated, bool shouldRemoveInset);
  // Full width along the bottom: a preview of the "no-theme-preview" picture's proportions with
  // the panel's title row and page indicator; the zero rectangle without that picture.
  platform::Rect presentingViewControllerFrame();

  // Collection view.
  int numberOfSectionsInCollectionView(platform::CollectionView&) override;
  int numberOfItemsInSection(platform::CollectionView&, int section) override;
  std::shared_ptr<platform::CollectionReusableView> viewForSupplementaryElementOfKind(
      platform::CollectionView& collectionView, const std::string& kind, platform::IndexPath indexPath) override;
  std::shared_ptr<platform::CollectionViewCell> cellForItemAtIndexPath(platform::CollectionView& collectionView,
                                                                       platform::IndexPath indexPath) override;
  bool shouldSelectItemAtIndexPath(platform::CollectionView&, platform::IndexPath indexPath) override;
  bool shouldDeselectItemAtIndexPath(platform::CollectionView&, platform::IndexPath indexPath) override;
  void didSelectItemAtIndexPath(platform::CollectionView& collectionView, platform::IndexPath indexPath) override;

  // StoreDataReceiver.
  void dataSourceChangedForProductID(const std::optional<std::string>& productID) override;
  void insertSections(const std::set<size_t>& sections) override;
  void downloadProgressChangedForProductID(const std::string& productID) override;
  void downloadFinishedForProductID(const std::string& productID) override;

  // SelectedThemeDelegate: the panel was swiped to theme `index` of its pack.
  void selectedThemeChanged(int index) override;

 private:
  std::shared_ptr<ThemePack> packAt(int section) const;
  std::shared_ptr<SelectableTheme> themeAt(platform::IndexPath indexPath) const;
  std::optional<int> sectionOfPack(const std::string& productID) const;
  std::optional<platform::IndexPath> indexPathOf(const std::optional<ThemeRef>& theme) const;
  std::optional<ThemeRef> themeRefAt(platform::IndexPath indexPath) const;
  // The grid's selection made to match lastSelectedTheme_.
  void showLastSelectedInGrid();

  void configureInstalledTile(IAPThemeCell& cell, const ThemePack& pack, const SelectableTheme& theme);
  void configureBuyableTile(IAPThemeCell& cell, const std::shared_ptr<SelectableTheme>& theme);
  void requestThumbnail(const std::shared_ptr<SelectableTheme>& theme, const std::shared_ptr<IAPThemeCell>& cell);

  void previewThemeAtIndexPath(platform::IndexPath indexPath);
  void selectTheme(const std::string& themeName, const std::string& productID);
  void setThemeForIndexPath(platform::IndexPath indexPath);
  void moveSelectionToIndexPath(platform::IndexPath indexPath);
  void closeRequested();
  void addBottomInset(platform::Float amount);

  std::map<std::string, std::weak_ptr<IAPHeaderView>> headerViewMap_;
  std::optional<ThemeRef> lastSelectedTheme_;
  std::optional<ThemeRef> lastSetTheme_;
  std::shared_ptr<IAPDataSource> dataSource_;
  OrvalaSharedSettingsManager settingsManager_;
  std::shared_ptr<IAPThemePreviewPageViewController> previewViewController_;
  // The pack the panel was configured with (its themes name the panel's pages).
  std::shared_ptr<ThemePack> previewPack_;
  bool isPresentingPreviewViewController_ = false;
  std::optional<std::string> currentlyPresentingPreviewProductID_;
};

}  // namespace orvala
