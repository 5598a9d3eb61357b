#pragma once
// The person at the keyboard: the benchmark's typist (bench/wordloom-bench/src/Typist.h) draws
// each letter's tap around its key on the engine layout, and this adapter names the key that the
// tap lands on, as the keyboard view would find it under the finger. A character that no letter
// key types (a digit, most punctuation) is typed exactly, as from the numbers and specials pages.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OrvalaKeyboard/Languages/KeyboardMode.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "Platform/ui/layout/Geometry.h"
#include "bench/wordloom-bench/src/Typist.h"

namespace orvalasim {

// One touch of the keyboard.
struct KeyTap {
  // Where the finger landed, in the unit square of the letter layout; none for a key of the
  // numbers or specials pages, which names its character exactly.
  std::optional<platform::Point> point;
  // The key's character: the letter key under the point, or the exact character.
  std::string character;
  // The person wants this letter in upper case.
  bool upperCase = false;
  // The character is chosen from a key's long-press balloon (é from the e key): a letter with no
  // key of its own on the 2-D letters.
  bool fromBalloon = false;
};

// The taps of one word: the characters no letter key types that stand before and after it
// (quotes, commas, full stops), typed exactly, and the letters between them.
struct WordTaps {
  std::vector<KeyTap> before;
  std::vector<KeyTap> letters;
  std::vector<KeyTap> after;
};

class SimulatedTypist {
 public:
  // `noise`: the spread of the taps in key widths (across) and row pitches (down).
  SimulatedTypist(std::shared_ptr<wordloom::DisambiguatorLayout> engineLayout, orvala::NormalizedLayout keys,
                  double noise, std::uint64_t seed);

  // The taps of `word`, the `wordIndex`-th word of the `lineIndex`-th line typed. The same seed,
  // place and word always give the same taps. Letters go through the typist, each around its own
  // key; on the 2-D letters a letter without a key of its own (é) is chosen from its base key's
  // balloon, in 1-D (no balloons) typed on its base key. When a letter has no key at all, the
  // whole word is typed exactly.
  WordTaps type(const std::string& word, std::uint64_t lineIndex, std::uint64_t wordIndex) const;

  // The letter key nearest to `point` (distances in key sizes; along the line only in 1-D).
  std::string keyAt(platform::Point point) const;

 private:
  // Whether a letter key (or the typist's exact apostrophe) types the grapheme.
  bool typeable(std::string_view grapheme) const;
  // The typist's point `drawn` for `letter`, moved by the same scatter around `key`, the key
  // that shows the letter.
  platform::Point aroundOwnKey(const std::string& letter, platform::Point drawn, orvala::NormalizedPoint key) const;

  wordloom::bench::Typist typist_;
  orvala::NormalizedLayout keys_;
};

// The person's typist on each letter layout, with the same noise and seed, so that a switch
// between the layouts goes on with the same person.
class Typists {
 public:
  Typists(orvala::LanguageModel& model, double noise, std::uint64_t seed);
  const SimulatedTypist& forMode(orvala::KeyboardMode mode) const {
    return mode == orvala::KeyboardMode::Mode1d ? oneD_ : twoD_;
  }

 private:
  SimulatedTypist oneD_;
  SimulatedTypist twoD_;
};

}  // namespace orvalasim
