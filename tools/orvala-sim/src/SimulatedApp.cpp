/*
 * Builds the notes screen and keeps its text field clear of the keyboard. The app creates the
 * field and shares it with the screen's view controller, which styles it and listens for the
 * keyboard's notifications. Each accepted notification only stores or clears the keyboard's frame
 * and forces a layout; the layout pass alone works out the field's size from it.
 */
#include "tools/orvala-sim/src/SimulatedApp.h"

#include <algorithm>

#include "Platform/ui/app/NotificationCenter.h"
#include "Platform/ui/controls/Label.h"

namespace orvalasim {
namespace {

using platform::Color;
using platform::Float;
using platform::Rect;

// The notes screen: the title and, under it, the field down to the keyboard.
class NotesScreen : public platform::ViewController {
 public:
  explicit NotesScreen(std::shared_ptr<NoteField> field) : field_(std::move(field)) {}

  void viewDidLoad() override {
    view()->setBackgroundColor(Color::fromRGBA(0.94, 0.94, 0.96, 1));
    title_ = std::make_shared<platform::Label>();
    title_->setText(SimulatedApp::kTitle);
    title_->setFont(platform::Font::systemFontOfSize(17));
    title_->setTextAlignment(platform::TextAlignment::Center);
    view()->addSubview(title_);
    field_->setBackgroundColor(Color::fromRGBA(1, 1, 1, 1));
    field_->layer()->setCornerRadius(6);
    field_->layer()->setBorderWidth(0.5);
    field_->layer()->setBorderColor(Color::fromRGBA(0.7, 0.7, 0.72, 1));
    field_->setPlaceholder("Type here");
    view()->addSubview(field_);
    // Comes last because a notification lays the screen out at once, and that layout uses the
    // title made above.
    followKeyboard();
  }

  void viewDidLayoutSubviews() override {
    const Rect b = view()->bounds();
    const Float top = SimulatedApp::kStatusBarHeight + SimulatedApp::kTitleHeight;
    Float bottom = b.maxY();
    // The stored frame is in window coordinates, which the null source view stands for. Taking the
    // smaller value keeps a keyboard frame below the view from stretching the field.
    if (keyboardFrame_) bottom = std::min(bottom, view()->convertRectFromView(*keyboardFrame_, nullptr).minY());
    title_->setFrame(Rect(0, SimulatedApp::kStatusBarHeight, b.size.width, SimulatedApp::kTitleHeight));
    // With a view 667 high and the keyboard's top at 451, the field starts at 20 + 44 = 64 and is
    // 451 - 8 - 64 = 379 high. A keyboard that leaves no room gives height 0, not a negative one.
    field_->setFrame(Rect(SimulatedApp::kMargin, top, b.size.width - 2 * SimulatedApp::kMargin,
                          std::max<Float>(0, bottom - SimulatedApp::kMargin - top)));
  }

 private:
  // The keyboard's frame from its notifications (window coordinates).
  void followKeyboard() {
    auto& center = platform::NotificationCenter::defaultCenter();
    // Needs a shared_ptr that already owns the controller, so this cannot move into the
    // constructor.
    const std::shared_ptr<const void> owner = shared_from_this();
    center.addObserver(owner, platform::KeyboardWillShowNotification, nullptr,
                       [this](const platform::Notification& n) { keyboardChanges(n, true); });
    center.addObserver(owner, platform::KeyboardWillHideNotification, nullptr,
                       [this](const platform::Notification& n) { keyboardChanges(n, false); });
  }

  // Lays the field out at once for the keyboard's new frame.
  void keyboardChanges(const platform::Notification& notification, bool shows) {
    // Notifications about a keyboard in another window are ignored.
    if (notification.object != view()->window()) return;
    const std::optional<platform::KeyboardNotificationInfo> info = platform::keyboardNotificationInfo(notification);
    if (!info) return;
    if (shows) {
      keyboardFrame_ = info->frameEnd;
    } else {
      keyboardFrame_.reset();
    }
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
  }

  std::shared_ptr<NoteField> field_;
  std::shared_ptr<platform::Label> title_;
  // In window coordinates; empty while the keyboard is hidden.
  std::optional<Rect> keyboardFrame_;
};

}  // namespace

SimulatedApp::SimulatedApp() : field_(std::make_shared<NoteField>()) {
  platform::TextInputTraits traits;
  traits.autocapitalizationType = platform::TextAutocapitalizationType::Sentences;
  traits.autocorrectionType = platform::TextAutocorrectionType::Default;
  traits.keyboardType = platform::KeyboardType::Default;
  traits.secureTextEntry = false;
  field_->setTextInputTraits(traits);
}

void SimulatedApp::showIn(platform::Window& window) {
  screen_ = std::make_shared<NotesScreen>(field_);
  window.setRootViewController(screen_);
  window.makeKeyAndVisible();
  window.layoutIfNeeded();
  // Focus comes last, once the field is in a visible window and laid out.
  field_->becomeFirstResponder();
}

}  // namespace orvalasim
