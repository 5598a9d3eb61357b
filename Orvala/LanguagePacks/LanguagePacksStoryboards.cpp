#include "Orvala/LanguagePacks/LanguagePacksStoryboards.h"

#include "Orvala/LanguagePacks/LanguageDownloaderViewController.h"
#include "Orvala/LanguagePacks/LanguagePreferencesViewController.h"
#include "Orvala/Shell/AppStoryboards.h"
#include "Platform/ui/controllers/NavigationController.h"
#include "Platform/ui/controllers/Storyboard.h"

namespace orvala {
namespace {

// The bar's back button on the left and share button on the right, each sending its action to
// the screen (held weakly: the screen owns its navigation item, which owns the buttons).
void connectBarButtons(const std::shared_ptr<LanguageDownloaderViewController>& screen) {
  std::weak_ptr<LanguageDownloaderViewController> weak = screen;
  auto back = std::make_shared<platform::BarButtonItem>("Back", [weak](platform::BarButtonItem& item) {
    if (auto self = weak.lock()) self->backButtonAction(&item);
  });
  auto share = std::make_shared<platform::BarButtonItem>("Share", [weak](platform::BarButtonItem& item) {
    if (auto self = weak.lock()) self->shareButtonAction(&item);
  });
  screen->navigationItem().setLeftBarButtonItem(back);
  screen->navigationItem().setRightBarButtonItem(share);
  screen->setBackButton(back);
  screen->setShareButton(share);
}

}  // namespace

void registerLanguagePacksStoryboards() {
  constexpr const char* root = "LanguageDownloaderViewController";
  platform::StoryboardDefinition definition;
  definition.initialScene = "Navigation";
  definition.scenes[root].make = [](platform::Storyboard&) {
    auto screen = std::make_shared<LanguageDownloaderViewController>();
    connectBarButtons(screen);
    return screen;
  };
  definition.scenes[root].segues.push_back({LanguageDownloaderViewController::kShowPreferencesSegue,
                                            "LanguagePreferencesViewController", platform::SegueKind::Show});
  definition.scenes["LanguagePreferencesViewController"].make = [](platform::Storyboard&) {
    return std::make_shared<LanguagePreferencesViewController>();
  };
  definition.scenes["Navigation"].make = [](platform::Storyboard& storyboard) {
    return std::make_shared<platform::NavigationController>(storyboard.instantiateViewControllerWithIdentifier(root));
  };
  platform::Storyboard::registerStoryboard(kLanguageDownloaderStoryboard, std::move(definition));
}

}  // namespace orvala
