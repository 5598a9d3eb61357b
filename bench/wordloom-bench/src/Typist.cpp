/*
 * Turns a word into noisy taps on a keyboard layout, and those taps into engine input. The
 * geometry works out key sizes once, when it is built; typing a word then seeds a fresh noise
 * source, moves each key centre by draws scaled to those sizes, and leaves the conversion to
 * engine taps to a separate step. No random state outlives a word, so words can be typed in any
 * order with the same result.
 */
#include "bench/wordloom-bench/src/Typist.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "Platform/foundation/Characters.h"
#include "Platform/ui/layout/Geometry.h"
#include "Wordloom/disambigtools/src/layout.h"

namespace wordloom::bench {
namespace {

constexpr double kStaggerHeights[3] = {1.0 / 6.0, 0.5, 5.0 / 6.0};

// Advances the caller's state as well as returning a mixed value, so repeated calls on one
// variable give a sequence.
uint64_t splitmix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must lie between 1 and 63: with 0, the right shift by 64 would be undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

double clampUnit(double v) { return std::clamp(v, 0.0, 1.0); }

// Smallest positive gap between sorted distinct values; `fallback` when there is none.
double smallestGap(std::vector<double> values, double fallback) {
  std::sort(values.begin(), values.end());
  double gap = std::numeric_limits<double>::infinity();
  for (size_t i = 1; i < values.size(); ++i) {
    const double d = values[i] - values[i - 1];
    // Positions that coincide, or differ only by rounding, are skipped: 0.1, 0.1, 0.3 gives 0.2,
    // not 0.
    if (d > 1e-6) gap = std::min(gap, d);
  }
  return std::isfinite(gap) ? gap : fallback;
}

}  // namespace

KeyGeometry::KeyGeometry(std::shared_ptr<DisambiguatorLayout> layout, std::map<UChar32, KeyPoint> keyPoints)
    : layout_(std::move(layout)), keyPoints_(std::move(keyPoints)) {
  const FeKeyboardLayout* c = layout_->cLayout();
  // Must be set before the loop below, because pointOfGlyph reads it to choose between a glyph's
  // own y and a staggering height.
  is2d_ = c->is2d;
  const double single = c->nGlyphs > 0 ? 1.0 / c->nGlyphs : 1.0;
  // Key width: the smallest gap between neighbouring keys (of one row in 2-D, along the line in
  // 1-D); row pitch: the smallest gap between the rows (the staggering heights in 1-D).
  std::vector<double> rows;
  std::vector<std::vector<double>> xsByRow;
  std::vector<double> allXs;
  for (int k = 0; k < c->nGlyphs; ++k) {
    const KeyPoint p = pointOfGlyph(k);
    allXs.push_back(p.x);
    auto it = std::find_if(rows.begin(), rows.end(), [&](double r) { return std::abs(r - p.y) < 1e-6; });
    if (it == rows.end()) {
      rows.push_back(p.y);
      xsByRow.emplace_back();
      it = rows.end() - 1;
    }
    xsByRow[it - rows.begin()].push_back(p.x);
  }
  // Gaps are taken within each row, since rows may be offset against each other: x of 0.1, 0.2 in
  // one row and 0.15, 0.25 in the next means a width of 0.1, not 0.05.
  if (is2d_) {
    keyWidth_ = std::numeric_limits<double>::infinity();
    for (const auto& xs : xsByRow) keyWidth_ = std::min(keyWidth_, smallestGap(xs, 1.0));
    // A row with a single key contributes 1.0, so infinity remains only when the layout has no
    // glyphs.
    if (!std::isfinite(keyWidth_)) keyWidth_ = single;
  } else {
    keyWidth_ = smallestGap(allXs, single);
  }
  keyHeight_ = smallestGap(rows, 1.0 / 3.0);
}

KeyPoint KeyGeometry::pointOfGlyph(int k) const {
  const FePositionedGlyph& glyph = layout_->cLayout()->glyphs[k];
  if (auto it = keyPoints_.find(glyph.glyph); it != keyPoints_.end()) return it->second;
  if (is2d_) return KeyPoint{glyph.pos.x, glyph.pos.y};
  // The keyboard draws the k-th key of the line at the k-th staggering height.
  return KeyPoint{glyph.pos.x, kStaggerHeights[k % 3]};
}

std::optional<KeyPoint> KeyGeometry::centreOf(UChar32 c) const {
  const FeKeyboardLayout* layout = layout_->cLayout();
  FePosition pos;
  if (!feKeyboardLayoutGetPosition(layout, c, &pos)) return std::nullopt;
  for (int k = 0; k < layout->nGlyphs; ++k) {
    const FePosition& g = layout->glyphs[k].pos;
    // The engine's position serves only to identify the glyph, by exact comparison. The point
    // returned comes from pointOfGlyph and may be the keyboard's own, which can differ from the
    // engine's.
    if (g.x == pos.x && (!is2d_ || g.y == pos.y)) return pointOfGlyph(k);
  }
  return std::nullopt;
}

bool KeyGeometry::hasOwnKey(UChar32 c) const {
  const FeKeyboardLayout* layout = layout_->cLayout();
  const UChar32 lower = u_tolower(c);
  for (int k = 0; k < layout->nGlyphs; ++k) {
    if (layout->glyphs[k].glyph == c || layout->glyphs[k].glyph == lower) return true;
  }
  return false;
}

Typist::Typist(KeyGeometry geometry, double noiseX, double noiseY, uint64_t seed)
    : geometry_(std::move(geometry)), noiseX_(noiseX), noiseY_(noiseY), seed_(seed) {}

TypedWord Typist::type(const std::string& word, uint64_t phraseIndex, uint64_t wordIndex) const {
  TypedWord out;
  NormalSource noise(wordSeed(seed_, phraseIndex, wordIndex));
  for (const platform::CodePointAt& at : platform::CodePointWalk(word)) {
    const auto c = static_cast<UChar32>(at.value);
    // Draw for every character, typed exactly or not, so a word's later taps do not depend on
    // how its earlier characters were typed.
    const double dx = noise.normal();
    const double dy = noise.normal();
    TypedTap tap;
    tap.shifted = u_isupper(c) || u_istitle(c);
    // The straight and the curly apostrophe both go out as 0x27. The test comes after the two
    // draws, so an apostrophe uses up noise just as a letter does.
    if (c == 0x27 || c == 0x2019) {
      tap.preciseChar = 0x27;
      out.taps.push_back(tap);
      continue;
    }
    const std::optional<KeyPoint> centre = geometry_.centreOf(c);
    // One such character drops the whole word: taps already made are cleared, so no partial word
    // is returned.
    if (!centre) {
      out.untypeable = c;
      out.taps.clear();
      return out;
    }
    if (geometry_.is2d() && c >= 0x80 && u_isalpha(c) && !geometry_.hasOwnKey(c)) {
      // Chosen from its base letter's balloon, in lower case: the shift flag gives the case.
      tap.preciseChar = u_tolower(c);
      out.taps.push_back(tap);
      continue;
    }
    // With a key width of 0.1, noiseX_ of 0.3 and a draw of -1.5, a centre at 0.5 moves by -0.045
    // to 0.455.
    tap.point.x = clampUnit(centre->x + dx * noiseX_ * geometry_.keyWidth());
    tap.point.y = clampUnit(centre->y + dy * noiseY_ * geometry_.keyHeight());
    out.taps.push_back(tap);
  }
  return out;
}

std::vector<std::shared_ptr<Tap>> engineTaps(const TypedWord& word) {
  std::vector<std::shared_ptr<Tap>> taps;
  taps.reserve(word.taps.size());
  for (const TypedTap& typed : word.taps) {
    // A point at y = 0.5 gets the space weight 0.0049 + 0.0002 = 0.0051; a precise tap's 0.0001 is
    // below even the 0.0002 of the top edge.
    std::shared_ptr<Tap> tap = typed.preciseChar != 0
                                   ? Tap::tapWithPreciseCharacter(static_cast<unsigned int>(typed.preciseChar), 0.0001)
                                   : Tap::tapWithPoint(platform::Point{static_cast<platform::Float>(typed.point.x),
                                                                       static_cast<platform::Float>(typed.point.y)},
                                                       0.0098 * typed.point.y + 0.0002);
    tap->setShifted(typed.shifted);
    taps.push_back(std::move(tap));
  }
  return taps;
}

NormalSource::NormalSource(uint64_t seed) {
  uint64_t state = seed;
  // The generator would stay at zero for good if all four words were 0. They come from four
  // different states through a one-to-one mix, so at most one of them can be.
  for (uint64_t& word : s_) word = splitmix64(state);
}

uint64_t NormalSource::next() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  // Saved before s_[1] changes. The updates below depend on their order too, as later ones read
  // words that earlier ones have altered.
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

// The result is never 0, which keeps the logarithm in normal() finite.
double NormalSource::uniform() {
  // 53 random bits, shifted off zero.
  return (static_cast<double>(next() >> 11) + 0.5) * 0x1.0p-53;
}

// Each pair of uniforms yields two normals, and the sine half waits in spare_ for the next call.
// Typist::type draws twice per character, so dx and dy are the two halves of one pair.
double NormalSource::normal() {
  if (spare_) {
    const double v = *spare_;
    spare_.reset();
    return v;
  }
  const double r = std::sqrt(-2.0 * std::log(uniform()));
  const double theta = 2.0 * M_PI * uniform();
  spare_ = r * std::sin(theta);
  return r * std::cos(theta);
}

// Mixing between the two indexes makes their order count: phrase 1, word 2 and phrase 2, word 1
// take different paths, where a plain sum would give 3 for both.
uint64_t wordSeed(uint64_t seed, uint64_t phraseIndex, uint64_t wordIndex) {
  uint64_t state = seed;
  uint64_t mixed = splitmix64(state);
  state = mixed ^ phraseIndex;
  mixed = splitmix64(state);
  state = mixed ^ wordIndex;
  return splitmix64(state);
}

}  // namespace wordloom::bench
