/*
 * Registers storyboards as tables of named scenes, each with a function that builds its controller
 * when asked. Registration creates no screens, but it has to come before a storyboard is looked up
 * by name.
 */
#include "Orvala/Shell/AppStoryboards.h"

#include <memory>

#include "Orvala/LanguagePacks/LanguagePacksStoryboards.h"
#include "Orvala/Shell/MainViewController.h"
#include "Orvala/Shell/OtherSettingsViewController.h"
#include "Orvala/Shell/PrivacySettingsViewController.h"
#include "Orvala/Shell/SetupEnableViewController.h"
#include "Orvala/ThemeGallery/ThemeGalleryStoryboards.h"
#include "Platform/ui/controllers/NavigationController.h"
#include "Platform/ui/controllers/Storyboard.h"

namespace orvala {
namespace {

// The storyboard's name doubles as the name of its one scene, which is also the initial one. Each
// call of make builds a new controller.
template <class Controller>
void registerSingleScene(const char* name) {
  platform::StoryboardDefinition definition;
  definition.initialScene = name;
  definition.scenes[name].make = [](platform::Storyboard&) { return std::make_shared<Controller>(); };
  platform::Storyboard::registerStoryboard(name, std::move(definition));
}

// A navigation controller over the screen `Root`, the scene the storyboard starts with.
template <class Root>
void registerNavigationScene(const char* name, const char* rootScene) {
  platform::StoryboardDefinition definition;
  definition.initialScene = "Navigation";
  definition.scenes[rootScene].make = [](platform::Storyboard&) { return std::make_shared<Root>(); };
  // The root is built through the storyboard by its scene name, so both scenes must be in the same
  // definition. The lambda keeps only the pointer rootScene, so that text must outlive the
  // registration; the string literals passed below do.
  definition.scenes["Navigation"].make = [rootScene](platform::Storyboard& storyboard) {
    return std::make_shared<platform::NavigationController>(
        storyboard.instantiateViewControllerWithIdentifier(rootScene));
  };
  platform::Storyboard::registerStoryboard(name, std::move(definition));
}

}  // namespace

void registerShellStoryboards() {
  registerSingleScene<MainViewController>(kMainViewStoryboard);
  registerSingleScene<SetupEnableViewController>(kSetupEnableStoryboard);
  registerNavigationScene<OtherSettingsViewController>(kOtherSettingsStoryboard, "OtherSettingsViewController");
  registerNavigationScene<PrivacySettingsViewController>(kPrivacySettingsStoryboard, "PrivacySettingsViewController");
}

void registerAppStoryboards() {
  registerShellStoryboards();
  registerLanguagePacksStoryboards();
  registerThemeGalleryStoryboards();
}

}  // namespace orvala
