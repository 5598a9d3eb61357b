/*
 * Hands text and options unchanged to the typesetter, which does the measuring.
 */
#include "Platform/ui/TextLayout.h"

#include "Platform/ui/Typesetter.h"

namespace platform {

TextLayoutMetrics measureText(const AttributedString& text, const TextLayoutOptions& options) {
  return typesetter::measure(text, options);
}

}  // namespace platform
