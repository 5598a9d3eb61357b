#pragma once
// One tap of the word in progress as the text engine keeps it: where it landed on the letter
// layout (absent for a tap that names its character exactly), the character shown or typed for
// it, and whether it stands for an upper-case letter. Shared by reference between the current
// word, the deleted taps and the taps history.

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/layout/Geometry.h"
#include "Wordloom/Tap.h"

namespace orvala {

class RichTap {
 public:
  // A letter tap at `point` (in the unit square of the layout) showing `character`.
  RichTap(platform::Point point, std::string character);
  // A tap that names `character` (one grapheme cluster) exactly.
  explicit RichTap(std::string character);
  virtual ~RichTap() = default;

  std::optional<platform::Point> point;
  std::optional<std::string> character;
  bool shifted = false;
  // The capital came from automatic capitalisation, not from the user's shift or caps lock.
  bool autoShifted = false;

  // A new engine tap on every call:
  // - with a point, a 2-D tap there whose space weight grows from 0.0002 at the top of the
  //   layout to 0.01 at the bottom (0.0098 * y + 0.0002); the character is not sent;
  // - else with a character, a precise tap of its first code point with space weight 0.0001;
  // - else a 2-D tap at (0, 0) with space weight 0, and a diagnostic line.
  // The shift flag is carried over in every case.
  virtual std::shared_ptr<wordloom::Tap> tap() const;

  // False without a character; else the character's class (Foundation/StringClassification.h).
  virtual bool isDelimiter() const;
  virtual bool isWhitespace() const;
  virtual bool isAutospacingDelimiter() const;
};

}  // namespace orvala
