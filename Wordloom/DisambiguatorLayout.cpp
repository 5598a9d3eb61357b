/*
 * Wraps one C keyboard layout in a shared object that owns it from factory to destructor. The
 * factories create the C layout, two of them with transliteration rules looked up by language and
 * name, and the positioning methods then add or move glyphs in it. The accessors read straight
 * from that C layout, and matchesLayout compares two layouts through them.
 */
#include "Wordloom/DisambiguatorLayout.h"

#include "Wordloom/disambigtools/src/layout.h"

namespace wordloom {

namespace {

const char* forwardRules(const std::string& language, const std::string& name) {
  return feTransliteratorForLang(language.c_str(), name.c_str());
}

// Only Russian has an inverse, and telling its Latin layout apart needs the layout's name.
const char* inverseRules(const std::string& language, const std::string& name) {
  // An empty name gives no inverse rules whatever the language, while the forward lookup still
  // runs with the empty name.
  if (name.empty()) return nullptr;
  return feInverseTransliteratorForLang(language.c_str(), name.c_str());
}

}  // namespace

std::shared_ptr<DisambiguatorLayout> DisambiguatorLayout::basicQwertyLayout2d() {
  return std::shared_ptr<DisambiguatorLayout>(new DisambiguatorLayout(feBasic2dQwertyLayout()));
}

std::shared_ptr<DisambiguatorLayout> DisambiguatorLayout::initWithLanguage(const std::string& language,
                                                                           const std::string& name, bool is2D) {
  FeKeyboardLayout* layout = feKeyboardLayoutCreate(language.c_str(), name.c_str(), forwardRules(language, name),
                                                    inverseRules(language, name), is2D);
  return std::shared_ptr<DisambiguatorLayout>(new DisambiguatorLayout(layout));
}

std::shared_ptr<DisambiguatorLayout> DisambiguatorLayout::initWithGlyphString(const std::string& glyphString,
                                                                              const std::string& andLanguage,
                                                                              const std::string& name) {
  FeKeyboardLayout* layout =
      feKeyboardLayout1DCreateAndFill(glyphString.c_str(), forwardRules(andLanguage, name),
                                      inverseRules(andLanguage, name), andLanguage.c_str(), name.c_str());
  // Returns no object rather than one around a null layout, which the accessors would dereference.
  if (layout == nullptr) return nullptr;
  return std::shared_ptr<DisambiguatorLayout>(new DisambiguatorLayout(layout));
}

// Copying is deleted, so two wrappers cannot free the same C layout. A pointer taken from
// cLayout() must not be used after this.
DisambiguatorLayout::~DisambiguatorLayout() { feKeyboardLayoutFree(&layout_); }

bool DisambiguatorLayout::positionGlyph(unsigned int glyph, float at1DPosition) {
  // The first field marks the position as 1-D; y is only filled with 0, as a line has one
  // coordinate.
  return feKeyboardLayoutPositionGlyph(layout_, static_cast<int>(glyph), FePosition{false, at1DPosition, 0.0f});
}

bool DisambiguatorLayout::position2DGlyph(unsigned int glyph, float x, float y) {
  return feKeyboardLayoutPositionGlyph(layout_, static_cast<int>(glyph), FePosition{true, x, y});
}

// A std::string must not be built from a null pointer, so a missing language reads as "".
std::string DisambiguatorLayout::language() const { return layout_->language != nullptr ? layout_->language : ""; }

std::string DisambiguatorLayout::layoutName() const {
  return layout_->layoutName != nullptr ? layout_->layoutName : "";
}

bool DisambiguatorLayout::is2D() const { return layout_->is2d; }

bool DisambiguatorLayout::matchesLayout(const DisambiguatorLayout* other) const {
  if (other == nullptr) return false;
  // Strings are compared by content, so a null name in one layout equals an empty name in the
  // other.
  return language() == other->language() && layoutName() == other->layoutName() && is2D() == other->is2D();
}

}  // namespace wordloom
