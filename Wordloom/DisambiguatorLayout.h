#pragma once
// The engine's keyboard layout as the keyboard builds it: lower-case glyphs placed on a line
// (1-D) or in the unit square of the letter layout (2-D, x to the right, y downwards), with the
// transliteration rules of the layout's language and name.
//
// A layout is filled glyph by glyph and then handed to the engine object, which clones its C
// layout when it loads; treat it as fixed from then on. Not thread-safe while it is filled.
//
//   auto layout = DisambiguatorLayout::initWithLanguage("en", "qwerty", true);
//   layout->position2DGlyph('q', 0.05f, 0.17f);

#include <memory>
#include <string>

struct FeKeyboardLayout;

namespace wordloom {

class DisambiguatorLayout {
 public:
  // Three-row QWERTY, "en", "qwerty", 2-D.
  static std::shared_ptr<DisambiguatorLayout> basicQwertyLayout2d();
  // An empty layout with the transliterators of that language and layout name.
  static std::shared_ptr<DisambiguatorLayout> initWithLanguage(const std::string& language, const std::string& name,
                                                               bool is2D);
  // A 1-D layout with glyph i of n at (i + 0.5) / n; nullptr when the glyph string is not valid
  // UTF-8.
  static std::shared_ptr<DisambiguatorLayout> initWithGlyphString(const std::string& glyphString,
                                                                  const std::string& andLanguage,
                                                                  const std::string& name);
  ~DisambiguatorLayout();
  DisambiguatorLayout(const DisambiguatorLayout&) = delete;
  DisambiguatorLayout& operator=(const DisambiguatorLayout&) = delete;

  // Place a glyph (a lower-case code point) on a 1-D or 2-D layout of the same mode; true when
  // the glyph was there already and has moved, false when it was added. A wrong mode or an
  // upper-case glyph is a programming error that stops the program.
  bool positionGlyph(unsigned int glyph, float at1DPosition);
  bool position2DGlyph(unsigned int glyph, float x, float y);

  std::string language() const;
  std::string layoutName() const;
  bool is2D() const;

  // Same language, same layout name and same mode; glyph positions are not compared. False for
  // nullptr.
  bool matchesLayout(const DisambiguatorLayout* other) const;

  // The owned C layout; do not free it.
  FeKeyboardLayout* cLayout() const { return layout_; }

 private:
  explicit DisambiguatorLayout(FeKeyboardLayout* layout) : layout_(layout) {}

  FeKeyboardLayout* layout_;
};

}  // namespace wordloom
