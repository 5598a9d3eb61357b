#pragma once
// The pop-up over a key: a long-press menu of the key's related characters, the menus of the
// menu keys, and the one-character balloon over a pressed key. One MenuView holds a row of
// cells (PeripheralMenuGlyphFrame), one per distinct character, that together with a stem over
// the key read as one outline with rounded outer corners and a soft shadow.
//
// A menu handles no touches: its owner keeps the gesture, converts each finger position into
// the menu's coordinates, asks `touchHandler` (highlight the cells under the point) and, at the
// lift, `peripheralAtPoint` (the character there), and removes the menu. The menu keeps no
// reference to its owner, starts no timer and never removes itself.
//
// Geometry: the key frame given at creation is widened by the widening factor about its centre
// line (`keyFrame`); each cell is that wide; the menu covers the widened key, a gap of
// KEY_MENU_PADDING and a strip of VISIBLE_MENU_HEIGHT above (Top…) or below (Bottom…) it, and
// its row starts over the key and runs right (…Right) or ends over it and runs left (…Left).
// Neighbouring cells overlap by half a point. `fitWithin` keeps the menu inside given bounds
// (sideways only, as the position already chose above or below): the cell over the key stays
// over it and the row moves, its characters that no longer fit on the far side wrapping round
// to the near side; a single cell (the balloon) just moves in; a row wider than the bounds gets
// narrower cells.
//
// Colours and fonts come from the current theme at the moment they are applied ("menuColour…",
// "menuFontColour…", "menuDropShadowColour", "font"/"fontThick"); nothing is cached.
//
// Main thread only. Menus are made with make(). A layout pass places and masks the
// cells, fills the cell over the key and applies the initial highlight, on every pass.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/controls/Control.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/drawing/Path.h"
#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/touch/Touch.h"
#include "Platform/ui/views/View.h"

namespace orvala {

// Height of a menu's visible strip: each cell's label and the base of its coloured area.
inline constexpr platform::Float VISIBLE_MENU_HEIGHT = 40.0;
// Gap between a key and its menu's strip.
inline constexpr platform::Float KEY_MENU_PADDING = 5.0;
// Largest glyph size of the plain style (no menu of the keyboard uses it) and of the menu style.
inline constexpr platform::Float PERIPHERAL_FONT_SIZE_SINGLE = 32.0;
inline constexpr platform::Float PERIPHERAL_FONT_SIZE_MANY = 24.0;
// Corner radius of menus, and the blur radius of their shadow.
inline constexpr platform::Float MENU_CORNER_RADIUS = 4.0;
inline constexpr platform::Size MENU_CORNER_RADIUS_SIZE{MENU_CORNER_RADIUS, MENU_CORNER_RADIUS};
// How much a menu widens the key to give a cell's width: plain style, menu style.
inline constexpr platform::Float MENU_WIDENING_FACTOR_SINGLE = 1.6;
inline constexpr platform::Float MENU_WIDENING_FACTOR_MANY = 1.25;

// One character of a menu: its glyph centred in a strip VISIBLE_MENU_HEIGHT high over a
// coloured area (the interaction frame) that reaches on towards the key, at the top of the cell
// when the menu opens above the key and at its bottom when it opens below. Made, placed, masked
// and highlighted only by MenuView.
class PeripheralMenuGlyphFrame : public platform::View {
 public:
  // The cell a menu makes: `frame` as high as the key (which fixes how far the coloured area
  // reaches past the strip: half of it plus KEY_MENU_PADDING), the glyph's point size, the
  // theme's "fontThick" rather than "font", and strip and coloured area at the bottom.
  PeripheralMenuGlyphFrame(platform::Rect frame, platform::Float fontSize, bool thickFont, bool displayBelow);
  // A bare cell: no set-up, no subviews, font size 0.
  explicit PeripheralMenuGlyphFrame(platform::Rect frame);

  // Every assignment rebuilds the label, also with the same text.
  const std::string& glyph() const { return glyph_; }
  void setGlyph(std::string glyph);
  // True: the cell's own background shows the normal menu colour (the cell over the key).
  bool fillView() const { return fillView_; }
  void setFillView(bool fill);
  // Every assignment applies the highlighted or normal colours, also with the same value.
  bool labelHighlighted() const { return labelHighlighted_; }
  void setLabelHighlighted(bool highlighted);

  // Whether `point`, in the coordinates of the cell's superview (the menu), lies in the cell's
  // frame: left and top edges inside, right and bottom edges outside. `event` is not used.
  using View::pointInside;
  bool pointInside(platform::Point point, const platform::Event* event) const;
  // Masks the cell, or its interaction frame (laid out first), to its bounds with the given
  // corners rounded by MENU_CORNER_RADIUS_SIZE, replacing any earlier mask.
  void cornerRadius(platform::RectCorner corners);
  void cornerRadiusForLabel(platform::RectCorner corners);

  void layoutSubviews() override;

