#pragma once
// One page of the theme preview pager (IAPThemePreviewPageViewController.h): one theme's
// preview picture, scaled to fit the page. A catalogue theme without a preview yet fetches it
// from the theme store (a large spinner turns meanwhile; the placeholder "no-theme-preview"
// shows when the request fails) and keeps it on the theme, so later pages of that theme show it
// without a request. When the theme is the keyboard's current one (`selected`), a translucent
// white veil with a blue checkmark lies over the picture, fading in over 0.2 s.
//
// The pager makes a new page for every page it shows and sets, before the view loads,
// `themePreviewContent`, `pageIndex`, the data source and `selected`; nothing else talks
// to the page.
//
// Threads: main thread, but for the fetch's completion, which decodes the picture on the URL
// session's queue and hands it to the main queue; there it is stored on the theme (also when
// the page has gone, which the completion holds weakly) and shown when the page still exists.

#include <memory>
#include <optional>
#include <string>

#include "Orvala/ThemeGallery/ThemePackModel.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/controls/ActivityIndicator.h"
#include "Platform/ui/controls/ImageView.h"

namespace orvala {

class IAPDataSource;

class IAPThemePreviewContentViewController : public platform::ViewController {
 public:
  IAPThemePreviewContentViewController();

  const std::shared_ptr<SelectableTheme>& themePreviewContent() const { return themePreviewContent_; }
  void setThemePreviewContent(std::shared_ptr<SelectableTheme> theme) { themePreviewContent_ = std::move(theme); }
  int pageIndex() const { return pageIndex_; }
  void setPageIndex(int index) { pageIndex_ = index; }
  // Where catalogue previews come from (IAPDataSource::remoteAssetURL), held weakly; without
  // one, or without a theme store, a catalogue theme's preview is not fetched.
  void setDataSource(std::weak_ptr<IAPDataSource> dataSource) { dataSource_ = std::move(dataSource); }

  const std::shared_ptr<platform::ImageView>& previewImageView() const { return previewImageView_; }
  // The veil carrying the checkmark; none until the mark is first shown.
  const std::shared_ptr<platform::View>& selectionIndicator() const { return selectionIndicator_; }
  const std::shared_ptr<platform::ImageView>& selectedImageView() const { return selectedImageView_; }
  const std::shared_ptr<platform::ActivityIndicator>& activityIndicator() const { return activityIndicator_; }
  bool shouldAnimate() const { return shouldAnimate_; }
  void setShouldAnimate(bool animate) { shouldAnimate_ = animate; }

  bool selected() const { return selected_; }
  // true: shows the veil (loading the view first when needed); false: hides it at once.
  void setSelected(bool selected);

  void showSelectionIndicator();
  void hideSelectionIndicator();
  // Starts fetching the preview of a catalogue theme that has none.
  void loadRemotePreview(const std::shared_ptr<SelectableTheme>& theme);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

 private:
  std::shared_ptr<SelectableTheme> themePreviewContent_;
  int pageIndex_ = 0;
  std::weak_ptr<IAPDataSource> dataSource_;
  std::shared_ptr<platform::ImageView> previewImageView_;
  std::shared_ptr<platform::View> selectionIndicator_;
  std::shared_ptr<platform::ImageView> selectedImageView_;
  std::shared_ptr<platform::ActivityIndicator> activityIndicator_;
  bool shouldAnimate_ = false;
  bool selected_ = false;
};

}  // namespace orvala
