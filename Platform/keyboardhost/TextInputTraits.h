#pragma once
// The text-input traits a host field declares to the keyboard. A host may leave any trait
// unanswered; each is then absent and the keyboard keeps its own choice for it.
//
// The enumerations keep the platform's raw values, and a trait may carry a raw value that has no
// name here (a host can declare kinds this keyboard does not know).

#include <optional>

namespace platform {

enum class TextAutocapitalizationType : int {
  none = 0,
  words = 1,
  sentences = 2,
  allCharacters = 3,
};

enum class TextAutocorrectionType : int {
  defaultType = 0,
  no = 1,
  yes = 2,
};

// Raw values 0 to 10; 9 and 10 are further kinds of text keyboards without a name here.
enum class KeyboardType : int {
  defaultType = 0,
  asciiCapable = 1,
  numbersAndPunctuation = 2,
  url = 3,
  numberPad = 4,
  phonePad = 5,
  namePhonePad = 6,
  emailAddress = 7,
  decimalPad = 8,
};

enum class KeyboardAppearance : int {
  defaultAppearance = 0,
  dark = 1,
  light = 2,
};

struct TextInputTraits {
  std::optional<TextAutocapitalizationType> autocapitalizationType;
  std::optional<TextAutocorrectionType> autocorrectionType;
  std::optional<KeyboardType> keyboardType;
  std::optional<KeyboardAppearance> keyboardAppearance;
  std::optional<bool> secureTextEntry;

  friend bool operator==(const TextInputTraits&, const TextInputTraits&) = default;
};

}  // namespace platform
