/*
 * Maps the five shift states to their names and back through a single table, so the two directions
 * cannot disagree.
 */
#include "OrvalaKeyboard/TextEngine/ShiftState.h"

#include <array>
#include <utility>

namespace orvala {
namespace {

constexpr std::array<std::pair<ShiftState, std::string_view>, 5> kNames{{
    {ShiftState::normal, "Normal"},
    {ShiftState::shift, "Shift"},
    {ShiftState::capsLock, "CapsLock"},
    {ShiftState::lower, "Lower"},
    {ShiftState::autoShift, "AutoShift"},
}};

}  // namespace

std::string rawValue(ShiftState state) {
  for (const auto& [s, name] : kNames) {
    if (s == state) return std::string(name);
  }
  // Reached only by a value outside the five enumerators, since kNames has an entry for each of
  // them.
  return {};
}

std::optional<ShiftState> shiftStateFromRawValue(std::string_view raw) {
  for (const auto& [s, name] : kNames) {
    if (name == raw) return s;
  }
  return std::nullopt;
}

bool isUpper(ShiftState state) {
  return state == ShiftState::shift || state == ShiftState::capsLock || state == ShiftState::autoShift;
}

// The enumerator's own position, so reordering ShiftState changes it.
std::size_t hashValue(ShiftState state) { return static_cast<std::size_t>(state); }

}  // namespace orvala
