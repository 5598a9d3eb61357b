/*
 * Builds, from the keyboard-definition file, the two views of one letter keyboard that a run
 * needs: the layout given to the engine and the points the simulated typist aims at. Both come
 * from the same language model and mode, so the typist's points and the engine's keys belong
 * together. Failures come back as a message instead of a half-filled keyboard.
 */
#include "bench/wordloom-bench/src/LetterKeyboard.h"

#include <unicode/umachine.h>

#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "Platform/foundation/Characters.h"

namespace wordloom::bench {
namespace {

// The code point of a one-character glyph string, or 0 for anything else.
UChar32 singleCodePoint(const std::string& glyph) {
  // A result of 0 marks a glyph to leave out. "é" as one code point ends at byte 2, the string's
  // size, and is kept; "sch" ends at 1 of 3 and gives 0, as malformed UTF-8 does.
  if (glyph.empty()) return 0;
  const platform::CodePointAt c = platform::codePointAt(glyph, 0);
  return (!c.wellFormed || c.end != glyph.size()) ? 0 : static_cast<UChar32>(c.value);
}

}  // namespace

std::map<UChar32, KeyPoint> keyPointsOf(const orvala::NormalizedLayout& layout) {
  std::map<UChar32, KeyPoint> points;
  for (const auto& [glyph, point] : layout) {
    if (const UChar32 c = singleCodePoint(glyph); c != 0) points[c] = {point.x, point.y};
  }
  return points;
}

platform::Result<LetterKeyboard> letterKeyboard(const std::string& definitionsPath, const std::string& language,
                                                Mode mode) {
  auto loader = orvala::KeyboardDataLoader::fromFile(definitionsPath, [](const std::string&) { return std::string(); });
  if (!loader) {
    return platform::Result<LetterKeyboard>::failure("cannot read the keyboard definitions: " + loader.message());
  }
  const std::string layoutName = loader.value()->defaultLayoutForLanguage(language).identifier;
  // An empty layout name skips the loading and ends in the same error as a model that cannot be
  // loaded.
  std::shared_ptr<orvala::LanguageModel> model =
      layoutName.empty() ? nullptr : loader.value()->loadLanguageModel(language, layoutName);
  if (!model) {
    return platform::Result<LetterKeyboard>::failure("the keyboard definitions " + definitionsPath +
                                                     " have no language model for '" + language + "'");
  }
  const orvala::KeyboardMode keyboardMode =
      mode == Mode::TwoD ? orvala::KeyboardMode::Mode2d : orvala::KeyboardMode::Mode1d;
  LetterKeyboard keyboard;
  keyboard.layoutName = layoutName;
  keyboard.engineLayout = model->disambiguatorLayoutForMode(keyboardMode);
  keyboard.keyPoints = keyPointsOf(model->normalizedLayoutForMode(keyboardMode));
  if (!keyboard.engineLayout || keyboard.keyPoints.empty()) {
    return platform::Result<LetterKeyboard>::failure("the " + language + " " + modeName(mode) + " letter layout of " +
                                                     definitionsPath + " has no keys");
  }
  return keyboard;
}

}  // namespace wordloom::bench
