#include "OrvalaKeyboard/Languages/LanguageModel.h"

#include <unicode/uchar.h>

#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/Log.h"
#include "Wordloom/DisambiguatorLayout.h"

namespace orvala {
namespace {

struct KeyboardChoice {
  const char* layoutName;
  KeyboardMode mode;
};

KeyboardChoice keyboardFor(KeyboardMode preferredMode, KeyboardDisplayCharacterSet set) {
  switch (set) {
    case KeyboardDisplayCharacterSet::Numbers:
      return {NUMBERS_LAYOUT_NAME, KeyboardMode::Mode2d};
    case KeyboardDisplayCharacterSet::Specials:
      return {SPECIALS_LAYOUT_NAME, KeyboardMode::Mode2d};
    case KeyboardDisplayCharacterSet::Letters:
      break;
  }
  return preferredMode == KeyboardMode::Mode1d ? KeyboardChoice{LETTERS_1D_LAYOUT_NAME, KeyboardMode::Mode1d}
                                               : KeyboardChoice{LETTERS_2D_LAYOUT_NAME, KeyboardMode::Mode2d};
}

// The code point that stands for a key text in the engine: its first, U+FFFD for an empty text.
char32_t engineGlyph(const std::string& text) {
  const std::u32string points = platform::codePoints(text);
  return points.empty() ? U'\uFFFD' : points.front();
}

// The engine holds lower-case glyphs only; a key whose text has no lower-case form (a title-case
// letter, say) cannot be typed by position and is left out rather than stopping the keyboard.
bool engineAccepts(char32_t glyph, const std::string& keyboard) {
  if (!u_isupper(static_cast<UChar32>(glyph))) return true;
  platform::printLine("keyboard \"" + keyboard + "\": key without a lower-case form left out of the engine layout");
  return false;
}

}  // namespace

LanguageModel::LanguageModel(std::string languageIdentifier, std::string layoutIdentifier,
                             std::map<std::string, KeyboardDef> keyboards)
    : identifier(std::move(languageIdentifier)),
      layoutIdentifier(std::move(layoutIdentifier)),
      referenceDirectoryPath_(referenceDirectoryForLanguage(identifier)),
      mutableDirectoryPath_(mutableDirectoryForLanguage(identifier)),
      keyboardDefs(std::move(keyboards)) {}

std::optional<std::string> LanguageModel::referenceDirectoryForLanguage(const std::string& language) {
  if (language == "en") return (platform::Bundle::main()->bundlePath() / "en").string();
  auto folder = languagePackDirectory(language);
  if (!folder) return std::nullopt;
  return folder->string();
}

std::optional<std::string> LanguageModel::mutableDirectoryForLanguage(const std::string& language) {
  if (!isPlainLanguageTag(language)) return std::nullopt;
  return (platform::cachesDirectory() / "OrvalaMutable" / language).string();
}

std::shared_ptr<KeyboardLayoutModel> LanguageModel::keyboard(KeyboardMode preferredMode,
                                                             KeyboardDisplayCharacterSet characterSet) {
  const KeyboardChoice choice = keyboardFor(preferredMode, characterSet);
  if (auto cached = keyboards_.find(choice.layoutName); cached != keyboards_.end()) return cached->second;
  KeyboardDef def{"", {}, choice.mode};
  if (auto found = keyboardDefs.find(choice.layoutName); found != keyboardDefs.end()) {
    def = found->second;
  } else {
    platform::printLine("language \"" + identifier + "\" has no \"" + choice.layoutName + "\" keyboard");
  }
  auto model = std::make_shared<KeyboardLayoutModel>(identifier, characterSet, choice.mode, std::move(def));
  keyboards_[choice.layoutName] = model;
  return model;
}

NormalizedLayout LanguageModel::_normalizedLayoutForMode(KeyboardMode mode) {
  const auto kb = keyboard(mode, KeyboardDisplayCharacterSet::Letters);
  NormalizedLayout layout;
  if (mode == KeyboardMode::Mode2d) {
    const double L = kb->longestRowLength();
    const double R = kb->rowCount();
    const auto& rows = kb->keyboardDef().items;
    for (size_t r = 0; r < rows.size(); ++r) {
      const double n = kb->keysInRow(static_cast<int>(r));
      int i = 0;
      for (const KeyboardItem& item : rows[r]) {
        if (!item.isNormal()) continue;
        layout[item.lowercase] = {(i + 0.5) / L + (1 - n / L) / 2, (r + 0.5) / R};
        ++i;
      }
    }
    return layout;
  }
  const auto& rows = kb->keyboardDef().items;
  if (rows.empty()) return layout;
  const auto& row = rows.front();
  const std::vector<int> bands = resolvedStaggeringRows(row);
  const double n = static_cast<double>(row.size());
  for (size_t k = 0; k < row.size(); ++k) {
    // Every item takes its room on the line; only glyph keys get a point.
    if (!row[k].isNormal()) continue;
    layout[row[k].lowercase] = {(k + 0.5) / n, bands[k] * 0.3333333333333333 + 0.16666666666666666};
  }
  return layout;
}

const NormalizedLayout& LanguageModel::normalizedLayoutForMode(KeyboardMode mode) {
  auto cached = _normalizedLayouts.find(mode);
  if (cached == _normalizedLayouts.end())
    cached = _normalizedLayouts.emplace(mode, _normalizedLayoutForMode(mode)).first;
  return cached->second;
}

std::shared_ptr<wordloom::DisambiguatorLayout> LanguageModel::disambiguatorLayoutForMode(KeyboardMode mode) {
  const auto kb = keyboard(mode, KeyboardDisplayCharacterSet::Letters);
  const std::string& name = kb->keyboardDef().identifier;
  const bool is2D = mode == KeyboardMode::Mode2d;
  auto layout = wordloom::DisambiguatorLayout::initWithLanguage(kb->language(), name, is2D);
  if (is2D) {
    for (const auto& [glyph, point] : normalizedLayoutForMode(mode)) {
      const char32_t cp = engineGlyph(glyph);
      if (engineAccepts(cp, name))
        layout->position2DGlyph(cp, static_cast<float>(point.x), static_cast<float>(point.y));
    }
    return layout;
  }
  // Each key at its own place on the line, as the view draws it: the line's keys are items, not
  // UTF-16 units of the joined glyph texts, which differ for any key that is not one BMP letter.
  // Items are placed in row order so that a later key with the same glyph wins, as in the
  // normalised layout.
  const auto& rows = kb->keyboardDef().items;
  if (rows.empty()) return layout;
  const auto& row = rows.front();
  const double n = static_cast<double>(row.size());
  for (size_t k = 0; k < row.size(); ++k) {
    if (!row[k].isNormal()) continue;
    const char32_t cp = engineGlyph(row[k].lowercase);
    if (engineAccepts(cp, name)) layout->positionGlyph(cp, static_cast<float>((k + 0.5) / n));
  }
  return layout;
}

void LanguageModel::generateDisambiguatorLayoutForMode(
    KeyboardMode mode, const std::function<void(std::shared_ptr<wordloom::DisambiguatorLayout>)>& completion) {
  completion(disambiguatorLayoutForMode(mode));
}

std::optional<std::pair<double, double>> LanguageModel::pointFromGlyph(const std::string& glyph, KeyboardMode mode) {
  const NormalizedLayout& layout = normalizedLayoutForMode(mode);
  auto found = layout.find(glyph);
  if (found == layout.end()) return std::nullopt;
  return std::make_pair(found->second.x, found->second.y);
}

}  // namespace orvala
