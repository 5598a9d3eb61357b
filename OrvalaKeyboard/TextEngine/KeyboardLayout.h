#pragma once
// The text engine's view of the keyboard's current layout. The keyboard controller implements it
// and the text engine holds it weakly.

#include <optional>
#include <string>

#include "OrvalaKeyboard/Languages/KeyboardMode.h"
#include "Platform/ui/layout/Geometry.h"

namespace orvala {

class KeyboardLayout {
 public:
  virtual ~KeyboardLayout() = default;
  // Whether the two-dimensional letter layout is on screen.
  virtual bool in2DMode() const = 0;
  // The character page on screen.
  virtual KeyboardDisplayCharacterSet displayCharacterSet() const = 0;
  // Where the key of `character` lies in the layout's unit square; none without such a key.
  virtual std::optional<platform::Point> pointFromGlyph(const std::string& character) const = 0;
};

}  // namespace orvala
