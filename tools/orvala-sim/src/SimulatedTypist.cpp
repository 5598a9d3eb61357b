#include "tools/orvala-sim/src/SimulatedTypist.h"

#include <cmath>
#include <limits>

#include "Platform/foundation/Characters.h"
#include "bench/wordloom-bench/src/LetterKeyboard.h"

namespace orvalasim {

SimulatedTypist::SimulatedTypist(std::shared_ptr<wordloom::DisambiguatorLayout> engineLayout,
                                 orvala::NormalizedLayout keys, double noise, std::uint64_t seed)
    // The taps scatter around the keys where the keyboard draws them (in 1-D its staggering of the
    // keys is its own, not the engine layout's order), so a touch lands around the key on screen.
    : typist_(wordloom::bench::KeyGeometry(std::move(engineLayout), wordloom::bench::keyPointsOf(keys)), noise, noise,
              seed),
      keys_(std::move(keys)) {}

Typists::Typists(orvala::LanguageModel& model, double noise, std::uint64_t seed)
    : oneD_(model.disambiguatorLayoutForMode(orvala::KeyboardMode::Mode1d),
            model.normalizedLayoutForMode(orvala::KeyboardMode::Mode1d), noise, seed),
      twoD_(model.disambiguatorLayoutForMode(orvala::KeyboardMode::Mode2d),
            model.normalizedLayoutForMode(orvala::KeyboardMode::Mode2d), noise, seed) {}

std::string SimulatedTypist::keyAt(platform::Point point) const {
  const auto& geometry = typist_.geometry();
  const double width = geometry.keyWidth() > 0 ? geometry.keyWidth() : 1.0;
  const double height = geometry.keyHeight() > 0 ? geometry.keyHeight() : 1.0;
  std::string nearest;
  double best = std::numeric_limits<double>::infinity();
  for (const auto& [glyph, centre] : keys_) {
    const double dx = (point.x - centre.x) / width;
    const double dy = geometry.is2d() ? (point.y - centre.y) / height : 0.0;
    const double distance = dx * dx + dy * dy;
    if (distance < best) {
      best = distance;
      nearest = glyph;
    }
  }
  return nearest;
}

bool SimulatedTypist::typeable(std::string_view grapheme) const {
  const std::u32string codePoints = platform::codePoints(grapheme);
  if (codePoints.empty()) return false;
  const char32_t first = codePoints.front();
  if (first == U'\'' || first == U'\u2019') return true;
  return typist_.geometry().centreOf(static_cast<UChar32>(first)).has_value();
}

WordTaps SimulatedTypist::type(const std::string& word, std::uint64_t lineIndex, std::uint64_t wordIndex) const {
  WordTaps taps;
  const std::vector<std::string_view> graphemes = platform::graphemes(word);
  auto exactly = [](std::string_view grapheme) { return KeyTap{std::nullopt, std::string(grapheme), false}; };
  size_t first = 0;
  size_t last = graphemes.size();
  while (first < last && !typeable(graphemes[first])) taps.before.push_back(exactly(graphemes[first++]));
  while (last > first && !typeable(graphemes[last - 1])) --last;
  for (size_t i = last; i < graphemes.size(); ++i) taps.after.push_back(exactly(graphemes[i]));
  if (first == last) return taps;

  std::string letters;
  for (size_t i = first; i < last; ++i) letters += graphemes[i];
  const wordloom::bench::TypedWord typed = typist_.type(letters, lineIndex, wordIndex);
  if (!typed.typeable()) {
    // A character inside the word has no letter key: the person types the word key by key from
    // the pages that name their characters.
    for (size_t i = first; i < last; ++i) taps.letters.push_back(exactly(graphemes[i]));
    return taps;
  }
  for (const wordloom::bench::TypedTap& tap : typed.taps) {
    if (tap.preciseChar != 0) {
      std::string character;
      platform::appendUTF8(character, static_cast<char32_t>(tap.preciseChar));
      taps.letters.push_back(KeyTap{std::nullopt, character, false});
      continue;
    }
    const platform::Point point{static_cast<platform::Float>(tap.point.x), static_cast<platform::Float>(tap.point.y)};
    taps.letters.push_back(KeyTap{point, keyAt(point), tap.shifted});
  }
  return taps;
}

}  // namespace orvalasim
