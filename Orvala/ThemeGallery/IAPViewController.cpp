// The gallery's grid: sections, tiles, headers, the tile selection and the data source's
// reports. The panel's operations are in IAPViewControllerPanel.cpp.
#include "Orvala/ThemeGallery/IAPViewController.h"

#include <algorithm>

#include "Orvala/ThemeGallery/BuyButtonView.h"
#include "Orvala/ThemeGallery/IAPHeaderView.h"
#include "Orvala/ThemeGallery/IAPThemeCell.h"
#include "Orvala/ThemeGallery/ThemePacks.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/network/URLSession.h"

namespace orvala {

using platform::CollectionView;
using platform::IndexPath;

IAPViewController::IAPViewController(std::shared_ptr<platform::CollectionViewFlowLayout> layout)
    : CollectionViewController(std::move(layout)) {}

void IAPViewController::backButtonAction(const void*) {
  if (auto presenting = presentingViewController()) presenting->dismissViewControllerAnimated(true);
}

void IAPViewController::viewDidLoad() {
  CollectionViewController::viewDidLoad();
  auto self = std::static_pointer_cast<IAPViewController>(shared_from_this());
  dataSource_ = IAPDataSource::make(std::static_pointer_cast<StoreDataReceiver>(self));
}

// --- Where packs and themes are now ---

std::shared_ptr<ThemePack> IAPViewController::packAt(int section) const {
  if (!dataSource_ || section < 0) return nullptr;
  const auto& packs = dataSource_->allThemePacks();
  if (static_cast<size_t>(section) >= packs.size()) return nullptr;
  return packs[static_cast<size_t>(section)];
}

std::shared_ptr<SelectableTheme> IAPViewController::themeAt(IndexPath indexPath) const {
  const auto pack = packAt(indexPath.section);
  if (!pack || indexPath.item < 0) return nullptr;
  const auto& themes = pack->selectableThemes();
  if (static_cast<size_t>(indexPath.item) >= themes.size()) return nullptr;
  return themes[static_cast<size_t>(indexPath.item)];
}

std::optional<int> IAPViewController::sectionOfPack(const std::string& productID) const {
  if (!dataSource_) return std::nullopt;
  const auto& packs = dataSource_->allThemePacks();
  for (size_t s = 0; s < packs.size(); ++s) {
    if (packs[s]->productID() == productID) return static_cast<int>(s);
  }
  return std::nullopt;
}

std::optional<IndexPath> IAPViewController::indexPathOf(const std::optional<ThemeRef>& theme) const {
  if (!theme) return std::nullopt;
  const auto section = sectionOfPack(theme->productID);
  if (!section) return std::nullopt;
  const auto& themes = packAt(*section)->selectableThemes();
  for (size_t i = 0; i < themes.size(); ++i) {
    if (themes[i]->themeName() == theme->themeName) return IndexPath{*section, static_cast<int>(i)};
  }
  return std::nullopt;
}

std::optional<IAPViewController::ThemeRef> IAPViewController::themeRefAt(IndexPath indexPath) const {
  const auto theme = themeAt(indexPath);
  if (!theme) return std::nullopt;
  return ThemeRef{packAt(indexPath.section)->productID(), theme->themeName()};
}

std::optional<IndexPath> IAPViewController::lastSelectedCellIndexPath() const {
  return indexPathOf(lastSelectedTheme_);
}

std::optional<IndexPath> IAPViewController::lastSetThemeCellIndexPath() const { return indexPathOf(lastSetTheme_); }

std::optional<int> IAPViewController::currentlyPresentingPreviewSection() const {
  if (!currentlyPresentingPreviewProductID_) return std::nullopt;
  return sectionOfPack(*currentlyPresentingPreviewProductID_);
}

void IAPViewController::showLastSelectedInGrid() {
  const auto grid = collectionViewIfLoaded();
  if (!grid) return;
  const auto selected = lastSelectedCellIndexPath();
  for (const IndexPath& other : grid->indexPathsForSelectedItems()) {
    if (other != selected) grid->deselectItemAtIndexPath(other, false);
  }
  if (selected) grid->selectItemAtIndexPath(*selected, false);
}

// --- Sections, headers and tiles ---

int IAPViewController::numberOfSectionsInCollectionView(CollectionView&) {
  return dataSource_ ? static_cast<int>(dataSource_->allThemePacks().size()) : 0;
}

int IAPViewController::numberOfItemsInSection(CollectionView&, int section) {
  const auto pack = packAt(section);
  return pack ? static_cast<int>(pack->selectableThemes().size()) : 0;
}

std::shared_ptr<platform::CollectionReusableView> IAPViewController::viewForSupplementaryElementOfKind(
    CollectionView& collectionView, const std::string& kind, IndexPath indexPath) {
  const auto pack = packAt(indexPath.section);
  if (kind != platform::CollectionElementKindSectionHeader || !pack)
    return std::make_shared<platform::CollectionReusableView>();
  auto header = std::dynamic_pointer_cast<IAPHeaderView>(
      collectionView.dequeueReusableSupplementaryView(kind, kThemeHeaderIdentifier, indexPath));
  if (!header) return std::make_shared<platform::CollectionReusableView>();
  header->configureWithThemePack(pack);
  if (const auto button = header->buyButton()) button->setDataSource(dataSource_);
  headerViewMap_[pack->productID()] = header;
  return header;
}

std::shared_ptr<platform::CollectionViewCell> IAPViewController::cellForItemAtIndexPath(CollectionView& collectionView,
                                                                                        IndexPath indexPath) {
  const auto pack = packAt(indexPath.section);
  const auto theme = themeAt(indexPath);
  if (!pack || !theme) return std::make_shared<platform::CollectionViewCell>();
  const bool installed = dynamic_cast<const InstalledThemePack*>(pack.get()) != nullptr;
  if (!installed && !dynamic_cast<const BuyableThemePack*>(pack.get()))
    return std::make_shared<platform::CollectionViewCell>();
  auto cell = std::dynamic_pointer_cast<IAPThemeCell>(collectionView.dequeueReusableCell(
      installed ? kInstalledThemeCellIdentifier : kBuyableThemeCellIdentifier, indexPath));
  if (!cell) return std::make_shared<platform::CollectionViewCell>();
  if (installed) {
    configureInstalledTile(*cell, *pack, *theme);
  } else {
    configureBuyableTile(*cell, theme);
  }
  cell->setRepresentedTheme(theme);
  if (lastSelectedCellIndexPath() == indexPath) {
    collectionView.selectItemAtIndexPath(indexPath, false);
    cell->setSelected(true);
  }
  return cell;
}

void IAPViewController::configureInstalledTile(IAPThemeCell& cell, const ThemePack& pack,
                                               const SelectableTheme& theme) {
  cell.setThemeImage(theme.thumbnail());
  // The pack setting is read only when the names match.
  const bool inUse = theme.themeName() == settingsManager_.theme() && settingsManager_.themePack() == pack.productID();
  cell.setEnabledTheme(inUse);
  if (inUse) lastSetTheme_ = ThemeRef{pack.productID(), theme.themeName()};
}

void IAPViewController::configureBuyableTile(IAPThemeCell& cell, const std::shared_ptr<SelectableTheme>& theme) {
  if (theme->thumbnail()) {
    cell.setThemeImage(theme->thumbnail());
    return;
  }
  // A reused tile keeps its picture only while it shows the same theme: another theme's
  // picture would stand for this one until its own arrives.
  if (cell.representedTheme().lock() != theme) cell.setThemeImage(std::nullopt);
  requestThumbnail(theme, std::static_pointer_cast<IAPThemeCell>(cell.shared_from_this()));
}

void IAPViewController::requestThumbnail(const std::shared_ptr<SelectableTheme>& theme,
                                         const std::shared_ptr<IAPThemeCell>& cell) {
  const auto* buyable = dynamic_cast<const BuyableTheme*>(theme.get());
  const auto url = buyable && dataSource_ ? dataSource_->remoteAssetURL(buyable->thumbnailPath()) : std::nullopt;
  if (!url) return;
  // Holds the theme and the tile, not the gallery.
  auto handler = [theme, cell](std::optional<std::string> data, std::optional<platform::HTTPURLResponse>,
                               std::optional<platform::URLError>) {
    std::optional<platform::Image> picture;
    if (data) {
      picture = platform::Image::fromData(std::span(reinterpret_cast<const std::uint8_t*>(data->data()), data->size()));
    }
    platform::DispatchQueue::main().async([theme, cell, picture = std::move(picture)]() mutable {
      theme->setThumbnail(std::move(picture));
      // The tile may show another theme by now: the picture stays on its own theme.
      if (cell->representedTheme().lock() == theme) cell->setThemeImage(theme->thumbnail());
    });
  };
  platform::URLSession::sharedSession()->dataTaskWithURL(*url, std::move(handler))->resume();
}

// --- Selection ---

bool IAPViewController::shouldSelectItemAtIndexPath(CollectionView&, IndexPath indexPath) {
  return lastSelectedCellIndexPath() != indexPath;
}

bool IAPViewController::shouldDeselectItemAtIndexPath(CollectionView&, IndexPath indexPath) {
  return lastSelectedCellIndexPath() != indexPath;
}

void IAPViewController::didSelectItemAtIndexPath(CollectionView& collectionView, IndexPath indexPath) {
  lastSelectedTheme_ = themeRefAt(indexPath);
  if (std::dynamic_pointer_cast<IAPThemeCell>(collectionView.cellForItemAtIndexPath(indexPath)))
    previewThemeAtIndexPath(indexPath);
}

void IAPViewController::moveSelectionToIndexPath(IndexPath indexPath) {
  const auto grid = collectionViewIfLoaded();
  if (!grid) return;
  if (const auto previous = lastSelectedCellIndexPath()) grid->deselectItemAtIndexPath(*previous, false);
  grid->selectItemAtIndexPath(indexPath, false);
  lastSelectedTheme_ = themeRefAt(indexPath);
}

void IAPViewController::selectedThemeChanged(int index) {
  const auto selected = lastSelectedCellIndexPath();
  if (!selected) return;
  moveSelectionToIndexPath(IndexPath{selected->section, index});
}

void IAPViewController::selectTheme(const std::string& themeName, const std::string& productID) {
  settingsManager_.setTheme(themeName);
  settingsManager_.setThemePack(productID);
  const auto grid = collectionViewIfLoaded();
  const ThemeRef chosen{productID, themeName};
  if (grid) {
    if (const auto previous = lastSetThemeCellIndexPath()) {
      if (auto cell = std::dynamic_pointer_cast<IAPInstalledThemeCell>(grid->cellForItemAtIndexPath(*previous)))
        cell->setEnabledTheme(false);
    }
    if (const auto now = indexPathOf(chosen)) {
      if (auto cell = std::dynamic_pointer_cast<IAPInstalledThemeCell>(grid->cellForItemAtIndexPath(*now)))
        cell->setEnabledTheme(true);
    }
  }
  lastSetTheme_ = chosen;
}

void IAPViewController::setThemeForIndexPath(IndexPath indexPath) {
  const auto theme = themeRefAt(indexPath);
  if (!theme) return;
  settingsManager_.setTheme(theme->themeName);
  settingsManager_.setThemePack(theme->productID);
}

// --- Reports of the data source ---

void IAPViewController::dataSourceChangedForProductID(const std::optional<std::string>& productID) {
  const auto grid = collectionViewIfLoaded();
  if (!productID) {
    if (grid) grid->reloadData();
    if (isPresentingPreviewViewController_) reloadPresentingViewController();
    return;
  }
  if (const auto section = sectionOfPack(*productID); section && grid) grid->reloadSections({*section});
  if (isPresentingPreviewViewController_ && previewViewController_ && previewViewController_->productID() == *productID)
    reloadPresentingViewController();
}

void IAPViewController::insertSections(const std::set<size_t>& sections) {
  const auto grid = collectionViewIfLoaded();
  if (!grid) return;
  std::set<int> positions;
  for (size_t s : sections) positions.insert(static_cast<int>(s));
  grid->insertSections(positions);
  showLastSelectedInGrid();
}

void IAPViewController::downloadProgressChangedForProductID(const std::string& productID) {
  const auto section = sectionOfPack(productID);
  const auto entry = headerViewMap_.find(productID);
  if (!section || entry == headerViewMap_.end()) return;
  const auto pack = packAt(*section);
  // A header reused for another pack since is that pack's now.
  if (const auto header = entry->second.lock(); header && header->productID() == productID) {
    if (const auto button = header->buyButton()) button->updateForThemePack(*pack);
  }
  if (isPresentingPreviewViewController_ && previewViewController_ && previewViewController_->productID() == productID)
    previewViewController_->buyButton()->updateForThemePack(*pack);
}

void IAPViewController::downloadFinishedForProductID(const std::string& productID) {
  if (!lastSelectedTheme_ || lastSelectedTheme_->productID != productID) return;
  if (const auto selected = lastSelectedCellIndexPath()) setThemeForIndexPath(*selected);
}

}  // namespace orvala
