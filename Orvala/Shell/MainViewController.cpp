#include "Orvala/Shell/MainViewController.h"

#include <cmath>

#include "Orvala/Shell/AppAddresses.h"
#include "Orvala/Shell/AppStoryboards.h"
#include "Orvala/Shell/HairlineView.h"
#include "Orvala/Shell/ShareLinks.h"
#include "Orvala/Shell/TutorialViewController.h"
#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/app/NotificationCenter.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/controllers/NavigationController.h"
#include "Platform/ui/controllers/Storyboard.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/text/Font.h"

namespace orvala {

using platform::Float;
using platform::Rect;

namespace {

constexpr Float kRowHeight = 52;
constexpr Float kMargin = 20;
const platform::Color kInk = platform::Color::fromRGBA(0.12, 0.12, 0.14, 1);
const platform::Color kHairline = platform::Color::fromRGBA(0.8, 0.8, 0.82, 1);

std::shared_ptr<platform::Label> makeLabel(const std::string& text, Float size, const platform::Color& color) {
  auto label = std::make_shared<platform::Label>();
  label->setText(text);
  label->setFont(
      platform::Font::withName("HelveticaNeue-Light", size).value_or(platform::Font::systemFontOfSize(size)));
  label->setTextColor(color);
  return label;
}

}  // namespace

const std::string& fullAccessAlertMessage() {
  static const std::string message =
      "Themes, languages, and settings can only work if you enable full access.\n"
      "\n"
      "Note: Full Access does NOT mean that Orvala collects typing data. Tap on Privacy Control to learn more.\n"
      "\n"
      "If you've not yet enabled full access, leave this app and go to Settings then: "
      "General\xE2\x86\x92Keyboard\xE2\x86\x92Keyboards\n"
      "and tap on \"Orvala Keyboard\"";
  return message;
}

std::string makerProfileAppURL() {
  return "twitter://user?screen_name=" + percentEncodedQueryValue(makerAccountName());
}

std::string makerFollowWebURL() {
  return socialNetworkWebHost() + "/intent/follow?screen_name=" + percentEncodedQueryValue(makerAccountName());
}

MainViewController::MainViewController() { setTitle("Orvala"); }

std::shared_ptr<platform::Button> MainViewController::makeRowButton(const std::string& title,
                                                                    void (MainViewController::*action)(const void*)) {
  auto button = std::make_shared<platform::Button>();
  button->setTitle(title, platform::ControlStateNormal);
  button->setTitleColor(colorWithHex(0x007AFF), platform::ControlStateNormal);
  button->setTitleColor(colorWithHex(0x3390FF), platform::ControlStateHighlighted);
  button->titleLabel()->setFont(platform::Font::systemFontOfSize(18));
  button->addTarget(
      this, title, [this, action](platform::Control& sender, platform::ControlEvents) { (this->*action)(&sender); },
      platform::ControlEventTouchUpInside);
  return button;
}

void MainViewController::loadView() {
  auto root = std::make_shared<platform::View>(platform::Screen::mainScreen().bounds());
  root->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth | platform::ViewAutoresizingFlexibleHeight);
  root->setBackgroundColor(platform::Color::fromRGBA(0.96, 0.96, 0.97, 1));

  header_ = std::make_shared<platform::View>();
  header_->setBackgroundColor(colorWithHex(0x1C2B3F));
  auto name = makeLabel("Orvala", 40, platform::Color::fromRGBA(1, 1, 1, 1));
  name->setTag(1);
  header_->addSubview(name);
  auto tagline = makeLabel("The keyboard that forgives sloppy fingers", 14, platform::Color::fromRGBA(1, 1, 1, 0.8));
  tagline->setTag(2);
  header_->addSubview(tagline);
  root->addSubview(header_);

  switchRow_ = std::make_shared<platform::View>();
  switchRow_->setBackgroundColor(platform::Color::fromRGBA(1, 1, 1, 1));
  auto switchTitle = makeLabel("Sloppy Typing", 18, kInk);
  switchTitle->setTag(1);
  switchRow_->addSubview(switchTitle);
  auto toggle = std::make_shared<platform::Switch>();
  toggle->setTag(2);
  toggle->addTarget(this, &MainViewController::toggleSwitch, platform::ControlEventValueChanged);
  switchRow_->addSubview(toggle);
  sloppySwitch_ = toggle;
  root->addSubview(switchRow_);

  rowButtons_ = {
      makeRowButton("Themes", &MainViewController::launchThemesAction),
      makeRowButton("Languages", &MainViewController::launchLanguagesAction),
      makeRowButton("Keyboard Settings", &MainViewController::launchSettingsAction),
      makeRowButton("Tutorial", &MainViewController::launchTutorialAction),
      makeRowButton("Privacy Control", &MainViewController::launchPrivacyAction),
      makeRowButton("Follow @" + makerAccountName(), &MainViewController::twitterFollowAction),
  };
  for (const auto& button : rowButtons_) {
    button->setBackgroundColor(platform::Color::fromRGBA(1, 1, 1, 1));
    root->addSubview(button);
  }
  for (std::size_t i = 0; i < rowButtons_.size() + 1; ++i) {
    auto line = std::make_shared<HairlineView>();
    line->setBackgroundColor(kHairline);
    hairlines_.push_back(line);
    root->addSubview(line);
  }
  setView(root);
}

void MainViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  const Rect bounds = view()->bounds();
  const Float W = bounds.size.width;
  const Float headerHeight = std::round(bounds.size.height * 0.26);
  header_->setFrame(Rect(0, 0, W, headerHeight));
  if (auto* name = header_->viewWithTag(1)) {
    name->sizeToFit();
    name->setCenter({W / 2, headerHeight * 0.45});
    name->setFrame(platform::integralRect(name->frame()));
  }
  if (auto* tagline = header_->viewWithTag(2)) {
    tagline->sizeToFit();
    tagline->setCenter({W / 2, headerHeight * 0.72});
    tagline->setFrame(platform::integralRect(tagline->frame()));
  }
  Float y = headerHeight + 24;
  switchRow_->setFrame(Rect(0, y, W, kRowHeight));
  if (auto* title = switchRow_->viewWithTag(1)) {
    title->sizeToFit();
    title->setFrame(
        Rect(kMargin, std::round((kRowHeight - title->bounds().size.height) / 2), W / 2, title->bounds().size.height));
  }
  if (auto* toggle = switchRow_->viewWithTag(2)) {
    const platform::Size s = platform::Switch::kSize;
    toggle->setFrame(Rect(W - kMargin - s.width, std::round((kRowHeight - s.height) / 2), s.width, s.height));
  }
  y += kRowHeight + 24;
  for (std::size_t i = 0; i < rowButtons_.size(); ++i) {
    rowButtons_[i]->setFrame(Rect(0, y, W, kRowHeight));
    hairlines_[i]->setFrame(Rect(i == 0 ? 0 : kMargin, y, i == 0 ? W : W - kMargin, 0.5));
    y += kRowHeight;
  }
  hairlines_.back()->setFrame(Rect(0, y, W, 0.5));
}

void MainViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  const std::shared_ptr<platform::AlertViewDelegate> delegate(shared_from_this(),
                                                              static_cast<platform::AlertViewDelegate*>(this));
  fullAccessAlertView_ =
      std::make_shared<platform::AlertView>(kFullAccessAlertTitle, fullAccessAlertMessage(), delegate, "OK");
}

void MainViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  if (auto toggle = sloppySwitch())
    toggle->setOn(OrvalaSharedSettingsManager().boolForSetting(OrvalaSetting::Autocorrect), false);
  considerLaunchingAlertsAndStuff();
  if (!observesForeground_) {
    observesForeground_ = true;
    platform::NotificationCenter::defaultCenter().addObserver(
        shared_from_this(), platform::ApplicationWillEnterForegroundNotification, nullptr,
        [this](const platform::Notification&) { considerLaunchingAlertsAndStuff(); });
  }
}

void MainViewController::considerLaunchingAlertsAndStuff() {
  if (!isCustomKeyboardEnabled()) {
    // A guide already up (the app came back with the keyboard still missing) stays alone.
    if (presentedViewController()) return;
    auto storyboard = platform::Storyboard::storyboardWithName(kSetupEnableStoryboard);
    auto guide = storyboard ? storyboard->instantiateInitialViewController() : nullptr;
    if (!guide) {
      platform::systemLog("MainViewController: the setup guide is not in this build");
      return;
    }
    presentViewController(guide, true);
    return;
  }
  if (OrvalaSharedSettingsManager().isFirstOpen()) {
    if (presentedViewController() || isInTransition()) return;
    auto tutorial = std::make_shared<TutorialViewController>();
    tutorial->setFirstTime(true);
    presentViewController(tutorial, false, [] { OrvalaSharedSettingsManager().setIsFirstOpen(false); });
    return;
  }
  if (!hasKeyboardBeenOpened()) fullAccessAlertView_->show();
}

void MainViewController::triggerStartingAlert() {
  if (OrvalaSharedSettingsManager().isFirstOpen()) return;
  if (presentedViewController()) return;
  if (hasKeyboardBeenOpened()) return;
  fullAccessAlertView_->show();
}

void MainViewController::toggleSwitch(platform::Switch* sender) {
  if (!sender) return;
  OrvalaSharedSettingsManager().setSetting(OrvalaSetting::Autocorrect, sender->isOn());
  triggerStartingAlert();
}

void MainViewController::presentStoryboard(const char* name) {
  auto storyboard = platform::Storyboard::storyboardWithName(name);
  auto initial = storyboard ? storyboard->instantiateInitialViewController() : nullptr;
  if (!initial) {
    platform::systemLog(std::string("MainViewController: the screen \"") + name + "\" is not in this build");
    return;
  }
  if (!std::dynamic_pointer_cast<platform::NavigationController>(initial)) {
    platform::systemLog(std::string("MainViewController: the storyboard \"") + name +
                        "\" does not start with a navigation controller");
    return;
  }
  presentViewController(initial, true);
}

void MainViewController::launchThemesAction(const void*) { presentStoryboard(kThemeGalleryStoryboard); }
void MainViewController::launchLanguagesAction(const void*) { presentStoryboard(kLanguageDownloaderStoryboard); }
void MainViewController::launchSettingsAction(const void*) { presentStoryboard(kOtherSettingsStoryboard); }
void MainViewController::launchPrivacyAction(const void*) { presentStoryboard(kPrivacySettingsStoryboard); }

void MainViewController::launchTutorialAction(const void*) {
  auto tutorial = std::make_shared<TutorialViewController>();
  tutorial->setFirstTime(false);
  presentViewController(tutorial, true);
}

void MainViewController::twitterFollowAction(const void*) {
  auto& application = platform::Application::sharedApplication();
  const std::string appLink = makerProfileAppURL();
  if (application.canOpenURL(appLink)) {
    application.openURL(appLink);
    return;
  }
  application.openURL(makerFollowWebURL());
}

}  // namespace orvala
