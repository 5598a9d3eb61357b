#pragma once
// The gallery's tiles: one theme each, its thumbnail as the cell's background with rounded
// corners.
//   IAPThemeCell           the shared base: the thumbnail (themeImage), a half-transparent white
//                          veil while selected, and an indicator image shown for the theme in use
//                          (enabledTheme); its own indicator name is empty, so it shows none.
//   IAPInstalledThemeCell  a theme of an installed pack; the indicator is "store-checkmark",
//                          tinted blue.
//   IAPBuyableThemeCell    a theme of a pack not installed yet: the padlock "store-lock" stays over
//                          the thumbnail, topmost, for the cell's whole life.
// Front to back: padlock, indicator, veil, then the thumbnail.
//
// Contract: main thread only. The cell owns its indicator, veil and padlock views. The parts are
// built once the cell exists as a shared object (a view takes no subviews in its constructor):
// on its first placement, layout or use of a setter. Reuse hides the indicator and the veil and
// keeps the thumbnail until the gallery sets another. Setters mark the cell for layout.

#include <memory>
#include <optional>
#include <string>

#include "Orvala/ThemeGallery/ThemePackModel.h"
#include "Platform/ui/controls/ImageView.h"
#include "Platform/ui/lists/CollectionViewCell.h"

namespace orvala {

class IAPThemeCell : public platform::CollectionViewCell {
 public:
  IAPThemeCell();
  explicit IAPThemeCell(platform::Rect frame);

  // The picture shown behind everything, in the background view (an image view, reused).
  const std::optional<platform::Image>& themeImage() const { return themeImage_; }
  void setThemeImage(std::optional<platform::Image> image);
  // True on the tile of the theme in use: shows the indicator (every assignment, also of the
  // same value, shows or hides it again).
  bool enabledTheme() const { return enabledTheme_; }
  void setEnabledTheme(bool enabled);
  // The theme the gallery last configured the tile for: a catalogue picture that arrives later
  // is shown only while the tile still stands for its theme.
  const std::weak_ptr<SelectableTheme>& representedTheme() const { return representedTheme_; }
  void setRepresentedTheme(std::weak_ptr<SelectableTheme> theme) { representedTheme_ = std::move(theme); }
  // The collection view's selection: shows or hides the veil.
  void setSelected(bool selected) override;

  void prepareForReuse() override;
  void layoutSubviews() override;
  void didMoveToSuperview() override;

  // The indicator's app image and its inset from the cell's edges.
  virtual std::string indicatorImageName() const { return ""; }
  virtual platform::Float indicatorInset() const { return 8; }

  virtual void showSelectionIndicator();
  void hideSelectionIndicator();
  // Replaces the indicator view by a new one with the tinted indicator image; nothing when the
  // image is missing.
  void showCheckmark();
  void hideCheckmark();

  // Inspection: the indicator view (an empty one until first shown) and the veil (none until
  // first selected).
  const std::shared_ptr<platform::ImageView>& checkmarkView() const { return checkmarkView_; }
  const std::shared_ptr<platform::View>& selectionIndicatorView() const { return selectionIndicatorView_; }

 protected:
  // Builds the cell's parts; runs once (setUpIfNeeded). Overrides call the base first.
  virtual void setup();
  void setUpIfNeeded();

 private:
  std::shared_ptr<platform::View> selectionIndicatorView_;
  std::shared_ptr<platform::ImageView> checkmarkView_;
  std::optional<platform::Image> themeImage_;
  std::weak_ptr<SelectableTheme> representedTheme_;
  bool enabledTheme_ = false;
  bool isSetUp_ = false;
};

class IAPInstalledThemeCell : public IAPThemeCell {
 public:
  using IAPThemeCell::IAPThemeCell;
  std::string indicatorImageName() const override { return "store-checkmark"; }
};

class IAPBuyableThemeCell : public IAPThemeCell {
 public:
  IAPBuyableThemeCell();
  explicit IAPBuyableThemeCell(platform::Rect frame);

  std::string indicatorImageName() const override { return "store-lock"; }
  platform::Float indicatorInset() const override { return 18; }
  void layoutSubviews() override;
  void showSelectionIndicator() override;

  const std::shared_ptr<platform::ImageView>& lockImageView() const { return lockImageView_; }

 protected:
  void setup() override;

 private:
  std::shared_ptr<platform::ImageView> lockImageView_;
};

}  // namespace orvala
