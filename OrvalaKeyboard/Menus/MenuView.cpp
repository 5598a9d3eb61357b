/*
 * Turns a key's frame and a list of characters into a row of cells that can be placed, hit and
 * highlighted. make() constructs the view, adds the cells and only then sets the frame.
 * frameFromKeyFrame also settles the cell width and the key's slot, which the layout pass reads to
 * place the cells and round the outline, so a change of characters or bounds must go through it
 * before the next layout. The first cell created is the one over the key, and the order of
 * creation decides where the others go.
 */
#include "OrvalaKeyboard/Menus/MenuView.h"

#include <algorithm>
#include <cmath>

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
  // Room above means that the key's top lies more than 40 + 5 + 5 = 50 points down; at exactly 50
  // the menu opens below. A key at x = 300, 30 wide, in bounds 375 wide gives t = 315 / 375 =
  // 0.84, so its menu runs left, as it does at exactly 0.5.
  if (t < 0.5) return roomAbove ? MenuPosition::TopRight : MenuPosition::BottomRight;
  return roomAbove ? MenuPosition::TopLeft : MenuPosition::BottomLeft;
}

MenuView::MenuView(Rect frame, std::vector<std::string> glyphs, MenuPosition menuPosition, int highlightIndex)
    : View(frame), glyphs_(std::move(glyphs)), menuPosition_(menuPosition), initialHighlightIndex_(highlightIndex) {
  // Must come before calculateFontSize(), which fits the text to keyFrame_. displayingMenu_
  // already has its in-class value of true here, so the widening factor is 1.25.
  keyFrame_ = initialFrameForButtonFrame(frame);
  setBackgroundColor(platform::Color::clear());
  fontSize_ = calculateFontSize();
}

std::shared_ptr<MenuView> MenuView::make(Rect frame, std::vector<std::string> glyphs, MenuPosition menuPosition,
                                         int highlightIndex) {
  auto menu = std::make_shared<MenuView>(frame, std::move(glyphs), menuPosition, highlightIndex);
  menu->createGlyphSubviews();
  // The frame's width is the cell width times the number of cells, so the cells must exist first.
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
  // With factor 1.25, a key at x = 100 and 40 wide moves left by 0.25 * 40 * 0.5 = 5 and becomes
  // 50 wide. It spans 95 to 145, and its centre stays at 120.
  return Rect(frame.origin.x - (f - 1) * frame.size.width * 0.5, frame.origin.y, f * frame.size.width,
              frame.size.height);
}

Float MenuView::calculateFontSize() const {
  std::int64_t longest = 0;
  for (const std::string& g : glyphs_) {
    // Counts graphemes, not bytes, so a letter with a combining accent counts as one character.
    longest = std::max<std::int64_t>(longest, static_cast<std::int64_t>(platform::graphemes(g).size()));
  }
  const Float start = displayingMenu_ ? PERIPHERAL_FONT_SIZE_MANY : PERIPHERAL_FONT_SIZE_SINGLE;
  const std::string fontName = ThemeManager::currentTheme()->fontForKey("fontThick", start).fontName();
  return fontSizeForTextWithSize(keyFrame_.size, longest, fontName, start);
}

bool MenuView::containsGlyphInView(const std::string& glyph) const {
  const platform::Locale locale = globalLocale();
  const std::string upper = platform::uppercased(glyph, locale);
  // Searches the cells and not glyphs_, which already holds the very character being tested.
  return std::any_of(peripheralsInView_.begin(), peripheralsInView_.end(),
                     [&](const auto& cell) { return platform::uppercased(cell->glyph(), locale) == upper; });
}

