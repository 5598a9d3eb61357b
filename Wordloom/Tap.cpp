/*
 * Builds the three kinds of tap and flattens one into the engine's C record. Each factory sets
 * just the fields of its kind and leaves the others at their defaults, so the conversion can read
 * every field without knowing which factory ran.
 */
#include "Wordloom/Tap.h"

namespace wordloom {

std::shared_ptr<Tap> Tap::tapWithPreciseCharacter(unsigned int preciseCharacter, double spaceWeight) {
  std::shared_ptr<Tap> tap(new Tap());
  tap->preciseChar_ = preciseCharacter;
  tap->spaceWeight_ = spaceWeight;
  return tap;
}

std::shared_ptr<Tap> Tap::tapWithLocation(double location, double spaceWeight) {
  std::shared_ptr<Tap> tap(new Tap());
  tap->pos1d_ = location;
  tap->spaceWeight_ = spaceWeight;
  return tap;
}

std::shared_ptr<Tap> Tap::tapWithPoint(platform::Point point, double spaceWeight) {
  std::shared_ptr<Tap> tap(new Tap());
  tap->is2d_ = true;
  tap->pos2d_ = point;
  tap->spaceWeight_ = spaceWeight;
  return tap;
}

FeUserInput Tap::convertToC() const {
  FeUserInput input{};
  input.pos.is2d = is2d_;
  input.pos.x = static_cast<float>(is2d_ ? pos2d_.x : pos1d_);
  input.pos.y = static_cast<float>(is2d_ ? pos2d_.y : 0.0);
  input.preciseChar = static_cast<int>(preciseChar_);
  input.spaceWeight = static_cast<float>(spaceWeight_);
  // The clear comes before the shift flag is written, so it cannot wipe it.
  feInputModifierClear(&input.modifier);
  input.modifier.shifted = shifted_ ? 1 : 0;
  return input;
}

}  // namespace wordloom
