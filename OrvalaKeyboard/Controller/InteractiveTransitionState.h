#pragma once
// The description of a pan transition: the direction the finger must move and the travel that
// counts as 100 % (PanTransitionStateExitCondition), the percentage a release must pass, and a
// name for logs. Plain values.

#include <string>

#include "Platform/ui/layout/Geometry.h"

namespace orvala {

struct PanTransitionStateExitCondition {
  enum class Direction { Left, Right, Up, Down };

  static PanTransitionStateExitCondition Left(platform::Float distance) { return {Direction::Left, distance}; }
  static PanTransitionStateExitCondition Right(platform::Float distance) { return {Direction::Right, distance}; }
  static PanTransitionStateExitCondition Up(platform::Float distance) { return {Direction::Up, distance}; }
  static PanTransitionStateExitCondition Down(platform::Float distance) { return {Direction::Down, distance}; }

  Direction direction = Direction::Up;
  // Points of travel that count as the whole transition.
  platform::Float distance = 0;

  // ".Up(100.0)" and so on.
  std::string description() const;
  friend bool operator==(const PanTransitionStateExitCondition&, const PanTransitionStateExitCondition&) = default;
};

struct TransitionState {
  TransitionState(PanTransitionStateExitCondition transitionCondition, platform::Float exitThreshold,
                  std::string identifier)
      : transitionCondition(transitionCondition), exitThreshold(exitThreshold), identifier(std::move(identifier)) {}

  PanTransitionStateExitCondition transitionCondition;
  // A percentage; a release completes the transition only when its final percentage is greater.
  platform::Float exitThreshold;
  std::string identifier;

  // "TransitionState identifier: <identifier> condition: <condition>" (the threshold not shown).
  std::string description() const;
};

}  // namespace orvala
