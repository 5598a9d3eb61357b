/*
 * Builds the guide's views in code, lays them out, and waits for the app to return from Settings.
 * loadView creates the label and the button, viewDidLoad fills the label with the styled steps,
 * and viewDidLayoutSubviews places both from the current bounds. viewDidAppear keeps one
 * foreground observer, whose handler dismisses the guide once the keyboard is enabled. The
 * controller holds the label only weakly, so each use tests it first.
 */
#include "Orvala/Shell/SetupEnableViewController.h"

#include <cmath>

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/app/NotificationCenter.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/text/Font.h"

namespace orvala {

using platform::Float;
using platform::Rect;

namespace {

platform::TextAttributes attributes(const char* fontName) {
  platform::TextAttributes set;
  // When the named font is missing, the system font at the same 20 points takes its place, so each
  // run still has a font.
  set.font = platform::Font::withName(fontName, 20).value_or(platform::Font::systemFontOfSize(20));
  set.foregroundColor = platform::Color::fromRGBA(1, 1, 1, 1);
  return set;
}

constexpr Float kSideMargin = 30;
constexpr Float kButtonHeight = 50;

}  // namespace

// Line breaks live in the plain runs, just before each step's number; an edited step must keep its
// "\n" there or two steps join on one line.
platform::AttributedString setupInstructionText() {
  const platform::TextAttributes plain = attributes("HelveticaNeue-Light");
  const platform::TextAttributes emphasised = attributes("HelveticaNeue-Medium");
  platform::AttributedString text;
  text.append("Welcome! First, let's add\nOrvala as a keyboard:\n", plain);
  text.append("\n1. Open the ", plain);
  text.append("Settings", emphasised);
  text.append(" app\n2. Tap ", plain);
  text.append("General", emphasised);
  text.append("\n3. Tap ", plain);
  text.append("Keyboard", emphasised);
  text.append("\n4. Tap ", plain);
  text.append("Keyboards", emphasised);
  text.append("\n5. Tap ", plain);
  text.append("Add New Keyboard...", emphasised);
  text.append("\n6. Tap ", plain);
  text.append("Orvala", emphasised);
  return text;
}

SetupEnableViewController::SetupEnableViewController() { setTitle("Add the Keyboard"); }

void SetupEnableViewController::loadView() {
  auto root = std::make_shared<platform::View>(platform::Screen::mainScreen().bounds());
  root->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth | platform::ViewAutoresizingFlexibleHeight);
  root->setBackgroundColor(colorWithHex(0x1C2B3F));
  auto label = std::make_shared<platform::Label>();
  // The root has to take the label before loadView returns: setupLabel_ is weak, and the local
  // pointer ends here.
  root->addSubview(label);
  setupLabel_ = label;
  settingsButton_ = std::make_shared<platform::Button>();
  settingsButton_->setTitle("Open Settings", platform::ControlStateNormal);
  settingsButton_->setTitleColor(platform::Color::fromRGBA(1, 1, 1, 1), platform::ControlStateNormal);
  settingsButton_->setTitleColor(colorWithHex(0x3390FF), platform::ControlStateHighlighted);
  settingsButton_->setBackgroundColor(colorWithHex(0x007AFF));
  settingsButton_->layer()->setCornerRadius(5);
  // The handler captures a plain `this`, so it must not fire after the controller is gone.
  settingsButton_->addTarget(
      this, "openSettings", [this](platform::Control&, platform::ControlEvents) { openSettings(); },
      platform::ControlEventTouchUpInside);
  root->addSubview(settingsButton_);
  setView(root);
}

void SetupEnableViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto label = setupLabel()) {
    label->setAttributedText(setupInstructionText());
    label->setLineBreakMode(platform::LineBreakMode::ByWordWrapping);
    // Zero means no line limit; the steps need many lines.
    label->setNumberOfLines(0);
  }
}

void SetupEnableViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  const Rect bounds = view()->bounds();
  const Float width = bounds.size.width - 2 * kSideMargin;
  // Stays 0 when there is no label, which puts the button 40 points below the place where the text
  // would begin.
  Float textHeight = 0;
  if (auto label = setupLabel()) {
    textHeight = label->sizeThatFits({width, 0}).height;
    label->setFrame(Rect(kSideMargin, std::round(bounds.size.height * 0.12), width, textHeight));
  }
  // With bounds of 320 x 568 and text 300 high, the width is 260, the label's top is round(68.16)
  // = 68 and the button's top is round(408.16) = 408. The text is measured on each layout pass, so
  // the button follows it when the width changes.
  settingsButton_->setFrame(
      Rect(kSideMargin, std::round(bounds.size.height * 0.12 + textHeight + 40), width, kButtonHeight));
}

void SetupEnableViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  auto& center = platform::NotificationCenter::defaultCenter();
  // The view can appear more than once; without this removal each appearance would add another
  // handler.
  center.removeObservers(this, platform::ApplicationWillEnterForegroundNotification);
  // The weak pointer keeps the stored handler from extending the controller's life, and a handler
  // called too late does nothing. It has the base class's type, hence the cast below.
  std::weak_ptr<ViewController> weakSelf = weak_from_this();
  center.addObserver(shared_from_this(), platform::ApplicationWillEnterForegroundNotification, nullptr,
                     [weakSelf](const platform::Notification&) {
                       if (auto self = std::static_pointer_cast<SetupEnableViewController>(weakSelf.lock())) {
                         self->dismissSetupViewIfKeyboardEnabled();
                       }
                     });
}

void SetupEnableViewController::dismissSetupViewIfKeyboardEnabled() {
  if (!isCustomKeyboardEnabled()) return;
  if (auto presenting = presentingViewController()) presenting->dismissViewControllerAnimated(true);
}

void SetupEnableViewController::openSettings() {
  platform::printLine(platform::ApplicationOpenSettingsURLString);
  platform::Application::sharedApplication().openURL(platform::ApplicationOpenSettingsURLString);
}

}  // namespace orvala
