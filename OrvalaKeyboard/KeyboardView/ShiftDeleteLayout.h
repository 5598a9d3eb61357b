#pragma once
// Where the keys outside the letter grid go: the shift and delete keys, and in 2-D mode the
// one-handed and emoji buttons of the candidate row with the candidate bar in the space they
// leave. Pure arithmetic on the layout values; the keyboard view controller applies the frames.
//
// 1-D: shift and delete stand at the two ends of the candidate row (in the candidate
// container's coordinates), the bar between them, touch areas as the keys' bounds.
// 2-D: shift and delete stand beside the key grid, on the third letter row (the first in the
// "dvorak" layout, where both keys are 10 points narrower), in the root view's coordinates;
// their touch areas reach out to the key view's nearer corners.

#include <optional>
#include <string_view>
#include <vector>

#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "Platform/ui/layout/Geometry.h"

namespace orvala {

struct ShiftDeletePlacement {
  platform::Rect shiftFrame;
  platform::Rect deleteFrame;
  // Set on the keys after their frames (a key fixes its touch area from its bounds then).
  platform::EdgeInsets shiftTouchInsets;
  platform::EdgeInsets deleteTouchInsets;
  // 1-D only: the candidate bar between the keys, in the candidate container's coordinates.
  std::optional<platform::Rect> candidateBarFrame;
};

// True for the layout whose identifier is "dvorak" in any letter case.
bool isDvorakLayout(std::string_view keyboardIdentifier);

// 2-D placement beside the key view whose frame (root-view coordinates) is given. The "dvorak"
// placement, on the top row, gives both keys plain touch areas (no insets): the corners the
// other layouts reach for lie two rows away from them.
//
// `letterKeys` are the frames of the keyboard's letter keys (root-view coordinates). Shift and
// delete never cover one that stands level with them: each is narrowed to end a key spacing
// before the nearest such key, since a long row (nine letters on an eleven-key grid, as in
// Russian) leaves them less room than their usual width, and a tap on its end key would
// otherwise shift or delete.
ShiftDeletePlacement shiftDeletePlacement2D(const LayoutValueCollection& values, platform::Rect keyViewFrame,
                                            bool dvorak, const std::vector<platform::Rect>& letterKeys = {});

// 1-D placement in a candidate container of the given width.
ShiftDeletePlacement shiftDeletePlacement1D(const LayoutValueCollection& values, platform::Float containerWidth);

// The 2-D candidate row: which of the one-handed and emoji buttons show, their frames, and the
// candidate bar's frame, all in the candidate container's coordinates. The buttons sit on the
// right for the right hand, else on the left, the one-handed button outermost.
struct CandidateRowPlacement {
  std::optional<platform::Rect> oneHandedButtonFrame;  // none: hidden
  std::optional<platform::Rect> emojiButtonFrame;      // none: hidden
  platform::Rect candidateBarFrame;
};

CandidateRowPlacement candidateRowPlacement2D(const LayoutValueCollection& values, platform::Size containerSize,
                                              bool oneHandedButtonWanted, bool emojiButtonWanted, bool rightHanded);

}  // namespace orvala
