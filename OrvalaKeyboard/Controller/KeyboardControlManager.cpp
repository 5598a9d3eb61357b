/*
 * Makes the keyboard's control buttons on request, wires each to the action it sends, and keeps
 * the shared ones in a store keyed by control type. A request goes through controlForControlType,
 * which either builds a new button or hands out the stored one after detaching it from its old
 * container. The title, spin and notice functions work on stored buttons only, so they have no
 * effect, or return null, until the key concerned has been requested. The language list is shared
 * weakly with the globe key's menu, which consults it again after the key is built.
 */
#include "OrvalaKeyboard/Controller/KeyboardControlManager.h"

#include <algorithm>
#include <numbers>

#include "OrvalaKeyboard/Keys/MenuButton.h"
#include "OrvalaKeyboard/Menus/NotificationButton.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/SystemKeyboards.h"
#include "Platform/ui/controls/ImageView.h"
#include "Platform/ui/drawing/Image.h"
#include "Platform/ui/layers/Animation.h"

namespace orvala {
namespace {

using Kind = KeyboardControlType::Kind;
constexpr const char* kEmojiItem = "\U0001F603";
constexpr double kGlobeSpinTurns = 200;

// An image of the extension's own resources drawn in the button's tint; none when it is missing.
std::optional<platform::Image> templateImage(const std::string& name) {
  const std::optional<platform::Image> image = platform::Image::named(name);
  if (!image) return std::nullopt;
  return image->withRenderingMode(platform::ImageRenderingMode::AlwaysTemplate);
}

// Sends `action` to the button's receiver while both live.
void sendFrom(const std::weak_ptr<MenuButton>& button, const KeyboardAction& action) {
  // Both links are weak, so each is locked for the length of the call. If either the button or its
  // receiver is gone, the action is dropped.
  const auto key = button.lock();
  if (!key) return;
  if (const auto receiver = key->receiver()) receiver->handleKeyboardAction(action);
}

// Never cached: a container may show several of these at once.
bool isMadeAnew(Kind kind) {
  return kind == Kind::TextInput || kind == Kind::None || kind == Kind::SplitSpacebar || kind == Kind::Emoji;
}

}  // namespace

// The list is allocated here and the pointer is not reassigned in this file, so enabledLanguages_
// can be dereferenced without a null check.
KeyboardControlManager::KeyboardControlManager() : enabledLanguages_(std::make_shared<std::vector<std::string>>()) {}

// Assigns into the existing vector instead of replacing it. The globe key's closure holds a weak
// pointer to that vector, and a new allocation would leave the pointer expired.
void KeyboardControlManager::setEnabledLanguages(std::vector<std::string> languages) {
  *enabledLanguages_ = std::move(languages);
}

std::shared_ptr<KeyboardButton> KeyboardControlManager::controlForControlType(const KeyboardControlType& type) {
  // These kinds skip the store altogether, so cachedControl finds nothing for them and each caller
  // gets its own button.
  if (isMadeAnew(type.kind())) return newControlForControlType(type);
  auto cached = uniqueControlStore_.find(type);
  if (cached == uniqueControlStore_.end())
    cached = uniqueControlStore_.emplace(type, newControlForControlType(type)).first;
  const std::shared_ptr<KeyboardButton> button = cached->second;
  // One place at a time: handing it out takes it out of the container it was in.
  button->removeFromSuperview();
  button->setHidden(false);
  return button;
}

// Builds and wires a button without storing it; caching is left to controlForControlType. The type
// passed to each constructor is the one the button reports later. The receiver is not set here.
std::shared_ptr<KeyboardButton> KeyboardControlManager::newControlForControlType(const KeyboardControlType& type) {
  switch (type.kind()) {
    case Kind::TextInput: {
      auto button = std::make_shared<KeyboardButton>(type);
      button->setTitle(type.text(), platform::ControlStateNormal);
      button->setTouchUpAction(KeyboardAction::EnterText(type.text()));
      return button;
    }
    case Kind::Spacebar: {
      // The space bar has to be a NotificationButton, because notificationDisplay casts the stored
      // one to that type.
      auto button = NotificationButton::make(type);
      button->setTouchUpAction(KeyboardAction::Space());
      return button;
    }
    case Kind::SplitSpacebar: {
      auto button = std::make_shared<KeyboardButton>(type);
      button->setTouchUpAction(KeyboardAction::Space());
      return button;
    }
    case Kind::ReturnKey: {
      auto button = std::make_shared<AuxiliaryKeyboardButton>(type);
      // The theme is consulted once, while the key is being built. Handing out the cached key
      // again does not repeat the lookup.
      button->setImage(ThemeManager::currentTheme()->imageForKey("returnNormal"), platform::ControlStateNormal);
      button->setTouchUpAction(KeyboardAction::Return());
      return button;
    }
    case Kind::Emoji: {
      auto button = std::make_shared<KeyboardButton>(type);
      button->setImage(templateImage("emoji-category-people"), platform::ControlStateNormal);
      button->setTouchUpAction(KeyboardAction::EmojiMode());
      return button;
    }
    case Kind::NextKeyboard:
      return nextKeyboardButton();
    case Kind::ModeToggle: {
      auto button = std::make_shared<DraggableButton>(type);
      // A starting title, for this key and the one without dragging; setModeButtonTitle replaces
      // it on both once they are stored.
      button->setTitle("123", platform::ControlStateNormal);
      button->setTouchUpAction(KeyboardAction::TogglePrimaryDisplay());
      return button;
    }
    case Kind::ModeToggleNoDrag: {
      auto button = std::make_shared<KeyboardButton>(type);
      button->setTitle("123", platform::ControlStateNormal);
      button->setTouchUpAction(KeyboardAction::TogglePrimaryDisplay());
      return button;
    }
    case Kind::Punctuation:
      return punctuationButton();
    case Kind::URLMenu:
      return URLButton();
    // These kinds get a bare button that knows its type, with no title, image or action set here.
    case Kind::None:
    case Kind::ShiftToggle:
    case Kind::Delete:
    case Kind::Shift:
      return std::make_shared<KeyboardButton>(type);
  }
  return std::make_shared<KeyboardButton>(type);
}

// Chooses the globe key's role from the number of languages and of system keyboards. With one
// language and no other keyboard it becomes an emoji key or stays blank. With two languages and no
// other keyboard a tap sends NextLanguage; when isOnlyKeyboard is false a tap sends NextKeyboard,
// however many languages there are. The result is cached, so these conditions are evaluated once
// for each manager, at the first request.
std::shared_ptr<KeyboardButton> KeyboardControlManager::nextKeyboardButton() {
  const bool onlyKeyboard = isOnlyKeyboard();
  const bool severalLanguages = enabledLanguages_->size() > 1;
  const bool emojiPrediction = OrvalaSharedSettingsManager().emojiPredictionEnabled();
  auto button = std::make_shared<AuxiliaryKeyboardMenuButton>(KeyboardControlType::NextKeyboard());

  if (!severalLanguages && onlyKeyboard) {
    // Nothing to switch to: the key offers emoji, unless the candidate bar already does.
    if (!emojiPrediction) {
      button->setImage(templateImage("emoji-category-people"), platform::ControlStateNormal);
      button->setTouchUpAction(KeyboardAction::EmojiMode());
    }
    return button;
  }

  button->setImage(ThemeManager::currentTheme()->imageForKey("globeThick"), platform::ControlStateNormal);
  button->setTouchUpAction(onlyKeyboard ? KeyboardAction::NextLanguage() : KeyboardAction::NextKeyboard());
  std::vector<std::string> items = *enabledLanguages_;
  // The emoji entry goes after the languages. The selection callback recognises it by comparing
  // with the same constant, so the two uses must stay in step.
  items.push_back(kEmojiItem);
  button->setMenuItems(std::move(items));
  button->setMinimumPressDuration(0.2);
  // The language after the saved one comes first; the last wraps to the first.
  std::weak_ptr<std::vector<std::string>> languages = enabledLanguages_;
  // The index is worked out whenever the button calls this, from the saved language at that
  // moment. With three languages, a saved first one gives (0 + 1) % 3 = 1 and a saved third one
  // gives (2 + 1) % 3 = 0. The modulus is the language count, without the emoji entry, so the wrap
  // goes back to the first language. An expired or empty list, or a saved language not in it,
  // gives 0; the empty check also keeps the modulus from being zero.
  button->setInitialIndex([languages] {
    const auto list = languages.lock();
    if (!list || list->empty()) return 0;
    const std::string current = OrvalaSharedSettingsManager().lastKeyboardLanguage();
    const auto found = std::find(list->begin(), list->end(), current);
    if (found == list->end()) return 0;
    // The cast to int is required: the lambda's return type is deduced, and it must match the
    // plain 0 returned above.
    return static_cast<int>((found - list->begin() + 1) % static_cast<std::ptrdiff_t>(list->size()));
  });
  button->setRecognitionDistance(MenuButton::MenuGestureRecognitionDistance::Long);
  // The button holds this callback, so capturing a shared_ptr would make the button keep itself
  // alive.
  std::weak_ptr<MenuButton> weakButton = button;
  button->setSelectionCallback([weakButton](const std::optional<std::string>& choice) {
    // No choice counts as a request for the next language, whereas the period keys send nothing in
    // that case.
    if (!choice) {
      sendFrom(weakButton, KeyboardAction::NextLanguage());
    } else if (*choice == kEmojiItem) {
      sendFrom(weakButton, KeyboardAction::EmojiMode());
    } else {
      sendFrom(weakButton, KeyboardAction::ChangeLanguage(*choice));
    }
  });
  return button;
}

namespace {

// The two period keys: "." on a tap, the long press's choice typed as it stands.
void configurePeriodKey(MenuButton& button, std::vector<std::string> items) {
  button.setTouchUpAction(KeyboardAction::EnterText("."));
  button.setMenuItems(std::move(items));
  button.setMinimumPressDuration(0.25);
}

// Takes the shared_ptr only to derive a weak one, so the returned callback does not extend the
// button's life. An absent choice types nothing.
std::function<void(const std::optional<std::string>&)> typeTheChoice(const std::shared_ptr<MenuButton>& button) {
  std::weak_ptr<MenuButton> weakButton = button;
  return [weakButton](const std::optional<std::string>& choice) {
    if (choice) sendFrom(weakButton, KeyboardAction::EnterText(*choice));
  };
}

}  // namespace

std::shared_ptr<KeyboardButton> KeyboardControlManager::URLButton() {
  auto button = std::make_shared<AuxiliaryKeyboardMenuButton>(KeyboardControlType::URLMenu());
  button->setTitle(".", platform::ControlStateNormal);
  // A tap types "." while a menu choice such as ".com" is entered whole, including its own dot.
  configurePeriodKey(*button, {".com", ".org", ".edu", ".net"});
  button->setSelectionCallback(typeTheChoice(button));
  return button;
}

std::shared_ptr<KeyboardButton> KeyboardControlManager::punctuationButton() {
  auto button = std::make_shared<AuxiliaryKeyboardMenuButton>(KeyboardControlType::Punctuation());
  button->setImage(templateImage("punctuation-button"), platform::ControlStateNormal);
  configurePeriodKey(*button, {",", "?", "!", ";"});
  button->setSelectionCallback(typeTheChoice(button));
  return button;
}

// A pure lookup that leaves the store unchanged, so callers can test whether a key exists without
// creating it.
std::shared_ptr<KeyboardButton> KeyboardControlManager::cachedControl(const KeyboardControlType& type) const {
  const auto found = uniqueControlStore_.find(type);
  return found == uniqueControlStore_.end() ? nullptr : found->second;
}

// The cast passes null through, so a space bar not yet made gives null. SplitSpacebar is never
// stored and therefore cannot serve as the display.
std::shared_ptr<KeyboardNotificationDisplay> KeyboardControlManager::notificationDisplay() const {
  return std::dynamic_pointer_cast<NotificationButton>(cachedControl(KeyboardControlType::Spacebar()));
}

// The title is not remembered here: a mode key built after this call starts with "123" until the
// next call.
void KeyboardControlManager::setModeButtonTitle(const std::string& title) {
  for (const auto& type : {KeyboardControlType::ModeToggle(), KeyboardControlType::ModeToggleNoDrag()}) {
    if (const auto button = cachedControl(type)) button->setTitle(title, platform::ControlStateNormal);
  }
}

bool KeyboardControlManager::isOnlyKeyboard() {
  const std::optional<platform::PlistArray> keyboards =
      platform::UserDefaults::standard()->arrayForKey(platform::kSystemKeyboardsKey);
  // A missing array and an empty one both give false, so nextKeyboardButton then treats the user
  // as having other keyboards.
  return keyboards && keyboards->size() == 1;
}

std::shared_ptr<platform::BasicAnimation> KeyboardControlManager::rotate360Animation() {
  auto animation = platform::BasicAnimation::animationWithKeyPath("transform.rotation.z");
  // The angle is in radians. Because the animation is cumulative, each repeat starts from the
  // angle where the previous one ended: 2π after the first turn, 4π after the second.
  animation->setToValue(platform::Float{2 * std::numbers::pi});
  animation->setDuration(1);
  animation->setCumulative(true);
  animation->setRepeatCount(0);
  animation->setTimingFunction(
      platform::MediaTimingFunction::functionWithName(platform::TimingFunctionName::EaseInEaseOut));
  return animation;
}

// Shared by starting and stopping the spin, so both act on the same view. It reads the store and
// does not create the globe key.
std::shared_ptr<platform::View> KeyboardControlManager::globeImageView() const {
  const auto globe = cachedControl(KeyboardControlType::NextKeyboard());
  // A key without an image has nothing to spin.
  if (!globe || !globe->imageForState(platform::ControlStateNormal)) return nullptr;
  return globe->imageView();
}

void KeyboardControlManager::startActivityAnimation(std::optional<double> delay) {
  const auto imageView = globeImageView();
  if (!imageView) return;
  // Each call gets a fresh animation, so the changes below do not affect other users of
  // rotate360Animation.
  auto spin = rotate360Animation();
  spin->setRepeatCount(kGlobeSpinTurns);
  // The begin time is absolute, so the delay is added to the current uptime: at 500 s, a delay of
  // 2.5 starts the spin at 502.5. Without a delay no begin time is set.
  if (delay) spin->setBeginTime(platform::systemUptime() + *delay);
  // Replaces the ease-in-ease-out curve, which would slow down and speed up again at every turn;
  // linear timing joins the turns into one even spin.
  spin->setTimingFunction(platform::MediaTimingFunction::functionWithName(platform::TimingFunctionName::Linear));
  imageView->layer()->addAnimation(spin, ROTATION_ANIMATION_KEY);
}

void KeyboardControlManager::stopActivityAnimation() {
  // The key must be the one used when adding the spin, or the animation would keep running.
  if (const auto imageView = globeImageView()) imageView->layer()->removeAnimationForKey(ROTATION_ANIMATION_KEY);
}

}  // namespace orvala
