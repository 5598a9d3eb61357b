#pragma once
// The key view: shows the keys of the current keyboard with a fixed pool of 36 key views (three
// rows of twelve positions), made once with the view and never replaced. A keyboard, a mode or a
// size change only gives the key views new key items from a key map (KeyboardLayoutMap).
//
// Layout cycle. Every layout pass (unless a transition runs), reloadKeyboard and every assignment
// of a key map run it: the data source's keyboard and values become a key map through a cache
// (KeyboardLayoutMapCache); each key view gets the item of its position, in lower case unless the
// view should appear in upper case or the shared "display upper case" setting is on; the key
// views whose position the keyboard lacks are emptied, and then parked as zero-size, glyph-less
// placeholders to the right of their row's last key; and the key map of the other mode
// (nextLayout) is prepared for the pan between the layouts, with every key view told its item
// there. A new current map is reported to the data source. Placement and the other mode's map are computed on the
// default-priority global queue and handed back to the main queue. Everything they need of the data source is taken on
// the main thread when they start; each carries the generation of the update that started it, and a result that a later
// update has overtaken is dropped (so a placeholder never replaces a real key, nor an older next map a newer one).
//
// Mode transition. As a transition participant the key view brings its 36 key views along, and
// moves and scales every key from its place in the current map towards its place in the next:
// the start adds a paused animation group per key layer ("transform.scale" when the font size
// changes, then "position"; 1 s, autoreversing, ease-out; layer speed 0), each update only sets
// the layers' time offset to the progress, and the end replaces the groups by 0.2 s ease-out
// animations from where each key is shown to its final place: the next map's (completion, which
// then makes the next map current) or its unchanged model position (cancellation). A pan that
// begins before the next map has arrived builds it on the spot from the cache; one with no map to
// go to (no data source, no keyboard) is refused and its end moves nothing. A key whose current
// item has no font size (a placeholder) moves without scaling.
//
// Main thread only, and so are the calls it makes on its data source (the keyboard controller's
// KeyboardLayoutDataSource): the background work never calls it. Made with make(); the view owns
// its key views and its cache. Its data source is not its own: whoever sets it keeps it alive for
// as long as it is set and sets it absent before it goes (the keyboard view controller does so
// when its keyboard controller detaches and when it goes itself).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "OrvalaKeyboard/Controller/ControllerProtocols.h"
#include "OrvalaKeyboard/Controller/InteractiveTransitionParticipant.h"
#include "OrvalaKeyboard/Geometry/KeyboardLayoutMap.h"
#include "OrvalaKeyboard/Geometry/KeyboardLayoutMapCache.h"
#include "OrvalaKeyboard/Keys/KeyboardKeyButton.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/ui/text/Font.h"
#include "Platform/ui/views/View.h"

namespace orvala {

// The key positions that have a key view: rows 0 to 2, items 0 to 11.
const std::map<std::int64_t, std::vector<std::int64_t>>& STATIC_KEYBOARD_LAYOUT_INDEXES();

// The layer key of a key's transition animations.
inline constexpr const char* GROUP_ANIMATION_KEY = "com.orvala.group.animation";

class FlexibleKeyboardView : public platform::View, public InteractiveTransitionParticipant {
 public:
  static constexpr double kTransitionGroupDuration = 1.0;
  static constexpr double kSettleDuration = 0.2;

  // The view with its 36 key views, a zero frame and no key map.
  static std::shared_ptr<FlexibleKeyboardView> make();
  // Use make(): the key views become subviews only once the view is owned by a shared pointer.
  FlexibleKeyboardView();

  KeyboardLayoutDataSource* dataSource() const { return dataSource_; }
  void setDataSource(KeyboardLayoutDataSource* dataSource) { dataSource_ = dataSource; }

  // Setting a map, even the one held, runs the key update and prepares the next map; a map other
  // than the one held is also reported to the data source (keyboardUpdatedLayout). None changes
  // nothing else.
  const std::shared_ptr<KeyboardLayoutMap>& layoutMap() const { return layoutMap_; }
  void setLayoutMap(std::shared_ptr<KeyboardLayoutMap> map);
  // The other mode's map; setting one tells every key view its item there.
  const std::shared_ptr<KeyboardLayoutMap>& nextLayout() const { return nextLayout_; }
  void setNextLayout(std::shared_ptr<KeyboardLayoutMap> map);

  // Unless the shared "display upper case" setting is on, every key view shows the other case.
  bool shouldAppearUpperCase() const { return shouldAppearUpperCase_; }
  void setShouldAppearUpperCase(bool upperCase);
  // Given to every key view; none changes nothing.
  const std::optional<platform::Font>& fontForKeys() const { return fontForKeys_; }
  void setFontForKeys(std::optional<platform::Font> font);

