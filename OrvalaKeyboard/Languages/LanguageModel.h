#pragma once
// The keyboard's view of one language with its chosen layout: its keyboards per mode and
// character set, the normalised letter layouts (glyph -> point in the unit square, x to the
// right, y downwards), the engine layout built from them, and the engine's two folders.
//
// Made by KeyboardDataLoader::loadLanguageModel. Keyboards and normalised layouts are built once
// each and cached; engine layouts are new on every call. Used on the main thread.
//
// Folders: the read-only reference folder is the bundle's "en" for English, else
// "LanguagePacks/<code>" in the shared container; the learned-data folder is
// "OrvalaMutable/<code>" in this process's caches folder. A code that is not a plain language
// tag (see isPlainLanguageTag) names no folder at all: both are absent, never a path outside.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "OrvalaKeyboard/Languages/KeyboardDefinitions.h"
#include "OrvalaKeyboard/Languages/KeyboardLayoutModel.h"
#include "OrvalaKeyboard/Languages/KeyboardMode.h"

namespace wordloom {
class DisambiguatorLayout;
}

namespace orvala {

struct NormalizedPoint {
  double x = 0;
  double y = 0;
  bool operator==(const NormalizedPoint&) const = default;
};

using NormalizedLayout = std::map<std::string, NormalizedPoint>;

class LanguageModel {
 public:
  LanguageModel(std::string languageIdentifier, std::string layoutIdentifier,
                std::map<std::string, KeyboardDef> keyboards);

  const std::string identifier;
  const std::string layoutIdentifier;

  // The keyboard to show: numbers and specials are always 2-D; letters follow the mode. A
  // layout name the definitions lack gives a keyboard without keys.
  std::shared_ptr<KeyboardLayoutModel> keyboard(KeyboardMode preferredMode, KeyboardDisplayCharacterSet characterSet);

  const std::optional<std::string>& referenceDirectoryPath() const { return referenceDirectoryPath_; }
  const std::optional<std::string>& mutableDirectoryPath() const { return mutableDirectoryPath_; }

  // Each normal key of the mode's letter keyboard by its lowercase text; a later key with the
  // same text replaces an earlier one.
  //   2-D: x = (i + 0.5) / L + (1 - n / L) / 2, y = (r + 0.5) / R (rows centred; L the longest
  //        row, n this row's normal keys, R the rows).
  //   1-D: x = (k + 0.5) / n over all n items of the row, y = 1/6, 1/2 or 5/6 by staggering band.
  const NormalizedLayout& normalizedLayoutForMode(KeyboardMode mode);

  // A new engine layout of the mode's letter keyboard, named by the keyboard's identifier. Each
  // normal key goes in at its own position, by the first code point of its lowercase text: in
  // 2-D at its normalised point, in 1-D at its normalised x.
  std::shared_ptr<wordloom::DisambiguatorLayout> disambiguatorLayoutForMode(KeyboardMode mode);
  // The same layout, handed to `completion` at once on the calling thread.
  void generateDisambiguatorLayoutForMode(
      KeyboardMode mode, const std::function<void(std::shared_ptr<wordloom::DisambiguatorLayout>)>& completion);

  // The glyph's normalised point, by exact text (no case folding), or nothing.
  std::optional<std::pair<double, double>> pointFromGlyph(const std::string& glyph, KeyboardMode mode);

  // Keyboards built so far, by layout name.
  const std::map<std::string, std::shared_ptr<KeyboardLayoutModel>>& keyboards() const { return keyboards_; }
  void _resetKeyboardsForTest() { keyboards_.clear(); }

 private:
  static std::optional<std::string> referenceDirectoryForLanguage(const std::string& language);
  static std::optional<std::string> mutableDirectoryForLanguage(const std::string& language);
  NormalizedLayout _normalizedLayoutForMode(KeyboardMode mode);

  std::map<std::string, std::shared_ptr<KeyboardLayoutModel>> keyboards_;
  std::optional<std::string> referenceDirectoryPath_;
  std::optional<std::string> mutableDirectoryPath_;
  std::map<KeyboardMode, NormalizedLayout> _normalizedLayouts;
  const std::map<std::string, KeyboardDef> keyboardDefs;
};

}  // namespace orvala
