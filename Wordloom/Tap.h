#pragma once
// One tap as the keyboard hands it to the engine: a point on a 2-D layout, a position along a
// 1-D line, or a character named exactly; how likely the tap was meant as a space; and whether
// the letter is to be upper case. Immutable after creation except for the shift flag.
//
// Taps are shared objects: an input holds the taps it was given, so make them with the factories.

#include <memory>

#include "Platform/ui/layout/Geometry.h"
#include "Wordloom/disambigtools/src/fetypes.h"

namespace wordloom {

class Tap {
 public:
  // A tap that names its character (a code point) exactly; not on the layout, positions 0.
  static std::shared_ptr<Tap> tapWithPreciseCharacter(unsigned int preciseCharacter, double spaceWeight);
  // A tap at `location` along the line of a 1-D layout.
  static std::shared_ptr<Tap> tapWithLocation(double location, double spaceWeight);
  // A tap at `point` in the unit square of a 2-D layout.
  static std::shared_ptr<Tap> tapWithPoint(platform::Point point, double spaceWeight);

  bool is2d() const { return is2d_; }
  double pos1d() const { return pos1d_; }
  platform::Point pos2d() const { return pos2d_; }
  // 0 for none.
  unsigned int preciseChar() const { return preciseChar_; }
  double spaceWeight() const { return spaceWeight_; }

  bool shifted() const { return shifted_; }
  void setShifted(bool shifted) { shifted_ = shifted; }

  // The engine's record of the tap: 2-D taps give x, y; 1-D and precise taps x = the position
  // along the line and y = 0. Doubles are narrowed to float.
  FeUserInput convertToC() const;

 private:
  Tap() = default;

  bool is2d_ = false;
  double pos1d_ = 0;
  platform::Point pos2d_;
  unsigned int preciseChar_ = 0;
  double spaceWeight_ = 0;
  bool shifted_ = false;
};

}  // namespace wordloom
