#include "OrvalaKeyboard/Controller/InteractiveTransitionState.h"

#include <cmath>
#include <sstream>

namespace orvala {

namespace {

const char* directionPrefix(PanTransitionStateExitCondition::Direction direction) {
  using Direction = PanTransitionStateExitCondition::Direction;
  switch (direction) {
    case Direction::Left:
      return ".Left(";
    case Direction::Right:
      return ".Right(";
    case Direction::Up:
      return ".Up(";
    case Direction::Down:
      return ".Down(";
  }
  return ".Up(";
}

}  // namespace

std::string PanTransitionStateExitCondition::description() const {
  std::ostringstream text;
  text << directionPrefix(direction);
  // A whole distance still reads as a decimal number: "100.0".
  if (std::isfinite(distance) && std::fabs(distance) < 1e15 && std::floor(distance) == distance) {
    text << static_cast<long long>(distance) << ".0";
  } else {
    text << distance;
  }
  text << ")";
  return text.str();
}

std::string TransitionState::description() const {
  return "TransitionState identifier: " + identifier + " condition: " + transitionCondition.description();
}

}  // namespace orvala