void MenuView::createGlyphSubviews() {
  for (const std::string& g : glyphs_) {
    // Skipping characters that have a cell lets updateCurrentMenu run this over the whole list
    // again: existing cells stay and new ones join at the end.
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

std::size_t MenuView::keySlotFor(Float keyX, std::size_t cells) const {
  // With no cells, `cells - 1` would wrap round, so the caller does not call this for an empty
  // row.
  const std::size_t natural = drawRight(menuPosition_) ? 0 : cells - 1;
  if (!fitBounds_ || cells < 2) return natural;
  const Float cw = cellWidth_;
  const Float w = cw * static_cast<Float>(cells);
  const Float last = static_cast<Float>(cells - 1);
  // Slot k puts the row's left edge at keyX - k * cw.
  const Float most = std::clamp(std::floor((keyX - fitBounds_->minX()) / cw + 1e-6), Float(0), last);
  // The 1e-6 here and above absorbs rounding noise: without it a quotient of 2.0000001 would round
  // up to 3 and shift the row by a whole cell.
  const Float least = std::clamp(std::ceil((keyX + w - fitBounds_->maxX()) / cw - 1e-6), Float(0), last);
  // Example: bounds 0 to 320, keyX 200, four cells of 50 running right. `most` is min(4, 3) = 3,
  // `least` is ceil(80 / 50) = 2, and the natural slot 0 becomes 2, so the row spans 100 to 300.
  // If no slot suits both edges, the left limit wins; the inner min also keeps std::clamp's limits
  // in order, which it requires.
  return static_cast<std::size_t>(std::clamp(static_cast<Float>(natural), std::min(least, most), most));
}

Rect MenuView::frameFromKeyFrame(Rect r) {
  // Runs with each frame computation, so an update or a fit also picks up the current theme's
  // shadow colour.
  shadowMaskLayer();
  const Float kw = keyFrame_.size.width;
  const std::size_t n = peripheralsInView_.size();
  Float keyX = r.origin.x;
  cellWidth_ = kw;
  if (fitBounds_ && n > 0 && kw * static_cast<Float>(n) > fitBounds_->size.width) {
    // A row wider than the bounds: narrower cells, the key's one still centred on the key.
    cellWidth_ = fitBounds_->size.width / static_cast<Float>(n);
    // Eight cells of 50 in bounds 300 wide shrink to 37.5, and keyX moves right by 6.25 to keep
    // the narrower cell centred on the key.
    keyX += (kw - cellWidth_) / 2;
  }
  const Float w = cellWidth_ * static_cast<Float>(n);
  const Float h = r.size.height + VISIBLE_MENU_HEIGHT + KEY_MENU_PADDING;
  keySlot_ = n > 0 ? keySlotFor(keyX, n) : 0;
  Float x = keyX - static_cast<Float>(keySlot_) * cellWidth_;
  // Slots move the row by whole cells only; this takes up the remainder, and it is what moves a
  // single cell in. The inner max keeps the upper limit from dropping below the lower one.
  if (fitBounds_) x = std::clamp(x, fitBounds_->minX(), std::max(fitBounds_->minX(), fitBounds_->maxX() - w));
  // Above, the frame starts 45 points higher and is 45 taller than the key, so both end at the
  // same bottom edge. Below, both start at the same top edge.
  const Float y = drawAbove(menuPosition_) ? r.origin.y - VISIBLE_MENU_HEIGHT - KEY_MENU_PADDING : r.origin.y;
  return Rect(x, y, w, h);
}

void MenuView::fitWithin(Rect bounds) {
  fitBounds_ = bounds;
  setFrame(frameFromKeyFrame(keyFrame_));
  // A new slot can reorder the cells without changing the frame's size, so a layout pass is
  // requested explicitly.
  setNeedsLayout();
}

std::vector<std::shared_ptr<PeripheralMenuGlyphFrame>> MenuView::cellsLeftToRight() const {
  const std::size_t n = peripheralsInView_.size();
  std::vector<std::shared_ptr<PeripheralMenuGlyphFrame>> slots(n);
  if (n == 0) return slots;
  // From the key's cell the characters run the menu's way; those left over fill the other side
  // outwards from the key.
  const std::ptrdiff_t away = drawRight(menuPosition_) ? 1 : -1;
  std::ptrdiff_t slot = static_cast<std::ptrdiff_t>(keySlot_);
  std::size_t cell = 0;
  for (; slot >= 0 && slot < static_cast<std::ptrdiff_t>(n); slot += away) slots[slot] = peripheralsInView_[cell++];
  // Example: five cells, key slot 2, running right. Cells 0, 1, 2 take slots 2, 3, 4, then 3 and 4
  // take slots 1 and 0, which reads 4 3 0 1 2. No bounds check is needed, since exactly as many
  // cells as free slots remain.
  for (slot = static_cast<std::ptrdiff_t>(keySlot_) - away; cell < n; slot -= away) {
    slots[slot] = peripheralsInView_[cell++];
  }
  return slots;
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
  const Float kw = cellWidth_;
  const Float h = bounds().size.height;
  const std::size_t n = peripheralsInView_.size();
  if (n == 1) {
    peripheralsInView_[0]->setFrame(Rect(0.5, 0, kw, h));
    peripheralsInView_[0]->cornerRadius(platform::RectCornerAllCorners);
    return;
  }
  const auto slots = cellsLeftToRight();
  // With kw = 50, three cells start at 0.5, 50 and 99.5, and the last ends at 149.5, inside the
  // 150-wide frame.
  for (std::size_t i = 0; i < n; ++i) slots[i]->setFrame(Rect(static_cast<Float>(i) * (kw - 0.5) + 0.5, 0, kw, h));
}

void MenuView::maskEndCells() {
  using namespace platform;
  // A single cell keeps the fully rounded mask that placeCells gave it.
  if (peripheralsInView_.size() < 2) return;
  // The outer corners of the row's two ends, and the stem's corners where the key's cell meets
  // the key (its bottom when the menu opens above the key, its top when below).
  const auto slots = cellsLeftToRight();
  const auto& keyCell = peripheralsInView_.front();
  const RectCorner left = RectCornerTopLeft | RectCornerBottomLeft;
  const RectCorner right = RectCornerTopRight | RectCornerBottomRight;
  const bool above = drawAbove(menuPosition_);
  RectCorner keyCorners =
      above ? (RectCornerBottomLeft | RectCornerBottomRight) : (RectCornerTopLeft | RectCornerTopRight);
  // At an end of the row the key's cell also forms the outline's outer corner there, so it needs
  // that corner on top of the stem's two.
  if (slots.front() == keyCell) keyCorners |= above ? RectCornerTopLeft : RectCornerBottomLeft;
  if (slots.back() == keyCell) keyCorners |= above ? RectCornerTopRight : RectCornerBottomRight;
  keyCell->cornerRadius(keyCorners);
  for (const auto& [end, corners] : {std::pair{slots.front(), left}, std::pair{slots.back(), right}}) {
    // The key's cell has its combined mask already, and another cornerRadius call would replace
    // it.
    if (end == keyCell) continue;
    end->cornerRadius(corners);
    // The interaction frame's mask needs its laid-out bounds.
    end->setNeedsLayout();
    end->layoutIfNeeded();
    end->cornerRadiusForLabel(corners);
  }
}

void MenuView::layoutSubviews() {
  // Comes before the masking because masks are cut to the cells' bounds.
  placeCells();
  maskEndCells();
  const auto highlighted = highlightedCellIndex();
  if (!highlighted) return;
  // front() is valid here: highlightedCellIndex gives nothing when there are no cells, and the
  // method has then returned.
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
    // Where neighbours overlap by half a point, both contain the point and the cell created first
    // gives the answer.
    if (cell->pointInside(point, nullptr)) return cell->glyph();
  }
  return std::nullopt;
}

}  // namespace orvala
