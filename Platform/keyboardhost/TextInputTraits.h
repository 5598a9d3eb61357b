#pragma once
// The text-input traits a host field declares to the keyboard. A host may leave any trait
// unanswered; each is then absent and the keyboard keeps its own choice for it.
//
// The enumerations keep the platform's raw values, and a trait may carry a raw value that has no
// name here (a host can declare kinds this keyboard does not know).

#include <optional>

namespace platform {

enum class TextAutocapitalizationType : int {
  None = 0,
  Words = 1,
  Sentences = 2,
  AllCharacters = 3,
};

enum class TextAutocorrectionType : int {
  Default = 0,
  No = 1,
  Yes = 2,
};

// Raw values 0 to 10; 9 and 10 are further kinds of text keyboards without a name here.
enum class KeyboardType : int {
  Default = 0,
  AsciiCapable = 1,
  NumbersAndPunctuation = 2,
  URL = 3,
  NumberPad = 4,
  PhonePad = 5,
  NamePhonePad = 6,
  EmailAddress = 7,
  DecimalPad = 8,
};

enum class KeyboardAppearance : int {
  Default = 0,
  Dark = 1,
  Light = 2,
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
