/*
 * Forwards measuring and caret queries to the typesetter, which builds both from the layout
 * routine it also draws with.
 */
#include "Platform/ui/text/TextLayout.h"

#include "Platform/ui/text/Typesetter.h"

namespace platform {

TextLayoutMetrics measureText(const AttributedString& text, const TextLayoutOptions& options) {
  return typesetter::measure(text, options);
}

Rect caretRect(const AttributedString& text, const TextLayoutOptions& options, std::size_t index) {
  return typesetter::caretRect(text, options, index);
}

}  // namespace platform
