#pragma once
// The view of one key of the key area: the key's glyph in a centred label over a background
// with rounded corners whose colour follows the highlight. The key layout view
// (FlexibleKeyboardView) makes one per key position, gives it the placed key it shows, its case
// and its font, and moves and scales it during a pan between the 1-D and the 2-D layout; the
// touch view highlights it and reads its key item. Touches never reach it.
//
// In a pan transition it cross-fades from its glyph to the glyph it will show in the other
// mode's layout (told ahead through nextKeyItem, in the case shown when the pan begins): the
// current label is gone half-way, the next one fades in until the end. On completion the label shows the key item it
// holds then, in the case set then (the key layout view has already applied the new layout's item by that time), so a
// shift change since the next glyph was prepared never leaves a key in the wrong case.
//
// Threads: main thread only, except nextKeyItem's setter, which any thread may call; it only
// schedules the glyph work (a default-priority global queue, then the main queue). The key
// holds itself weakly there, and only the result of the latest write is applied.
//
// Made with make(); a key view cannot be decoded from an archive.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "OrvalaKeyboard/Controller/InteractiveTransitionParticipant.h"
#include "OrvalaKeyboard/Geometry/KeyboardKeyItem.h"
#include "Platform/ui/controls/Control.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/text/Font.h"

namespace orvala {

// The size at which key fonts are first taken from the theme; a key's own size comes from its
// key item.
inline constexpr platform::Float PLACEHOLDER_FONT_SIZE = 12.0;

// What the key layout view sets on a key, whatever class shows it.
class KeyButton {
 public:
  virtual ~KeyButton() = default;
  virtual const std::optional<KeyboardKeyItem>& keyItem() const = 0;
  virtual void setKeyItem(std::optional<KeyboardKeyItem> item) = 0;
  // Always reads nothing: the next key is not kept, only the glyph derived from it.
  virtual std::optional<KeyboardKeyItem> nextKeyItem() const = 0;
  virtual void setNextKeyItem(std::optional<KeyboardKeyItem> item) = 0;
  virtual const std::optional<platform::Color>& keyColourNormal() const = 0;
  virtual void setKeyColourNormal(std::optional<platform::Color> colour) = 0;
  virtual const std::optional<platform::Color>& keyColourHighlighted() const = 0;
  virtual void setKeyColourHighlighted(std::optional<platform::Color> colour) = 0;
};

class KeyboardKeyButton : public platform::Control, public KeyButton, public InteractiveTransitionParticipant {
 public:
  static constexpr platform::Float kCornerRadius = 4;

  // A key view with its two labels, the theme's key text colour and its "font" at
  // PLACEHOLDER_FONT_SIZE.
  static std::shared_ptr<KeyboardKeyButton> make(platform::Rect frame);
  // Use make(): the labels become subviews only once the key is owned by a shared pointer.
  explicit KeyboardKeyButton(platform::Rect frame);

  // The front label, showing the key's glyph.
  const std::shared_ptr<platform::Label>& label() const { return label_; }
  // Behind it: the other layout's glyph during a pan.
  const std::shared_ptr<platform::Label>& labelForAnimatedTransitioning() const {
    return labelForAnimatedTransitioning_;
  }

  // True: the key shows its lower-case form. Every write shows the glyph again.
  bool displayAsLowercase() const { return displayAsLowercase_; }
  void setDisplayAsLowercase(bool lowercase);

  // A key item places the key at the smallest whole-point rectangle holding the item's frame and
  // shows its glyph in the chosen case at the item's font size; none empties both labels' texts
  // and keeps the frame and fonts.
  const std::optional<KeyboardKeyItem>& keyItem() const override { return keyItem_; }
  void setKeyItem(std::optional<KeyboardKeyItem> item) override;

  // The key that stands at this position in the other mode's layout; prepares the glyph shown
  // there off the caller's thread (see above).
  std::optional<KeyboardKeyItem> nextKeyItem() const override { return std::nullopt; }
  void setNextKeyItem(std::optional<KeyboardKeyItem> item) override;
  // The same, applied at once on the main thread, for a layout that had to be made on the spot;
  // results of earlier writes still on their way are dropped.
  void prepareNextKeyItemNow(const std::optional<KeyboardKeyItem>& item);

  // The glyph this key will show in the other layout, in the case it shows now: nothing when it
  // shows the same glyph there (no cross-fade), the empty text when no key stands there.
  std::optional<std::string> nextKeyItemGlyph() const;

  const std::optional<platform::Color>& keyColourNormal() const override { return keyColourNormal_; }
  void setKeyColourNormal(std::optional<platform::Color> colour) override;
  const std::optional<platform::Color>& keyColourHighlighted() const override { return keyColourHighlighted_; }
  void setKeyColourHighlighted(std::optional<platform::Color> colour) override;

  // The typeface of both labels; their size stays the key item's. None changes nothing.
  const std::optional<platform::Font>& font() const { return font_; }
  void setFont(std::optional<platform::Font> font);

  void setHighlighted(bool highlighted) override;

  // Shows the key item's glyph in the chosen case, sized to fit; nothing without a key item.
  void updateDisplayGlyph();
  void layoutSubviews() override;

  // The cross-fade; each acts only while a next glyph is prepared.
  void interactiveTransitionBegan(InteractiveTransitionCoordinator& coordinator) override;
  void interactiveTransitionUpdated(InteractiveTransitionCoordinator& coordinator) override;
  void interactiveTransitionCompleted(InteractiveTransitionCoordinator& coordinator) override;
  void interactiveTransitionCanceled(InteractiveTransitionCoordinator& coordinator) override;

  // The cross-fade at progress p (0...1): the next label's alpha p, the current label's
  // max(0, 1 - 2p).
  void applyTransitionProgress(platform::Float progress);

 private:
  // Both forms of the next glyph; both empty when no key stands at this position there.
  struct NextGlyph {
    std::string lowercase;
    std::string uppercase;
  };

  void applyKeyItem();
  void applyBackground();
  void applyNextKeyItem(const std::optional<KeyboardKeyItem>& item, std::uint64_t generation);

  std::shared_ptr<platform::Label> label_;
  std::shared_ptr<platform::Label> labelForAnimatedTransitioning_;
  bool displayAsLowercase_ = false;
  std::optional<KeyboardKeyItem> keyItem_;
  // None: the other layout shows the same glyph here.
  std::optional<NextGlyph> _nextKeyItemGlyph;
  std::optional<platform::Color> keyColourNormal_;
  std::optional<platform::Color> keyColourHighlighted_;
  std::optional<platform::Font> font_;
  // Counts writes of nextKeyItem (from any thread); a result is applied only for the latest.
  std::atomic<std::uint64_t> nextKeyItemWrites_{0};
};

}  // namespace orvala
