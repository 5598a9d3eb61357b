// A menu's cell: one glyph over its coloured area (declared in MenuView.h).
#include "OrvalaKeyboard/Menus/MenuView.h"

#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/ui/layers/Layer.h"
#include "Platform/ui/text/Font.h"

namespace orvala {

namespace {

platform::Color themeColour(std::string_view key) { return ThemeManager::currentTheme()->colourForKey(key); }

// The theme's font for `key` at exactly `size` points: the theme keeps one font per key, made at
// the size first asked for.
platform::Font themeFontAtSize(std::string_view key, platform::Float size) {
  // If another caller first asked for this key at 16 points, a request for 30 gets the 16-point
  // font back and must be resized by name, or fall back to the system font.
  const platform::Font font = ThemeManager::currentTheme()->fontForKey(key, size);
  if (font.pointSize() == size) return font;
  if (auto resized = platform::Font::withName(font.fontName(), size)) return *resized;
  return platform::Font::systemFontOfSize(size);
}

// The mask has a fixed size and does not follow its layer, so it must be made again after the
// layer is resized. Only the corners passed in are rounded.
std::shared_ptr<platform::ShapeLayer> roundedMask(platform::Rect bounds, platform::RectCorner corners) {
  auto mask = platform::ShapeLayer::make();
  mask->setFrame(bounds);
  mask->setPath(platform::Path::roundedRect(bounds, corners, MENU_CORNER_RADIUS_SIZE));
  return mask;
}

}  // namespace

// Both subviews start with empty frames and outside the view tree: updateDisplay() adds them and
// layoutSubviews() sizes them.
PeripheralMenuGlyphFrame::PeripheralMenuGlyphFrame(platform::Rect frame)
    : View(frame),
      peripheralLabel_(std::make_shared<platform::Label>(platform::Rect())),
      peripheralInteractionFrame_(std::make_shared<platform::Control>(platform::Rect())) {}

PeripheralMenuGlyphFrame::PeripheralMenuGlyphFrame(platform::Rect frame, platform::Float fontSize, bool thickFont,
                                                   bool displayBelow)
    : PeripheralMenuGlyphFrame(frame) {
  fontSize_ = fontSize;
  // setupFrame() reads neither of the two flags set after it; they matter only to updateDisplay()
  // and layoutSubviews().
  setupFrame();
  thickFont_ = thickFont;
  displayingBelow_ = displayBelow;
}

// For a cell created 40 points high, the padding is 20 plus KEY_MENU_PADDING.
void PeripheralMenuGlyphFrame::setupFrame() {
  // Fixed from the key's height at creation: the coloured area reaches over the half of the key
  // nearest the strip, however the menu stretches the cell later.
  visibleMenuBottomPadding_ = frame().size.height * 0.5 + KEY_MENU_PADDING;
  setUserInteractionEnabled(true);
  setBackgroundColor(platform::Color::clear());
  peripheralInteractionFrame_->setBackgroundColor(themeColour("menuColourNormal"));
  setNeedsDisplay();
}

void PeripheralMenuGlyphFrame::setGlyph(std::string glyph) {
  glyph_ = std::move(glyph);
  updateDisplay();
}

void PeripheralMenuGlyphFrame::updateDisplay() {
  peripheralInteractionFrame_->removeFromSuperview();
  peripheralLabel_->removeFromSuperview();
  peripheralLabel_ = std::make_shared<platform::Label>(platform::Rect(0, 0, frame().size.width, VISIBLE_MENU_HEIGHT));
  peripheralLabel_->setText(glyph_);
  peripheralLabel_->setTextColor(themeColour("menuFontColourNormal"));
  peripheralLabel_->setBackgroundColor(platform::Color::clear());
  peripheralLabel_->setFont(themeFontAtSize(thickFont_ ? "fontThick" : "font", fontSize_));
  peripheralLabel_->setTextAlignment(platform::TextAlignment::Center);
  // The area goes in before the label, so that the glyph is drawn on top of it.
  addSubview(peripheralInteractionFrame_);
  addSubview(peripheralLabel_);
}

void PeripheralMenuGlyphFrame::setFillView(bool fill) {
  fillView_ = fill;
  setBackgroundColor(fill ? themeColour("menuColourNormal") : platform::Color::clear());
}

void PeripheralMenuGlyphFrame::setLabelHighlighted(bool highlighted) {
  labelHighlighted_ = highlighted;
  const char* area = highlighted ? "menuColourHighlighted" : "menuColourNormal";
  peripheralInteractionFrame_->setBackgroundColor(themeColour(area));
  peripheralLabel_->setTextColor(themeColour(highlighted ? "menuFontColourHighlighted" : "menuFontColourNormal"));
  // An unfilled cell keeps its clear background, and only the area changes colour.
  if (fillView()) setBackgroundColor(themeColour(area));
  peripheralLabel_->setNeedsDisplay();
}

void PeripheralMenuGlyphFrame::layoutSubviews() {
  const platform::Rect cell = frame();
  platform::Rect label(0, 0, cell.size.width, VISIBLE_MENU_HEIGHT);
  platform::Rect area(0, 0, cell.size.width, VISIBLE_MENU_HEIGHT + visibleMenuBottomPadding_);
  if (displayingBelow_) {
    // Both rectangles move to the cell's bottom edge. Taking a cell 200 high, a visible height of
    // 50 and a padding of 40, the area is 90 high and starts at 110; the label starts at 150. The
    // label's line uses the area's new maxY(), so the area must move first.
    area.origin.y += cell.size.height - area.size.height;
    label.origin.y += area.maxY() - label.size.height;
  }
  peripheralLabel_->setFrame(label);
  peripheralInteractionFrame_->setFrame(area);
}

bool PeripheralMenuGlyphFrame::pointInside(platform::Point point, const platform::Event* /*event*/) const {
  const platform::Rect f = frame();
  // The right and bottom edges are excluded, so neighbouring cells never both claim a point: with
  // cells from 0 to 40 and from 40 to 80, x = 40 belongs to the second.
  return point.x >= f.minX() && point.x < f.maxX() && point.y >= f.minY() && point.y < f.maxY();
}

void PeripheralMenuGlyphFrame::cornerRadius(platform::RectCorner corners) {
  layer()->setMask(roundedMask(bounds(), corners));
}

void PeripheralMenuGlyphFrame::cornerRadiusForLabel(platform::RectCorner corners) {
  // The area has no size until layoutSubviews() has run, so a mask made before that would be
  // empty. In contrast to cornerRadius(), the rest of the cell stays unclipped.
  const auto& area = peripheralInteractionFrame_->layer();
  area->setMask(roundedMask(area->bounds(), corners));
}

}  // namespace orvala
