#pragma once
// The theme preview panel: the themes of one pack as large previews, one theme per page, in a
// horizontally paged pager over a dark blurred background. Above the pages: the current theme's
// name on the left and, on the right, the select toggle (installed pack) or the install button
// (any other pack). Sideways swipes page through the themes (wrapping at both ends); a tap on a
// preview or on the toggle selects that theme; a swipe down asks to close.
//
// The gallery makes one per opened pack and, in this order: configureWithThemePack, the
// callbacks (selectCallback only for an installed pack), delegate, setDataSource, currentIndex;
// then embeds it as a child along its bottom edge (PREVIEW_HEADER_HEIGHT +
// PREVIEW_PAGE_INDICATOR_HEIGHT + the pages' height). It is told back the selected theme
// (selectCallback: theme name, pack ID), the wish to close (dismissCallback) and the page a
// completed swipe brought on screen (delegate). The controller never writes settings; it reads
// the keyboard's current theme and pack from the shared settings to mark the selected page.
//
// Main thread only. The controller owns its pager, pages, labels and buttons; it holds the
// delegate and the data source weakly. currentIndex must index the configured pack's themes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Orvala/ThemeGallery/BuyButtonView.h"
#include "Orvala/ThemeGallery/IAPThemePreviewContentViewController.h"
#include "Orvala/ThemeGallery/InsetLabels.h"
#include "Orvala/ThemeGallery/ThemePackModel.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/ui/controllers/PageViewController.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/controls/VisualEffectView.h"
#include "Platform/ui/touch/GestureRecognizer.h"

namespace orvala {

class IAPDataSource;

// Room above the pages for the title row; the pager's top margin lies this far below the top.
inline constexpr platform::Float PREVIEW_HEADER_HEIGHT = 50;
// Room below the pages for the page dots.
inline constexpr platform::Float PREVIEW_PAGE_INDICATOR_HEIGHT = 40;

// The preview panel's report of the theme it shows.
class SelectedThemeDelegate {
 public:
  virtual ~SelectedThemeDelegate() = default;
  // After a completed swipe: the panel now shows the theme at `index` of its pack's themes.
  virtual void selectedThemeChanged(int index) = 0;
};

class IAPThemePreviewPageViewController : public platform::ViewController,
                                          public platform::PageViewControllerDataSource,
                                          public platform::PageViewControllerDelegate,
                                          private platform::GestureRecognizerDelegate {
 public:
  using SelectCallback = std::function<void(const std::string& themeName, const std::string& productID)>;

  IAPThemePreviewPageViewController();
  ~IAPThemePreviewPageViewController() override;

  // Takes the pack's themes, ID and state; the install button takes the pack.
  void configureWithThemePack(const ThemePack& pack);
  // The data source that installs the pack from the install button (held weakly); its theme
  // store's base URL is where catalogue previews come from.
  void setDataSource(const std::shared_ptr<IAPDataSource>& dataSource);

  const std::optional<std::vector<std::shared_ptr<SelectableTheme>>>& themePackPreviewContent() const {
    return themePackPreviewContent_;
  }
  const std::string& productID() const { return productID_; }
  void setProductID(std::string productID) { productID_ = std::move(productID); }
  std::shared_ptr<SelectedThemeDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SelectedThemeDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::function<void()>& dismissCallback() const { return dismissCallback_; }
  void setDismissCallback(std::function<void()> callback) { dismissCallback_ = std::move(callback); }
  const SelectCallback& selectCallback() const { return selectCallback_; }
  void setSelectCallback(SelectCallback callback) { selectCallback_ = std::move(callback); }

  int currentIndex() const { return currentIndex_; }
  // Also refreshes the select toggle and the page on screen from the settings.
  void setCurrentIndex(int index);
  bool selectable() const { return selectable_; }

  const std::shared_ptr<platform::PageViewController>& pageViewController() const { return pageViewController_; }
  const std::shared_ptr<platform::VisualEffectView>& blurEffect() const { return blurEffect_; }
  const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<BuyButtonView>& buyButton() const { return buyButton_; }
  const std::shared_ptr<SelectView>& selectButton() const { return selectButton_; }
  OrvalaSharedSettingsManager& settingsManager() { return settingsManager_; }
  const std::shared_ptr<IAPThemePreviewContentViewController>& currentThemePreviewContentVC() const {
    return currentThemePreviewContentVC_;
  }

  // Slides to page `index` (backwards when it is smaller than the current one); the delegate
  // is not told.
  void setCurrentPageIndex(int index);

  // Gesture actions: a tap on the pages selects (installed pack only); a swipe down dismisses.
  void tapOnPreview();
  void dismiss();

  // Pages.
  std::optional<std::string> titleForPageIndex(int index) const;
  std::shared_ptr<IAPThemePreviewContentViewController> contentViewControllerForPageIndex(int index);
  // The theme is the keyboard's current one: its name and the pack both match the settings.
  bool isThemeSelected(const SelectableTheme& theme, const std::string& productID);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void updateViewConstraints() override;

  std::shared_ptr<platform::ViewController> viewControllerBeforeViewController(platform::PageViewController&,
                                                                               platform::ViewController&) override;
  std::shared_ptr<platform::ViewController> viewControllerAfterViewController(platform::PageViewController&,
                                                                              platform::ViewController&) override;
  std::optional<int> presentationCountForPageViewController(platform::PageViewController&) override;
  std::optional<int> presentationIndexForPageViewController(platform::PageViewController&) override;
  void didFinishAnimating(platform::PageViewController&, bool finished,
                          const std::vector<std::shared_ptr<platform::ViewController>>& previousViewControllers,
                          bool completed) override;

 private:
  int themeCount() const;
  void selectToggleTapped();
  // The swipe down is told apart from the pager's drag while both watch the same finger.
  bool shouldRecognizeSimultaneously(platform::GestureRecognizer& recognizer,
                                     platform::GestureRecognizer& other) override;

  std::optional<std::vector<std::shared_ptr<SelectableTheme>>> themePackPreviewContent_;
  std::string productID_;
  std::weak_ptr<SelectedThemeDelegate> delegate_;
  std::weak_ptr<IAPDataSource> dataSource_;
  std::shared_ptr<platform::PageViewController> pageViewController_;
  std::shared_ptr<platform::VisualEffectView> blurEffect_;
  std::shared_ptr<platform::Label> titleLabel_;
  std::shared_ptr<BuyButtonView> buyButton_;
  std::shared_ptr<SelectView> selectButton_;
  std::shared_ptr<platform::GestureRecognizer> dismissSwipe_;
  OrvalaSharedSettingsManager settingsManager_;
  std::shared_ptr<IAPThemePreviewContentViewController> currentThemePreviewContentVC_;
  bool selectable_ = false;
  int currentIndex_ = 0;
  std::function<void()> dismissCallback_ = [] {};
  SelectCallback selectCallback_ = [](const std::string&, const std::string&) {};
  bool constraintsInstalled_ = false;
};

}  // namespace orvala
