#pragma once
// Scrolling a collection view so that one supplementary element (a section header, say) comes
// to the top of the visible area.

#include <string>

#include "Platform/ui/lists/CollectionView.h"

namespace orvala {

// Sets the content offset, animated or not, to the current horizontal offset and a vertical one
// that shows the element's top the content inset's top plus the layout's section inset top
// below the visible top, less `extraOffset`: a negative extra offset leaves the element that
// much further below the top edge. Nothing when the layout has no such element.
void scrollToSupplementaryElement(platform::CollectionView& collectionView, const std::string& kind,
                                  platform::IndexPath indexPath, bool isAnimated, platform::Float extraOffset);

}  // namespace orvala