  // Inspection.
  const std::shared_ptr<platform::Label>& peripheralLabel() const { return peripheralLabel_; }
  const std::shared_ptr<platform::Control>& peripheralInteractionFrame() const { return peripheralInteractionFrame_; }
  platform::Float visibleMenuBottomPadding() const { return visibleMenuBottomPadding_; }
  platform::Float fontSize() const { return fontSize_; }
  bool thickFont() const { return thickFont_; }
  bool displayingBelow() const { return displayingBelow_; }

 private:
  void setupFrame();
  void updateDisplay();

  std::shared_ptr<platform::Label> peripheralLabel_;
  std::shared_ptr<platform::Control> peripheralInteractionFrame_;
  platform::Float visibleMenuBottomPadding_ = 0;
  platform::Float fontSize_ = 0;
  bool thickFont_ = false;
  bool displayingBelow_ = false;
  bool fillView_ = false;
  bool labelHighlighted_ = false;
  std::string glyph_;
};

class MenuView : public platform::View {
 public:
  enum class MenuPosition { TopRight = 0, TopLeft = 1, BottomRight = 2, BottomLeft = 3 };
  // The row lies above the key (Top…), and starts over the key running right (…Right).
  static bool drawAbove(MenuPosition position);
  static bool drawRight(MenuPosition position);
  // Where a menu for `keyFrame` should open within `bounds` (only their width counts): towards
  // the middle, and above the key when there is room for the strip and twice the padding.
  static MenuPosition positionForFrame(platform::Rect keyFrame, platform::Rect bounds);

  // A menu for the key at `frame` (in the coordinates of the view that will hold it) of the
  // distinct characters of `glyphs` (those equal when upper-cased with the language's locale
  // share the first one's cell). `highlightIndex` picks the cell shown highlighted; past the
  // last cell it marks the last one, below zero the first.
  static std::shared_ptr<MenuView> make(platform::Rect frame, std::vector<std::string> glyphs,
                                        MenuPosition menuPosition, int highlightIndex = 0);
  // The balloon: a menu of one character, highlighted.
  static std::shared_ptr<MenuView> make(platform::Rect frame, std::string glyph, MenuPosition menuPosition);
  // Use make(): the cells become subviews only once the menu is owned by a shared pointer.
  MenuView(platform::Rect frame, std::vector<std::string> glyphs, MenuPosition menuPosition, int highlightIndex);

  // Appends characters and makes cells for those not shown yet; the frame grows by a key width
  // per new cell (a row running left keeps its key cell over the key). The font size stays.
  // `shouldAppearUpperCase` is not used: the characters come in the case to show.
  void updateCurrentMenu(const std::vector<std::string>& glyphs, bool shouldAppearUpperCase);
  // Keeps the frame, now and after every update, between the left and right edges of `bounds`
  // (in the coordinates of the menu's superview).
  void fitWithin(platform::Rect bounds);
  // Highlights the cells that contain `point` (menu coordinates) and clears the others.
  void touchHandler(platform::Point point);
  // The character of the first cell (in creation order) that contains `point`; none when no
  // cell does.
  std::optional<std::string> peripheralAtPoint(platform::Point point) const;

  void layoutSubviews() override;

  // Inspection.
  const std::vector<std::string>& glyphs() const { return glyphs_; }
  // The cells in creation order; the first is the cell over the key.
  // The cells from left to right.
  const std::vector<std::shared_ptr<PeripheralMenuGlyphFrame>>& peripheralsInView() const { return peripheralsInView_; }
  // The cells from left to right.
  std::vector<std::shared_ptr<PeripheralMenuGlyphFrame>> cellsLeftToRight() const;
  platform::Rect keyFrame() const { return keyFrame_; }
  MenuPosition menuPosition() const { return menuPosition_; }
  platform::Float fontSize() const { return fontSize_; }
  bool displayingMenu() const { return displayingMenu_; }
  int initialHighlightIndex() const { return initialHighlightIndex_; }

 private:
  platform::Float wideningFactor() const;
  platform::Rect initialFrameForButtonFrame(platform::Rect frame) const;
  platform::Float calculateFontSize() const;
  void createGlyphSubviews();
  platform::Rect frameFromKeyFrame(platform::Rect keyFrame);
  bool containsGlyphInView(const std::string& glyph) const;
  void shadowMaskLayer();
  // The slot (from the left) of the key's cell that keeps a row at `keyX` inside the fitting
  // bounds, nearest to the natural one.
  std::size_t keySlotFor(platform::Float keyX, std::size_t cells) const;
  void placeCells();
  void maskEndCells();
  // initialHighlightIndex within the cells; none when there is no cell.
  std::optional<std::size_t> highlightedCellIndex() const;

  std::vector<std::string> glyphs_;
  std::vector<std::shared_ptr<PeripheralMenuGlyphFrame>> peripheralsInView_;
  platform::Rect keyFrame_;
  MenuPosition menuPosition_;
  platform::Float fontSize_ = 0;
  bool displayingMenu_ = true;
  int initialHighlightIndex_ = 0;
  std::optional<platform::Rect> fitBounds_;
  std::size_t keySlot_ = 0;        // of the cell over the key, counted from the left
  platform::Float cellWidth_ = 0;  // the widened key's width, or less to fit the bounds
};

}  // namespace orvala
