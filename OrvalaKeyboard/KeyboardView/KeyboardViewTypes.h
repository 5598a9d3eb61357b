#pragma once
// The small values that the keyboard view shares with the key geometry, the emoji board and the
// candidate bar:
//   SimpleInterfaceOrientation  the two orientations in which all keyboard geometry is given;
//   ContainerPosition           the side of a strip of control buttons, and in the layout values
//                               the side of the one-handed keyboard (None: both hands). The
//                               button-strip class names it ButtonContainer::ContainerPosition;
//   PLACEHOLDER_CANDIDATES_HEIGHT  the height of the candidate bar's sizing cell.
// The descriptions are words of the layout values' identifiers, so their texts are fixed.

#include <string>

#include "Platform/ui/app/InterfaceOrientation.h"
#include "Platform/ui/layout/Geometry.h"

namespace orvala {

enum class SimpleInterfaceOrientation { Portrait, Landscape };

// "Portrait" or "Landscape".
std::string description(SimpleInterfaceOrientation orientation);

// Portrait for the two portrait orientations, Landscape for every other one, the unknown
// orientation included.
SimpleInterfaceOrientation fromOrientation(platform::InterfaceOrientation orientation);

// The values are those of the positions' order; a position's hash is its value.
enum class ContainerPosition { Top = 0, Bottom = 1, Left = 2, Right = 3, None = 4 };

// "Top", "Bottom", "Left", "Right" or "None".
std::string description(ContainerPosition position);

inline constexpr platform::Float PLACEHOLDER_CANDIDATES_HEIGHT = 40;

}  // namespace orvala
