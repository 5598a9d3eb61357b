#include "OrvalaKeyboard/Menus/MenuView.h"

#include <algorithm>

#include "OrvalaKeyboard/Foundation/FontFitting.h"
#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/CaseMapping.h"
#include "Platform/foundation/Characters.h"

namespace orvala {

using platform::Float;
using platform::Point;
using platform::Rect;

bool MenuView::drawAbove(MenuPosition position) {
  return position == MenuPosition::TopRight || position == MenuPosition::TopLeft;
}

bool MenuView::drawRight(MenuPosition position) {
  return position == MenuPosition::TopRight || position == MenuPosition::BottomRight;
}

MenuView::MenuPosition MenuView::positionForFrame(Rect keyFrame, Rect bounds) {
  const Float t = (keyFrame.origin.x + keyFrame.size.width * 0.5) / bounds.size.width;
  // The padding counts twice here although the menu rises only once by it above the key.
  const bool roomAbove = keyFrame.minY() - VISIBLE_MENU_HEIGHT - KEY_MENU_PADDING - KEY_MENU_PADDING > 0;
  if (t < 0.5) return roomAbove ? MenuPosition::TopRight : MenuPosition::BottomRight;
  return roomAbove ? MenuPosition::TopLeft : MenuPosition::BottomLeft;
}

MenuView::MenuView(Rect frame, std::vector<std::string> glyphs, MenuPosition menuPosition, int highlightIndex)
    : View(frame), glyphs_(std::move(glyphs)), menuPosition_(menuPosition), initialHighlightIndex_(highlightIndex) {
  keyFrame_ = initialFrameForButtonFrame(frame);
  setBackgroundColor(platform::Color::clear());
  fontSize_ = calculateFontSize();
}

std::shared_ptr<MenuView> MenuView::make(Rect frame, std::vector<std::string> glyphs, MenuPosition menuPosition,
                                         int highlightIndex) {
  auto menu = std::make_shared<MenuView>(frame, std::move(glyphs), menuPosition, highlightIndex);
  menu->createGlyphSubviews();
  menu->setFrame(menu->frameFromKeyFrame(menu->keyFrame_));
  return menu;
}

std::shared_ptr<MenuView> MenuView::make(Rect frame, std::string glyph, MenuPosition menuPosition) {
  return make(frame, std::vector<std::string>{std::move(glyph)}, menuPosition, 0);
}

Float MenuView::wideningFactor() const {
  return displayingMenu_ ? MENU_WIDENING_FACTOR_MANY : MENU_WIDENING_FACTOR_SINGLE;
}

Rect MenuView::initialFrameForButtonFrame(Rect frame) const {
  const Float f = wideningFactor();
  return Rect(frame.origin.x - (f - 1) * frame.size.width * 0.5, frame.origin.y, f * frame.size.width,
              frame.size.height);
}

Float MenuView::calculateFontSize() const {
  std::int64_t longest = 0;
  for (const std::string& g : glyphs_) {
    longest = std::max<std::int64_t>(longest, static_cast<std::int64_t>(platform::graphemes(g).size()));
  }
  const Float start = displayingMenu_ ? PERIPHERAL_FONT_SIZE_MANY : PERIPHERAL_FONT_SIZE_SINGLE;
  const std::string fontName = ThemeManager::currentTheme()->fontForKey("fontThick", start).fontName();
  return fontSizeForTextWithSize(keyFrame_.size, longest, fontName, start);
}

bool MenuView::containsGlyphInView(const std::string& glyph) const {
  const platform::Locale locale = globalLocale();
  const std::string upper = platform::uppercased(glyph, locale);
  return std::any_of(peripheralsInView_.begin(), peripheralsInView_.end(),
                     [&](const auto& cell) { return platform::uppercased(cell->glyph(), locale) == upper; });
}

void MenuView::createGlyphSubviews() {
  for (const std::string& g : glyphs_) {
    if (containsGlyphInView(g)) continue;
    // As wide as the widened key until the first layout pass narrows it.
    auto cell = std::make_shared<PeripheralMenuGlyphFrame>(
        Rect(0, 0, keyFrame_.size.width * wideningFactor(), keyFrame_.size.height), fontSize_, displayingMenu_,
        !drawAbove(menuPosition_));
    peripheralsInView_.push_back(cell);
    cell->setGlyph(g);
    addSubview(cell);
  }
}

void MenuView::shadowMaskLayer() {
  const auto& l = layer();
  l->setShadowColor(ThemeManager::currentTheme()->colourForKey("menuDropShadowColour"));
  l->setShadowOpacity(0.3);
  l->setShadowRadius(MENU_CORNER_RADIUS);
  l->setShadowOffset({0, 0});
}

Rect MenuView::frameFromKeyFrame(Rect r) {
  shadowMaskLayer();
  const Float kw = keyFrame_.size.width;
  const Float w = kw * static_cast<Float>(peripheralsInView_.size());
  const Float h = r.size.height + VISIBLE_MENU_HEIGHT + KEY_MENU_PADDING;
  const Float x = drawRight(menuPosition_) ? r.origin.x : r.origin.x - w + kw;
  const Float y = drawAbove(menuPosition_) ? r.origin.y - VISIBLE_MENU_HEIGHT - KEY_MENU_PADDING : r.origin.y;
  return Rect(x, y, w, h);
}

void MenuView::updateCurrentMenu(const std::vector<std::string>& glyphs, bool /*shouldAppearUpperCase*/) {
  glyphs_.insert(glyphs_.end(), glyphs.begin(), glyphs.end());
  createGlyphSubviews();
  setFrame(frameFromKeyFrame(keyFrame_));
}

std::optional<std::size_t> MenuView::highlightedCellIndex() const {
  if (peripheralsInView_.empty()) return std::nullopt;
  // Duplicates share a cell, so the caller's index into its list may lie past the last cell.
  const int last = static_cast<int>(peripheralsInView_.size()) - 1;
  return static_cast<std::size_t>(std::clamp(initialHighlightIndex_, 0, last));
}

void MenuView::placeCells() {
  const Float kw = keyFrame_.size.width;
  const Float h = bounds().size.height;
  const std::size_t n = peripheralsInView_.size();
  if (n == 1) {
    peripheralsInView_[0]->setFrame(Rect(0.5, 0, kw, h));
    peripheralsInView_[0]->cornerRadius(platform::RectCornerAllCorners);
    return;
  }
  const bool right = drawRight(menuPosition_);
  for (std::size_t i = 0; i < n; ++i) {
    // The first character's cell is always the one over the key.
    const auto& cell = peripheralsInView_[right ? i : n - 1 - i];
    cell->setFrame(Rect(static_cast<Float>(i) * (kw - 0.5) + 0.5, 0, kw, h));
  }
}

void MenuView::maskEndCells() {
  using namespace platform;
  if (peripheralsInView_.size() < 2) return;
  // By position: the rounded corners of the cell over the key and of the far end of the row.
  struct EndCorners {
    RectCorner keyCell;
    RectCorner farCell;
  };
  static constexpr EndCorners corners[] = {
      {RectCornerTopLeft | RectCornerBottomLeft | RectCornerBottomRight, RectCornerTopRight | RectCornerBottomRight},
      {RectCornerTopRight | RectCornerBottomLeft | RectCornerBottomRight, RectCornerTopLeft | RectCornerBottomLeft},
      {RectCornerTopLeft | RectCornerTopRight | RectCornerBottomLeft, RectCornerTopRight | RectCornerBottomRight},
      {RectCornerTopLeft | RectCornerTopRight | RectCornerBottomRight, RectCornerTopLeft | RectCornerBottomLeft},
  };
  const EndCorners& c = corners[static_cast<int>(menuPosition_)];
  const auto& farCell = peripheralsInView_.back();
  peripheralsInView_.front()->cornerRadius(c.keyCell);
  farCell->cornerRadius(c.farCell);
  // The interaction frame's mask needs its laid-out bounds.
  farCell->setNeedsLayout();
  farCell->layoutIfNeeded();
  farCell->cornerRadiusForLabel(c.farCell);
}

void MenuView::layoutSubviews() {
  placeCells();
  maskEndCells();
  const auto highlighted = highlightedCellIndex();
  if (!highlighted) return;
  peripheralsInView_.front()->setFillView(true);
  const auto& cell = peripheralsInView_[*highlighted];
  cell->peripheralInteractionFrame()->setHighlighted(true);
  cell->setLabelHighlighted(displayingMenu_);
}

void MenuView::touchHandler(Point point) {
  for (const auto& cell : peripheralsInView_) {
    cell->setLabelHighlighted(cell->pointInside(point, nullptr) && displayingMenu_);
  }
}

std::optional<std::string> MenuView::peripheralAtPoint(Point point) const {
  for (const auto& cell : peripheralsInView_) {
    if (cell->pointInside(point, nullptr)) return cell->glyph();
  }
  return std::nullopt;
}

}  // namespace orvala
