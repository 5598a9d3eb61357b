#pragma once
// The space bar, which besides being the space key shows short notices in place of a key cap:
//   permanent  a text shown whenever nothing else is (the keyboard sets none: a blank bar);
//   timed      a text shown for a number of seconds (the new language's name after a change);
//   activity   a text shown with a shimmering highlight, after an optional delay, until it is
//              stopped ("Initializing…" while the word engine loads).
// Code that shows notices reaches the button only through KeyboardNotificationDisplay.
//
// What shows when notices overlap: one current notice; one pending slot for an activity notice
// waiting for its delay (or for the timed notice an activity notice pushed aside); a queue of
// timed notices that arrived while an activity notice showed, shown oldest first once it ends;
// and the default notice that carries the permanent text. A newer timed notice replaces a
// showing one at once; a stop before an activity notice's delay keeps it from ever showing; a
// stop with no activity notice changes nothing. Every change of the current notice fades the
// label out (0.2 s, from where a running fade stands) and, unless a newer change took over, sets
// the new text and fades it back in (0.2 s).
//
// Contract: main thread only; every call returns at once and the label follows over the fades
// and delays, all on the main queue and the current clock. Delayed steps and the ends of fades
// hold the button weakly and do nothing once it is gone; stale ones are recognised by the
// notices' identifiers. Long texts are drawn smaller, down to half size; the label's font is never
// above NOTIFICATION_BUTTON_FONT_SIZE. Made with make().

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Keys/KeyboardButton.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/controls/ShimmeringView.h"

namespace orvala {

class KeyboardNotificationDisplay {
 public:
  virtual ~KeyboardNotificationDisplay() = default;
  // The text shown whenever no other notice is active; none: a blank bar.
  virtual const std::optional<std::string>& permanentNotification() const = 0;
  virtual void setPermanentNotification(std::optional<std::string> text) = 0;
  // Shows `text` for `forDuration` seconds.
  virtual void showNotification(const std::string& text, double forDuration) = 0;
  // Shows `text` with the shimmer after `afterDelay` seconds (none: 0), unless stopped first.
  virtual void beginIndefiniteActivityNotification(const std::string& text, std::optional<double> afterDelay) = 0;
  // Cancels a waiting activity notice and ends a showing one.
  virtual void stopIndefiniteActivityNotification() = 0;
};

class NotificationButton : public AuxiliaryKeyboardButton, public KeyboardNotificationDisplay {
 public:
  static constexpr platform::Float NOTIFICATION_BUTTON_FONT_SIZE = 16.0;
  // How long the label takes to fade out, and back in, when the notice changes.
  static constexpr double kNotificationFadeDuration = 0.2;

  static std::shared_ptr<NotificationButton> make(KeyboardControlType type);
  static std::shared_ptr<NotificationButton> make(platform::Rect frame);
  // Use make(): the shimmer and the label become subviews only once the button is owned by a
  // shared pointer (at the latest on its first layout pass).
  explicit NotificationButton(KeyboardControlType type);
  explicit NotificationButton(platform::Rect frame);

  const std::optional<std::string>& permanentNotification() const override { return permanentNotification_; }
  void setPermanentNotification(std::optional<std::string> text) override;
  void showNotification(const std::string& text, double forDuration) override;
  void beginIndefiniteActivityNotification(const std::string& text, std::optional<double> afterDelay) override;
  void stopIndefiniteActivityNotification() override;

  void layoutSubviews() override;

  // Inspection.
  const std::shared_ptr<platform::ShimmeringView>& shimmer() const { return shimmer_; }
  const std::shared_ptr<platform::Label>& notificationLabel() const { return notificationLabel_; }
  const std::optional<std::string>& labelText() const { return labelText_; }

 private:
  enum class NotificationType { Permanent, Durational, Indefinite, None };
  struct Notification {
    Notification(NotificationType type, std::optional<std::string> text, std::optional<double> duration = std::nullopt);
    void cancel() { cancelled = true; }
    friend bool operator==(const Notification& a, const Notification& b) { return a.identifier == b.identifier; }

    std::int64_t identifier;
    NotificationType type;
    std::optional<std::string> text;
    std::optional<double> duration;
    bool cancelled = false;
  };

  void setup();
  void installSubviews();
  void setCurrentNotification(Notification notification);
  void transitionNotification(const Notification& notification);
  void fireIndefiniteNotification(const Notification& notification);
  void notificationCompleted(const Notification& notification);
  void setLabelText(std::optional<std::string> text);
  std::weak_ptr<NotificationButton> weakSelf();

  std::vector<Notification> notificationQueue_;  // newest at the front
  std::shared_ptr<platform::ShimmeringView> shimmer_;
  std::shared_ptr<platform::Label> notificationLabel_;
  std::optional<Notification> pendingNotification_;
  Notification defaultNotification_;
  Notification currentNotification_;
  std::optional<std::string> labelText_;
  std::optional<std::string> permanentNotification_;
  bool subviewsInstalled_ = false;
};

}  // namespace orvala
