// Screens made of view controllers, drawn: a navigation controller's bar over its content, and
// an alert over it. With ORVALA_RENDER_OUT=dir set, the pictures are written there.
#include <memory>

#include <gtest/gtest.h>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/render/Render.h"
#include "Platform/render/support/Pixels.h"
#include "Platform/ui/app/Device.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/controllers/AlertController.h"
#include "Platform/ui/controllers/AlertPanelView.h"
#include "Platform/ui/controllers/NavigationController.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

TEST(ControllerScreens, NavigationBarAndAlertAsDrawn) {
  RunLoop::main().reset();
  ScopedClock clock{std::make_shared<VirtualClock>()};
  Device::setHardwareModelIdentifier("iPhone7,2");
  auto content = std::make_shared<ViewController>();
  content->setTitle("Languages");
  content->view()->setBackgroundColor(Color::fromRGBA(1, 1, 1, 1));
  content->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>("Share", nullptr));
  auto navigation = std::make_shared<NavigationController>(content);
  auto detail = std::make_shared<ViewController>();
  detail->setTitle("English");
  detail->view()->setBackgroundColor(Color::fromRGBA(0.9, 0.95, 1, 1));
  navigation->pushViewController(detail, false);
  auto window = std::make_shared<Window>(Screen::mainScreen().bounds());
  window->setRootViewController(navigation);
  RunLoop::main().drain();

  Canvas plain(window->bounds().size, 2);
  plain.paint(*window);
  keepForLooking(plain, "navigation");
  // The bar is light grey, the content below it the detail's tint; the title and the back
  // button's text are inked (the back button in colour).
  EXPECT_TRUE(closeTo(plain.colorAt({360, 4}), RGBA{0.97, 0.97, 0.97, 1}, 0.02)) << describe(plain.colorAt({360, 4}));
  EXPECT_TRUE(closeTo(plain.colorAt({200, 300}), RGBA{0.9, 0.95, 1, 1}, 0.02));
  EXPECT_GT(countInk(plain, Rect(120, 0, 135, NavigationBar::height)), 20) << "the title";
  EXPECT_GT(countColourful(plain, Rect(0, 0, 110, NavigationBar::height)), 20) << "the back button";

  auto alert = AlertController::alertControllerWithTitle(
      "Language Downloader", "An Internet connection is required for downloading languages.",
      AlertControllerStyle::Alert);
  alert->addAction(AlertAction::actionWithTitle("OK", AlertActionStyle::Default));
  navigation->presentViewController(alert, false);
  RunLoop::main().drain();
  Canvas withAlert(window->bounds().size, 2);
  withAlert.paint(*window);
  keepForLooking(withAlert, "alert");
  const Rect card = alert->panel().card()->frame();
  EXPECT_EQ(card.size.width, AlertPanelView::kCardWidth);
  // Outside the card the screen is veiled (darker than before); the card itself is light, with
  // inked text and a coloured button.
  const RGBA veiled = withAlert.colorAt({200, 600});
  EXPECT_LT(veiled.red, 0.7) << describe(veiled);
  EXPECT_GT(veiled.blue, veiled.red) << "the content still shows through";
  EXPECT_TRUE(closeTo(withAlert.colorAt({card.minX() + 4, card.minY() + card.size.height / 2}),
                      RGBA{0.97, 0.97, 0.97, 1}, 0.03));
  EXPECT_GT(countInk(withAlert, Rect(card.minX(), card.minY(), card.size.width, 40)), 20) << "the title";
  EXPECT_GT(countColourful(withAlert, Rect(card.minX(), card.maxY() - AlertPanelView::kButtonHeight, card.size.width,
                                           AlertPanelView::kButtonHeight)),
            10)
      << "the OK button";
  Device::setHardwareModelIdentifier(std::nullopt);
  RunLoop::main().reset();
}

}  // namespace
}  // namespace platform
