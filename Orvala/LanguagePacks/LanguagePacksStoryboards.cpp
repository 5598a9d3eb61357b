#include "Orvala/LanguagePacks/LanguagePacksStoryboards.h"

#include "Orvala/LanguagePacks/LanguageDownloaderViewController.h"
#include "Orvala/LanguagePacks/LanguagePreferencesViewController.h"
#include "Orvala/Shell/AppStoryboards.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Storyboard.h"

namespace orvala {

void registerLanguagePacksStoryboards() {
  constexpr const char* root = "LanguageDownloaderViewController";
  platform::StoryboardDefinition definition;
  definition.initialScene = "Navigation";
  definition.scenes[root].make = [](platform::Storyboard&) {
    return std::make_shared<LanguageDownloaderViewController>();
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
