/*
 * Shows short notices over the button and decides which one comes next. A change of notice goes
 * through setCurrentNotification(), which records it, starts the label's fades and, for a timed
 * notice, schedules its end. When a notice ends, notificationCompleted() picks its successor:
 * first the pending slot, then the queue, then the default notice. The fades and delayed steps run
 * later than the calls that start them, so each carries a copy of its notice and checks it against
 * the state held by then.
 */
#include "OrvalaKeyboard/Menus/NotificationButton.h"

#include <algorithm>

#include "OrvalaKeyboard/Foundation/DispatchHelpers.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/ui/text/Font.h"
#include "Platform/ui/views/ViewAnimation.h"

namespace orvala {

namespace {

// Only the main thread makes notices.
std::int64_t nextNotificationIdentifier() {
  static std::int64_t identifier = 0;
  return ++identifier;
}

}  // namespace

// Each construction from a type draws a new identifier, the first being 1, while copying keeps the
// old one. A copy captured by a delayed step therefore still equals its notice, even if only one
// of the two has been cancelled.
NotificationButton::Notification::Notification(NotificationType type, std::optional<std::string> text,
                                               std::optional<double> duration)
    : identifier(nextNotificationIdentifier()), type(type), text(std::move(text)), duration(duration) {}

std::shared_ptr<NotificationButton> NotificationButton::make(KeyboardControlType type) {
  auto button = std::make_shared<NotificationButton>(std::move(type));
  button->installSubviews();
  return button;
}

std::shared_ptr<NotificationButton> NotificationButton::make(platform::Rect frame) {
  auto button = std::make_shared<NotificationButton>(frame);
  button->installSubviews();
  return button;
}

NotificationButton::NotificationButton(KeyboardControlType type)
    : AuxiliaryKeyboardButton(std::move(type)),
      shimmer_(std::make_shared<platform::ShimmeringView>()),
      notificationLabel_(std::make_shared<platform::Label>()),
      defaultNotification_(NotificationType::None, std::nullopt),
      currentNotification_(NotificationType::None, std::nullopt) {
  setup();
}

NotificationButton::NotificationButton(platform::Rect frame)
    : AuxiliaryKeyboardButton(frame),
      shimmer_(std::make_shared<platform::ShimmeringView>()),
      notificationLabel_(std::make_shared<platform::Label>()),
      defaultNotification_(NotificationType::None, std::nullopt),
      currentNotification_(NotificationType::None, std::nullopt) {
  setup();
}

void NotificationButton::setup() {
  // Touches go to the button, not to the notice over it.
  shimmer_->setUserInteractionEnabled(false);
  const auto theme = ThemeManager::currentTheme();
  // With the label's font at 16 points, this factor lets long text shrink to 8 points.
  notificationLabel_->setMinimumScaleFactor(0.5);
  notificationLabel_->setAdjustsFontSizeToFitWidth(true);
  notificationLabel_->setTextAlignment(platform::TextAlignment::Center);
  notificationLabel_->setTextColor(theme->colourForKey("secondaryButtonNormalTitleColour"));
  notificationLabel_->setFont(theme->fontForKey("fontThick", NOTIFICATION_BUTTON_FONT_SIZE));
}

void NotificationButton::installSubviews() {
  // Both make() and each layout pass come through here; the flag keeps the views from being added
  // twice.
  if (subviewsInstalled_) return;
  subviewsInstalled_ = true;
  addSubview(shimmer_);
  // The label enters the view tree only as the shimmer's content, so the highlight runs over the
  // text itself.
  shimmer_->setContentView(notificationLabel_);
}

void NotificationButton::layoutSubviews() {
  AuxiliaryKeyboardButton::layoutSubviews();
  installSubviews();
  // The button's own parts (its key image) join the tree when first needed, over the notice.
  bringSubviewToFront(shimmer_.get());
  shimmer_->setFrame(bounds());
  notificationLabel_->setFrame(bounds());
}

std::weak_ptr<NotificationButton> NotificationButton::weakSelf() {
  // shared_from_this() needs an existing shared owner, so this must not be called from a
  // constructor. The methods that start fades or delays rely on it, and so need a button that a
  // shared pointer owns.
  return std::static_pointer_cast<NotificationButton>(shared_from_this());
}

void NotificationButton::setLabelText(std::optional<std::string> text) {
  labelText_ = std::move(text);
  // A missing text stays missing in labelText_, while the label gets an empty string: "no text"
  // and "empty text" remain distinct for readers of labelText().
  notificationLabel_->setText(labelText_.value_or(""));
  // Never larger than the bar's size; long texts shrink when drawn, not here.
  const platform::Font& font = notificationLabel_->font();
  // The theme may hand out a font of another size than the one asked for. A 24-point font is
  // remade by name at 16, or replaced by the system font at 16 if the name gives none; a 12-point
  // font is left alone.
  if (font.pointSize() > NOTIFICATION_BUTTON_FONT_SIZE) {
    auto smaller = platform::Font::withName(font.fontName(), NOTIFICATION_BUTTON_FONT_SIZE);
    notificationLabel_->setFont(smaller ? *smaller : platform::Font::systemFontOfSize(NOTIFICATION_BUTTON_FONT_SIZE));
  }
}

void NotificationButton::transitionNotification(const Notification& notification) {
  const auto& label = notificationLabel_;
  // The completion holds the button weakly: the label's layer keeps the animation, and with it
  // the completion, until the fade ends.
  platform::ViewAnimation::animateWithDuration(
      kNotificationFadeDuration, 0, platform::ViewAnimationOptionBeginFromCurrentState,
      [&label] { label->setAlpha(0); },
      [weak = weakSelf(), notification](bool) {
        auto self = weak.lock();
        if (!self) return;
        const Notification& current = self->currentNotification_;
        // A newer change, or a stop, has taken over.
        if (!(current == notification) || current.cancelled) return;
        // The text is swapped after the fade-out, while the label is transparent, so the change
        // itself is not seen.
        self->setLabelText(notification.text);
        self->shimmer_->setShimmering(notification.type == NotificationType::Indefinite);
        const auto& shown = self->notificationLabel_;
        platform::ViewAnimation::animateWithDuration(kNotificationFadeDuration, [&shown] { shown->setAlpha(1); });
      });
}

void NotificationButton::setCurrentNotification(Notification notification) {
  currentNotification_ = std::move(notification);
  transitionNotification(currentNotification_);
  if (currentNotification_.type != NotificationType::Durational) return;
  const Notification ended = currentNotification_;
  // The time runs from the change, not from the end of the fades. A notice of 2 s has its text set
  // after about 0.2 s, is fully visible at about 0.4 s and starts to give way at 2 s.
  dispatch_after_delay(ended.duration.value_or(0), platform::DispatchQueue::main(), [weak = weakSelf(), ended] {
    if (auto self = weak.lock()) self->notificationCompleted(ended);
  });
}

void NotificationButton::showNotification(const std::string& text, double forDuration) {
  Notification notification(NotificationType::Durational, text, forDuration);
  // Only a showing activity notice makes a timed one wait. If B is still queued while A shows, a
  // new C replaces A at once and B follows when C ends.
  if (currentNotification_.type == NotificationType::Indefinite) {
    notificationQueue_.insert(notificationQueue_.begin(), std::move(notification));
  } else {
    setCurrentNotification(std::move(notification));
  }
}

void NotificationButton::beginIndefiniteActivityNotification(const std::string& text,
                                                             std::optional<double> afterDelay) {
  Notification notification(NotificationType::Indefinite, text);
  // A later call takes over the slot. If A and then B are begun before A's delay is over, A's
  // delayed step finds B here and does nothing.
  pendingNotification_ = notification;
  dispatch_after_delay(afterDelay.value_or(0), platform::DispatchQueue::main(), [weak = weakSelf(), notification] {
    if (auto self = weak.lock()) self->fireIndefiniteNotification(notification);
  });
}

void NotificationButton::fireIndefiniteNotification(const Notification& notification) {
  // The slot may have been emptied because the notice was shown early, taken by another notice, or
  // cancelled by a stop. The flag must be read from the slot, because the captured copy was made
  // before any cancel().
  if (!pendingNotification_ || !(*pendingNotification_ == notification) || pendingNotification_->cancelled) return;
  switch (currentNotification_.type) {
    case NotificationType::Indefinite:
      // The activity notice that shows keeps its own text.
      pendingNotification_.reset();
      return;
    case NotificationType::Durational: {
      // The timed notice waits in the slot and comes back when the activity notice ends.
      Notification activity = *pendingNotification_;
      // The activity was copied out first, since this line overwrites the slot. If the timed
      // notice's delay runs out while the activity shows, notificationCompleted() ignores it, as
      // it is no longer current.
      pendingNotification_ = currentNotification_;
      setCurrentNotification(std::move(activity));
      return;
    }
    case NotificationType::Permanent:
    case NotificationType::None: {
      // Nothing has to be put aside here: the permanent or blank notice comes back through
      // defaultNotification_.
      Notification activity = *pendingNotification_;
      pendingNotification_.reset();
      setCurrentNotification(std::move(activity));
      return;
    }
  }
}

void NotificationButton::stopIndefiniteActivityNotification() {
  // A timed notice in the slot is left alone, so that it can return below.
  if (pendingNotification_ && pendingNotification_->type == NotificationType::Indefinite) {
    pendingNotification_->cancel();
  }
  if (currentNotification_.type != NotificationType::Indefinite) return;
  Notification stopped = currentNotification_;
  stopped.cancel();
  // The cancelled copy keeps its identifier, so it still counts as current for
  // notificationCompleted(), while a fade that ends on it sees the flag and sets no text. With
  // activity A showing and timed T in the slot, A is cancelled, completes, and T becomes current.
  setCurrentNotification(stopped);
  shimmer_->setShimmering(false);
  const Notification ended = currentNotification_;
  notificationCompleted(ended);
}

void NotificationButton::notificationCompleted(const Notification& notification) {
  // The timer of a notice that has been replaced ends here, without touching its successor.
  if (!(notification == currentNotification_)) return;
  if (pendingNotification_ && !pendingNotification_->cancelled) {
    // A waiting activity notice shows now, even before its delay has passed.
    Notification next = *pendingNotification_;
    pendingNotification_.reset();
    setCurrentNotification(std::move(next));
    return;
  }
  if (!notificationQueue_.empty()) {
    // New entries go in at the front, so the back is the oldest: A then B gives [B, A], and A is
    // taken first.
    Notification next = notificationQueue_.back();
    notificationQueue_.pop_back();
    setCurrentNotification(std::move(next));
    return;
  }
  setCurrentNotification(defaultNotification_);
  shimmer_->setShimmering(false);
}

void NotificationButton::setPermanentNotification(std::optional<std::string> text) {
  permanentNotification_ = std::move(text);
  defaultNotification_ = permanentNotification_ ? Notification(NotificationType::Permanent, permanentNotification_)
                                                : Notification(NotificationType::None, std::nullopt);
  // A showing timed or activity notice is not disturbed; the new default appears once nothing else
  // is waiting.
  if (currentNotification_.type == NotificationType::Permanent || currentNotification_.type == NotificationType::None) {
    setCurrentNotification(defaultNotification_);
  }
}

}  // namespace orvala
