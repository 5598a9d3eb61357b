#include "OrvalaKeyboard/KeyboardView/support/KeyboardFixture.h"

#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardViewTestSupport.h"
#include "Platform/render/Render.h"
#include "Platform/ui/controllers/Storyboard.h"

namespace orvala::testing {

KeyboardFixture::KeyboardFixture(platform::Float width, KeyboardMode mode, ContainerPosition oneHandedSide,
                                 bool layoutNow)
    : host(width, 219) {
  manager = std::make_shared<StandInKeyboardManager>(host, mode, oneHandedSide);
  registerKeyboardStoryboard();
  auto made = platform::Storyboard::storyboardWithName(kKeyboardStoryboardName)->instantiateInitialViewController();
  controller = std::dynamic_pointer_cast<KeyboardViewController>(made);
  controller->attachKeyboard(*manager, *manager);
  controller->configureAppearanceProxy(true);
  manager->setView(controller);
  host.embed(controller->view());
  if (layoutNow) layout();
}

void KeyboardFixture::layout() {
  // A pass may resize the input view and so mark the tree again; eight passes is a fixed bound,
  // not a test for being settled.
  for (int pass = 0; pass < 8; ++pass) host.layout();
}

std::filesystem::path KeyboardFixture::drawPicture(const std::string& name) {
  layout();
  const auto path = picturesDirectory() / (name + ".png");
  platform::renderToPNG(*host.window, path, 2);
  return path;
}

platform::Rect KeyboardFixture::frameInKeyboard(const platform::View& view) const {
  return view.convertRectToView(view.bounds(), controller->view().get());
}

}  // namespace orvala::testing
