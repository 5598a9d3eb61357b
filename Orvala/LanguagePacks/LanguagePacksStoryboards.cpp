/*
 * Builds the language screens in code and registers them as a storyboard under a name.
 * Registration only stores factories: a screen, its buttons and its help text come into being when
 * a scene is instantiated and its view loaded. The navigation scene gets its root through the
 * storyboard, so that screen passes through the same factory, buttons included.
 */
#include "Orvala/LanguagePacks/LanguagePacksStoryboards.h"

#include "Orvala/LanguagePacks/LanguageDownloaderViewController.h"
#include "Orvala/LanguagePacks/LanguagePreferencesViewController.h"
#include "Orvala/Shell/AppStoryboards.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/app/Screen.h"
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

// The help text above the lists, as wide as the screen and as tall as its text.
std::shared_ptr<platform::TextView> makeHelpTextView(platform::Float width) {
  auto help = std::make_shared<platform::TextView>();
  help->setText(platform::Bundle::main()->localizedString(kLanguageHelpText));
  help->setFont(platform::Font::systemFontOfSize(14));
  help->setTextColor(platform::Color::fromRGBA(0.43, 0.43, 0.45, 1));
  help->setTextContainerInset({14, 15, 6, 15});
  // The height is measured from the text, font and insets, so these must be set first. The width
  // is the one passed in, not the one measured.
  help->setFrame(platform::Rect(0, 0, width, help->sizeThatFits({width, 0}).height));
  return help;
}

}  // namespace

void registerLanguagePacksStoryboards() {
  // A compile-time constant, which lets the navigation scene's lambda read it without capturing
  // it.
  constexpr const char* root = "LanguageDownloaderViewController";
  platform::StoryboardDefinition definition;
  definition.initialScene = "Navigation";
  definition.scenes[root].make = [](platform::Storyboard&) {
    auto screen = std::make_shared<LanguageDownloaderViewController>();
    connectBarButtons(screen);
    // The loader gets the controller as an argument instead of capturing the screen: a shared
    // pointer held in the screen's own loader would keep the screen alive for good.
    screen->setViewLoader([](platform::ViewController& controller) -> std::shared_ptr<platform::View> {
      auto help = makeHelpTextView(platform::Screen::mainScreen().bounds().size.width);
      if (auto* language = dynamic_cast<LanguageDownloaderViewController*>(&controller))
        language->setHelpTextView(help);
      return help;
    });
    return screen;
  };
  // The destination is looked up by text, so it must match the key of the scene defined next.
  definition.scenes[root].segues.push_back({LanguageDownloaderViewController::kShowPreferencesSegue,
                                            "LanguagePreferencesViewController", platform::SegueKind::Show});
  definition.scenes["LanguagePreferencesViewController"].make = [](platform::Storyboard&) {
    return std::make_shared<LanguagePreferencesViewController>();
  };
  definition.scenes["Navigation"].make = [](platform::Storyboard& storyboard) {
    return std::make_shared<platform::NavigationController>(storyboard.instantiateViewControllerWithIdentifier(root));
  };
  // The definition is moved away here, so all scenes and segues have to be in it by now.
  platform::Storyboard::registerStoryboard(kLanguageDownloaderStoryboard, std::move(definition));
}

}  // namespace orvala
