#include "tools/orvala-sim/src/SimulatedTypist.h"

#include <unicode/uchar.h>

#include <algorithm>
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
  auto exactly = [](std::string_view grapheme) {
    const std::string character(grapheme);
    return KeyTap{std::nullopt, character, platform::lowercased(character) != character};
  };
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
  // The typist draws one tap per code point; a letter is matched with its tap when each
  // grapheme is one code point (precomposed), which the letters of every layout are.
  const bool oneTapPerLetter = typed.taps.size() == last - first;
  for (size_t k = 0; k < typed.taps.size(); ++k) {
    const wordloom::bench::TypedTap& tap = typed.taps[k];
    if (tap.preciseChar != 0) {
      // An apostrophe from the numbers page, or a letter from its base key's balloon.
      std::string character;
      platform::appendUTF8(character, static_cast<char32_t>(tap.preciseChar));
      const bool letter = u_isalpha(tap.preciseChar);
      taps.letters.push_back(KeyTap{std::nullopt, character, tap.shifted, letter});
      continue;
    }
    platform::Point point{static_cast<platform::Float>(tap.point.x), static_cast<platform::Float>(tap.point.y)};
    if (oneTapPerLetter) {
      const std::string letter(graphemes[first + k]);
      const auto own = keys_.find(platform::lowercased(letter));
      if (own != keys_.end()) {
        point = aroundOwnKey(letter, point, own->second);
      } else if (typist_.geometry().is2d()) {
        taps.letters.push_back(KeyTap{std::nullopt, letter, tap.shifted, true});
        continue;
      }
    }
    taps.letters.push_back(KeyTap{point, keyAt(point), tap.shifted});
  }
  return taps;
}

platform::Point SimulatedTypist::aroundOwnKey(const std::string& letter, platform::Point drawn,
                                              orvala::NormalizedPoint key) const {
  // The engine's layout may place a letter on its base letter's key (å on a); the person aims at
  // the key that shows it, with the same scatter.
  const std::u32string codePoints = platform::codePoints(letter);
  const auto aimed = typist_.geometry().centreOf(static_cast<UChar32>(codePoints.front()));
  if (!aimed) return drawn;
  const auto clamp = [](double v) { return static_cast<platform::Float>(std::clamp(v, 0.0, 1.0)); };
  return {clamp(key.x + (drawn.x - aimed->x)), clamp(key.y + (drawn.y - aimed->y))};
}

}  // namespace orvalasim
