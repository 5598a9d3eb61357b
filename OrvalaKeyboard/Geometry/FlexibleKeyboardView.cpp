/*
 * Turns the data source's keyboard into a key map, hands each key view its item, and starts two
 * background jobs: placing the keys the keyboard lacks and building the other mode's map. Control
 * runs from layoutSubviews through reloadKeyboard to setLayoutMap, which updates the keys before
 * it prepares the next map and reports a new one. Both jobs work on values taken beforehand and
 * return through the main queue, where a generation counter decides whether the result still
 * counts. The key views sit in one vector in row-then-item order, which lookup by position depends
 * on.
 */
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"

#include <algorithm>
#include <array>
#include <utility>

#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/ui/app/Screen.h"

namespace orvala {

using platform::Float;
using platform::Point;
using platform::Rect;

namespace {

constexpr std::int64_t kRows = kKeyViewRows;
constexpr std::int64_t kItemsPerRow = kKeyViewKeysPerRow;

// A key with no glyph and no size at `origin`: where a key the current keyboard lacks waits.
KeyboardKeyItem placeholderKeyItem(Point origin) { return KeyboardKeyItem(KeyboardItem(), Rect(origin, {}), 0); }

// The placeholders of the absent positions: in each row, one key width apart to the right of the
// row's anchor frame, each shrunk to the centre of its slot.
std::vector<std::pair<KeyPosition, KeyboardKeyItem>> placeAbsentKeys(const std::vector<KeyPosition>& absent,
                                                                     const std::vector<Rect>& anchorFrames) {
  std::vector<std::pair<KeyPosition, KeyboardKeyItem>> placed;
  placed.reserve(absent.size());
  for (std::int64_t row = 0; row < kRows; ++row) {
    const Rect& anchor = anchorFrames[static_cast<std::size_t>(row)];
    Float k = 0;
    for (const KeyPosition& position : absent) {
      if (position.row != row) continue;
      // The first absent key of a row gets the slot one width past the anchor, the second two
      // widths. With an anchor at x 100, 30 wide, the slots start at 130 and 160, and their
      // centres are at 145 and 175.
      const Rect slot(anchor.origin.x + (k + 1) * anchor.size.width, anchor.origin.y, anchor.size.width,
                      anchor.size.height);
      placed.emplace_back(position, placeholderKeyItem(Point{slot.origin.x + slot.size.width / 2,
                                                             slot.origin.y + slot.size.height / 2}));
      ++k;
    }
  }
  return placed;
}

}  // namespace

const std::map<std::int64_t, std::vector<std::int64_t>>& STATIC_KEYBOARD_LAYOUT_INDEXES() {
  static const std::map<std::int64_t, std::vector<std::int64_t>> indexes = [] {
    std::map<std::int64_t, std::vector<std::int64_t>> map;
    for (std::int64_t row = 0; row < kRows; ++row) {
      for (std::int64_t item = 0; item < kItemsPerRow; ++item) map[row].push_back(item);
    }
    return map;
  }();
  return indexes;
}

std::shared_ptr<FlexibleKeyboardView> FlexibleKeyboardView::make() {
  auto view = std::make_shared<FlexibleKeyboardView>();
  view->addKeyViews();
  return view;
}

FlexibleKeyboardView::FlexibleKeyboardView() : View(Rect()) {
  const platform::Color highlighted = ThemeManager::currentTheme()->colourForKey("menuColourHighlighted");
  const platform::Color normal = DEBUG_UI_COLORS ? platform::Color::fromRGBA(0, 0, 1, 0.2) : platform::Color::clear();
  for (const auto& [row, items] : STATIC_KEYBOARD_LAYOUT_INDEXES()) {
    for (std::int64_t item : items) {
      auto button = KeyboardKeyButton::make(Rect());
      button->label()->setTextAlignment(platform::TextAlignment::Center);
      button->setKeyColourNormal(normal);
      button->setKeyColourHighlighted(highlighted);
      // Rows and items come in ascending order, so the entry for (row, item) lands at row *
      // kItemsPerRow + item, the index keyButtonAtPosition computes.
      _keyViewIndex.push_back(KeyEntry{KeyPosition{row, item}, std::move(button)});
    }
  }
  setMultipleTouchEnabled(true);
}

void FlexibleKeyboardView::addKeyViews() {
  for (const KeyEntry& key : _keyViewIndex) addSubview(key.button);
}

std::shared_ptr<KeyboardKeyButton> FlexibleKeyboardView::keyButtonAtPosition(const KeyPosition& position) const {
  // Both coordinates are checked, not just the resulting index: (0, 12) would otherwise give index
  // 12, which is the key at (1, 0).
  if (position.row < 0 || position.row >= kRows || position.item < 0 || position.item >= kItemsPerRow) return nullptr;
  return _keyViewIndex[static_cast<std::size_t>(position.row * kItemsPerRow + position.item)].button;
}

std::vector<std::shared_ptr<platform::View>> FlexibleKeyboardView::viewsForHitTesting() const {
  std::vector<std::shared_ptr<platform::View>> views;
  views.reserve(_keyViewIndex.size());
  for (const KeyEntry& key : _keyViewIndex) views.push_back(key.button);
  return views;
}

std::vector<std::shared_ptr<KeyboardKeyButton>> FlexibleKeyboardView::viewsForInteractiveTransitioning() const {
  std::vector<std::shared_ptr<KeyboardKeyButton>> views;
  views.reserve(_keyViewIndex.size());
  for (const KeyEntry& key : _keyViewIndex) views.push_back(key.button);
  return views;
}

void FlexibleKeyboardView::setShouldAppearUpperCase(bool upperCase) {
  shouldAppearUpperCase_ = upperCase;
  // The flag is stored even when the setting overrides it, and the next key update reads it again.
  if (OrvalaSharedSettingsManager().displayUppercase()) return;
  for (const KeyEntry& key : _keyViewIndex) key.button->setDisplayAsLowercase(!upperCase);
}

void FlexibleKeyboardView::setFontForKeys(std::optional<platform::Font> font) {
  fontForKeys_ = std::move(font);
  if (!fontForKeys_) return;
  for (const KeyEntry& key : _keyViewIndex) key.button->setFont(fontForKeys_);
}

// An absent map only clears the held one; the key views keep the next item they were last told.
void FlexibleKeyboardView::setNextLayout(std::shared_ptr<KeyboardLayoutMap> map) {
  nextLayout_ = std::move(map);
  if (!nextLayout_) return;
  for (const KeyEntry& key : _keyViewIndex) key.button->setNextKeyItem(nextLayout_->keyItemAtPosition(key.position));
}

Point FlexibleKeyboardView::normalize(Point point) const {
  const auto map = layoutMap_;
  return map ? map->normalizer()(point) : Point{0, 0};
}

Point FlexibleKeyboardView::denormalize(Point point) const {
  const auto map = layoutMap_;
  return map ? map->denormalizer()(point) : Point{0, 0};
}

Float FlexibleKeyboardView::viewWidth() const {
  const Float width = frame().size.width;
  // Before the view has been given a size its width is 0, so the main screen's width stands in for
  // it.
  return width != 0 ? width : platform::Screen::mainScreen().bounds().size.width;
}

void FlexibleKeyboardView::layoutSubviews() {
  // A pass during a transition would give the keys new items while their layers are being
  // scrubbed.
  if (_isTransitioning) return;
  reloadKeyboard();
}

void FlexibleKeyboardView::reloadKeyboard() {
  KeyboardLayoutDataSource* const source = dataSource_;
  if (!source) return;
  const Float width = viewWidth();
  const auto keyboard = source->keyboard();
  // Without a data source or a keyboard the current map and the keys stay as they are.
  if (!keyboard) return;
  const LayoutValueCollection values = source->keyboardLayoutValues();
  setLayoutMap(layoutMapForKeyboard(*keyboard, values, width));
}

std::shared_ptr<KeyboardLayoutMap> FlexibleKeyboardView::layoutMapForKeyboard(const KeyboardLayoutModel& keyboard,
                                                                              const LayoutValueCollection& values,
                                                                              Float width) {
  return _layoutMaps->layoutMapForKeyboard(keyboard, values, width);
}

void FlexibleKeyboardView::setLayoutMap(std::shared_ptr<KeyboardLayoutMap> map) {
  // Compared before the move and by pointer, so an equal map in another object still counts as
  // new.
  const bool changed = map != layoutMap_;
  layoutMap_ = std::move(map);
  if (!layoutMap_) return;
  updateKeyboardLayout();
  startNextLayoutComputation(viewWidth());
  // The controller passes the key area's shape on to the text engine; tell it only of a new map,
  // not of every layout pass.
  if (changed) {
    // Reported last, when the keys already have their new items; the placeholders may still be on
    // their way.
    if (dataSource_) dataSource_->keyboardUpdatedLayout(*layoutMap_);
  }
}

void FlexibleKeyboardView::updateKeyboardLayout() {
  const bool lowercase = !(OrvalaSharedSettingsManager().displayUppercase() || shouldAppearUpperCase_);
  std::vector<KeyPosition> absent;
  // Highest present item of each row. A row without any present key keeps 0, so its anchor is the
  // frame of the key view at item 0.
  std::array<std::int64_t, kRows> lastPresent{0, 0, 0};
  for (const KeyEntry& key : _keyViewIndex) {
    auto item = layoutMap_->keyItemAtPosition(key.position);
    // Absent keys take the case too: a placeholder may cross-fade to a glyph in a transition.
    key.button->setDisplayAsLowercase(lowercase);
    if (!item) {
      absent.push_back(key.position);
      // Emptied at once, because the placeholder arrives only in a later turn of the main queue.
      key.button->setKeyItem(std::nullopt);
      key.button->label()->setText("");
      continue;
    }
    key.button->setKeyItem(std::move(item));
    auto& last = lastPresent[static_cast<std::size_t>(key.position.row)];
    last = std::max(last, key.position.item);
  }
  // Read after the loop, once the last present keys have their new items. If a row has items 0 to
  // 9, the anchor is key 9, and items 10 and 11 wait one and two widths to its right.
  std::vector<Rect> anchorFrames;
  for (std::int64_t row = 0; row < kRows; ++row) {
    anchorFrames.push_back(keyButtonAtPosition({row, lastPresent[static_cast<std::size_t>(row)]})->frame());
  }
  startAbsentKeyPlacement(std::move(absent), std::move(anchorFrames));
}

void FlexibleKeyboardView::startAbsentKeyPlacement(std::vector<KeyPosition> absent, std::vector<Rect> anchorFrames) {
  // Bumped even when no key is absent, so a placement still under way from an earlier update is
  // dropped. If update 5 is in flight when update 6 starts, its result carries 5 and no longer
  // matches.
  const std::uint64_t generation = ++keyUpdateGeneration_;
  // The work does not keep the view alive, and the pointer is locked only on the main queue, so
  // the background block never holds a strong reference to the view.
  std::weak_ptr<View> weakSelf = weak_from_this();
  workQueue_->async([weakSelf, generation, absent = std::move(absent), anchorFrames = std::move(anchorFrames)] {
    auto placeholders = placeAbsentKeys(absent, anchorFrames);
    platform::DispatchQueue::main().async([weakSelf, generation, placeholders = std::move(placeholders)] {
      if (auto self = weakSelf.lock()) {
        static_cast<FlexibleKeyboardView&>(*self).applyPlaceholders(placeholders, generation);
      }
    });
  });
}

void FlexibleKeyboardView::applyPlaceholders(const std::vector<std::pair<KeyPosition, KeyboardKeyItem>>& placeholders,
                                             std::uint64_t generation) {
  // A later key update has given these keys new items (perhaps real ones): this is stale.
  if (generation != keyUpdateGeneration_) return;
  for (const auto& [position, placeholder] : placeholders) keyButtonAtPosition(position)->setKeyItem(placeholder);
}

std::optional<FlexibleKeyboardView::NextLayoutRequest> FlexibleKeyboardView::nextLayoutRequest(Float width) {
  KeyboardLayoutDataSource* const source = dataSource_;
  if (!source) return std::nullopt;
  auto keyboard = source->keyboardForNextModeChange();
  if (!keyboard) return std::nullopt;
  const LayoutValueCollection values = source->keyboardLayoutValues();
  // The other mode may be wider or narrower than this one: a width of 375 with a difference of -40
  // asks for a map 335 wide.
  return NextLayoutRequest{std::move(keyboard), values.nextLayout(),
                           width + values.transitionKeyboardWidthDifference()};
}

void FlexibleKeyboardView::startNextLayoutComputation(Float width) {
  // Bumped before the request is made, so an older result is dropped even if there is now nothing
  // to compute.
  const std::uint64_t generation = ++nextLayoutGeneration_;
  auto request = nextLayoutRequest(width);
  if (!request) return;
  std::weak_ptr<View> weakSelf = weak_from_this();
  // The cache is captured by shared pointer and the request by value, so the computation can
  // finish after the view has gone.
  workQueue_->async([weakSelf, generation, cache = _layoutMaps, request = std::move(*request)] {
    auto map = cache->layoutMapForKeyboard(*request.keyboard, request.values, request.width);
    platform::DispatchQueue::main().async([weakSelf, generation, map = std::move(map)]() mutable {
      auto self = weakSelf.lock();
      if (!self) return;
      auto& view = static_cast<FlexibleKeyboardView&>(*self);
      // A newer current map has started its own computation: this result is for an old one.
      if (generation != view.nextLayoutGeneration_) return;
      view.setNextLayout(std::move(map));
    });
  });
}

bool FlexibleKeyboardView::prepareNextLayoutNow() {
  auto request = nextLayoutRequest(viewWidth());
  if (!request) return false;
  // Drops a computation still in flight, which would otherwise replace this map during the pan.
  // Without a request the counter is left alone, so a pending result can still arrive.
  ++nextLayoutGeneration_;
  // Assigned directly rather than through setNextLayout: beginKeyMorph then gives each key view
  // its next item itself.
  nextLayout_ = _layoutMaps->layoutMapForKeyboard(*request->keyboard, request->values, request->width);
  return true;
}

}  // namespace orvala
