#pragma once
// The five states of the shift key, with the names they are reported and stored by.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvala {

enum class ShiftState {
  normal,     // "Normal": lower case
  shift,      // "Shift": the next letter upper case
  capsLock,   // "CapsLock": every letter upper case
  lower,      // "Lower": lower case, and no automatic capital until the next letter
  autoShift,  // "AutoShift": upper case by automatic capitalisation
};

// "Normal", "Shift", "CapsLock", "Lower", "AutoShift".
std::string rawValue(ShiftState state);
// The state of exactly that name (case-sensitive), or none.
std::optional<ShiftState> shiftStateFromRawValue(std::string_view rawValue);
// Whether letters typed in this state are upper case: shift, caps lock and automatic shift.
bool isUpper(ShiftState state);
// 0 to 4 in the order above.
std::size_t hashValue(ShiftState state);

// Tells whoever needs to know the shift state.
class ShiftStateProvider {
 public:
  virtual ~ShiftStateProvider() = default;
  virtual std::optional<ShiftState> currentShiftState() const = 0;
};

}  // namespace orvala