  // Reloads the keyboard, unless a transition runs.
  void layoutSubviews() override;
  // The data source's keyboard and values, at the view's width, become the current map.
  void reloadKeyboard();
  // The cached map for the three, built on a miss.
  std::shared_ptr<KeyboardLayoutMap> layoutMapForKeyboard(const KeyboardLayoutModel& keyboard,
                                                          const LayoutValueCollection& values, platform::Float width);

  // All 36 key views, whether their position has a key or not.
  std::vector<std::shared_ptr<platform::View>> viewsForHitTesting() const;
  std::vector<std::shared_ptr<KeyboardKeyButton>> viewsForInteractiveTransitioning() const;
  // The key view at a position, or nullptr outside the pool.
  std::shared_ptr<KeyboardKeyButton> keyButtonAtPosition(const KeyPosition& position) const;

  // View coordinates to the current layout's unit square and back; (0, 0) without a map.
  platform::Point normalize(platform::Point point) const;
  platform::Point denormalize(platform::Point point) const;

  std::optional<std::vector<std::shared_ptr<InteractiveTransitionParticipant>>>
  subviewsParticipatingInInteractiveTransition(InteractiveTransitionCoordinator& coordinator) override;
  void interactiveTransitionBegan(InteractiveTransitionCoordinator& coordinator) override;
  void interactiveTransitionUpdated(InteractiveTransitionCoordinator& coordinator) override;
  void interactiveTransitionCompleted(InteractiveTransitionCoordinator& coordinator) override;
  void interactiveTransitionCanceled(InteractiveTransitionCoordinator& coordinator) override;

  // For inspection.
  bool isTransitioning() const { return _isTransitioning; }
  const std::vector<std::shared_ptr<KeyboardKeyButton>>& keysForTransition() const { return _keysForTransition; }
  const KeyboardLayoutMapCache& layoutMapCache() const { return *_layoutMaps; }
  // Where the placement and the next map are computed: the default-priority global queue, unless
  // a test gives a queue it holds to choose the order the results come back in. The queue must
  // outlive the work given to it.
  void setWorkQueue(platform::DispatchQueue& queue) { workQueue_ = &queue; }
  // The member of `view`'s transition group animating `keyPath`, or nothing.
  static std::shared_ptr<const platform::Animation> animationFromView(const platform::View& view,
                                                                      const std::string& keyPath);

 private:
  struct KeyEntry {
    KeyPosition position;
    std::shared_ptr<KeyboardKeyButton> button;
  };
  // What the next map is made of, taken from the data source on the main thread.
  struct NextLayoutRequest {
    std::shared_ptr<KeyboardLayoutModel> keyboard;
    LayoutValueCollection values;
    platform::Float width;
  };

  void addKeyViews();
  platform::Float viewWidth() const;
  // The key update: items, case, emptied keys, then the placement of the absent ones.
  void updateKeyboardLayout();
  void startAbsentKeyPlacement(std::vector<KeyPosition> absent, std::vector<platform::Rect> anchorFrames);
  void applyPlaceholders(const std::vector<std::pair<KeyPosition, KeyboardKeyItem>>& placeholders,
                         std::uint64_t generation);
  std::optional<NextLayoutRequest> nextLayoutRequest(platform::Float width);
  void startNextLayoutComputation(platform::Float width);
  // Builds the next map now, for a pan that begins before it has arrived; false without one.
  bool prepareNextLayoutNow();

  void beginKeyMorph(const KeyEntry& key);
  void settleKey(KeyboardKeyButton& button, platform::Point target, bool asGroup);

  KeyboardLayoutDataSource* dataSource_ = nullptr;
  std::vector<KeyEntry> _keyViewIndex;
  std::vector<std::shared_ptr<KeyboardKeyButton>> _keysForTransition;
  std::shared_ptr<KeyboardLayoutMapCache> _layoutMaps = std::make_shared<KeyboardLayoutMapCache>();
  bool _isTransitioning = false;
  std::shared_ptr<KeyboardLayoutMap> layoutMap_;
  std::shared_ptr<KeyboardLayoutMap> nextLayout_;
  bool shouldAppearUpperCase_ = false;
  std::optional<platform::Font> fontForKeys_;
  // Bumped by every key update and every start of a next-map computation; results carry theirs.
  std::uint64_t keyUpdateGeneration_ = 0;
  std::uint64_t nextLayoutGeneration_ = 0;
  platform::DispatchQueue* workQueue_ = &platform::DispatchQueue::global();
};

}  // namespace orvala
