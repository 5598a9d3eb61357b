#include "tools/orvala-sim/src/SimulatedTypist.h"

#include <cmath>
#include <limits>

#include "Platform/foundation/Characters.h"

namespace orvalasim {

SimulatedTypist::SimulatedTypist(std::shared_ptr<wordloom::DisambiguatorLayout> engineLayout,
                                 orvala::NormalizedLayout keys, double noise, std::uint64_t seed)
    : typist_(wordloom::bench::KeyGeometry(std::move(engineLayout)), noise, noise, seed), keys_(std::move(keys)) {}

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

std::vector<KeyTap> SimulatedTypist::type(const std::string& word, std::uint64_t lineIndex,
                                          std::uint64_t wordIndex) const {
  std::vector<KeyTap> taps;
  const wordloom::bench::TypedWord typed = typist_.type(word, lineIndex, wordIndex);
  if (!typed.typeable()) {
    // No letter key types some character of it: the person types the whole word key by key from
    // the pages that name their characters.
    for (std::string_view grapheme : platform::graphemes(word)) {
      taps.push_back(KeyTap{std::nullopt, std::string(grapheme), false});
    }
    return taps;
  }
  for (size_t i = 0; i < typed.taps.size(); ++i) {
    const wordloom::bench::TypedTap& tap = typed.taps[i];
    if (tap.preciseChar != 0) {
      std::string character;
      platform::appendUTF8(character, static_cast<char32_t>(tap.preciseChar));
      taps.push_back(KeyTap{std::nullopt, character, false});
      continue;
    }
    const platform::Point point{static_cast<platform::Float>(tap.point.x), static_cast<platform::Float>(tap.point.y)};
    taps.push_back(KeyTap{point, keyAt(point), tap.shifted});
  }
  return taps;
}

}  // namespace orvalasim
