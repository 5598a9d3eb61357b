#pragma once
// The simulated typist: for each letter of a word, a tap drawn around the centre of its key with
// Gaussian noise, x and y drawn apart, each with a standard deviation given in key sizes along
// that axis (key width for x, row pitch for y). Apostrophes are typed exactly, as from the
// keyboard's specials page; so is, on a 2-D layout, a letter without a key of its own (é), as the
// long-press balloon of its base letter's key gives it. Upper-case letters carry the shift flag,
// as the shift key or the automatic capitalisation sets it.
//
// Determinism: the taps of a word depend only on the seed, the word's phrase and word index and
// the word itself, never on what was typed before; the same draws are scaled by the noise, so
// runs at different noise levels type with the same underlying errors.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unicode/umachine.h>

#include "Wordloom/DisambiguatorLayout.h"
#include "Wordloom/Tap.h"

namespace wordloom::bench {

struct KeyPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const KeyPoint&, const KeyPoint&) = default;
};

// Where each key lies: the keyboard's points of the keys (by lower-case glyph) where given, else
// the engine layout's own positions, on a 1-D layout spaced along the line and staggered over
// three heights (y = 1/6, 1/2, 5/6 in turn) as the keyboard draws them; the engine reads only x
// there. Which key types a character is the engine layout's answer.
class KeyGeometry {
 public:
  explicit KeyGeometry(std::shared_ptr<DisambiguatorLayout> layout, std::map<UChar32, KeyPoint> keyPoints = {});

  bool is2d() const { return is2d_; }
  // Horizontal distance between neighbouring keys of a row, and between rows.
  double keyWidth() const { return keyWidth_; }
  double keyHeight() const { return keyHeight_; }
  // The centre of the key that types `c` (after lower-casing and decomposition, as the engine
  // finds it: "É" at "e"), or none when no key types it.
  std::optional<KeyPoint> centreOf(UChar32 c) const;
  // Whether a key of the layout shows `c` itself (in either case), not its base letter.
  bool hasOwnKey(UChar32 c) const;
  const DisambiguatorLayout& layout() const { return *layout_; }

 private:
  // The point of the k-th glyph of the engine layout.
  KeyPoint pointOfGlyph(int k) const;

  std::shared_ptr<DisambiguatorLayout> layout_;
  std::map<UChar32, KeyPoint> keyPoints_;
  bool is2d_ = false;
  double keyWidth_ = 0;
  double keyHeight_ = 0;
};

// One tap as the typist makes it.
struct TypedTap {
  UChar32 preciseChar = 0;  // non-zero: the character is named exactly (no point)
  KeyPoint point;           // in the unit square; clamped to it
  bool shifted = false;
  friend bool operator==(const TypedTap&, const TypedTap&) = default;
};

struct TypedWord {
  std::vector<TypedTap> taps;
  // The first character no key types (the word is then not typed); 0 when all are typeable.
  UChar32 untypeable = 0;
  bool typeable() const { return untypeable == 0; }
};

class Typist {
 public:
  // noiseX and noiseY: standard deviations in key widths and row pitches (>= 0).
  Typist(KeyGeometry geometry, double noiseX, double noiseY, uint64_t seed);

  TypedWord type(const std::string& word, uint64_t phraseIndex, uint64_t wordIndex) const;

  const KeyGeometry& geometry() const { return geometry_; }

 private:
  KeyGeometry geometry_;
  double noiseX_;
  double noiseY_;
  uint64_t seed_;
};

// The engine taps of a typed word, made as the keyboard makes them: a point tap with the space
// weight 0.0098 y + 0.0002 (taps lower on the keyboard more likely meant a space), or a precise
// tap with the space weight 0.0001.
std::vector<std::shared_ptr<Tap>> engineTaps(const TypedWord& word);

// The pseudo-random source of the typist: splitmix64-seeded xoshiro256**, with a portable
// standard normal draw (Box-Muller), so the same seed gives the same taps with every compiler.
class NormalSource {
 public:
  explicit NormalSource(uint64_t seed);
  uint64_t next();
  // Uniform in (0, 1).
  double uniform();
  double normal();

 private:
  uint64_t s_[4];
  std::optional<double> spare_;
};

// A seed for one word, mixed from the run's seed and the word's place.
uint64_t wordSeed(uint64_t seed, uint64_t phraseIndex, uint64_t wordIndex);

}  // namespace wordloom::bench
