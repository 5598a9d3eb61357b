#pragma once
// A language's letter keyboard of a mode as the keyboard builds it: the engine layout of the
// language model (the layout the keyboard hands to the engine) and the keys' points in the
// normalised layout (where the keyboard's taps land: in 1-D the keys along the line at their
// staggered heights). Read from the keyboard-definition file with the language's default
// layout, so no user setting changes what is measured.

#include <map>
#include <memory>
#include <string>

#include <unicode/umachine.h>

#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "Platform/foundation/Error.h"
#include "Wordloom/DisambiguatorLayout.h"
#include "bench/wordloom-bench/src/Options.h"
#include "bench/wordloom-bench/src/Typist.h"

namespace wordloom::bench {

struct LetterKeyboard {
  std::shared_ptr<DisambiguatorLayout> engineLayout;
  std::map<UChar32, KeyPoint> keyPoints;  // by the key's lower-case glyph
  std::string layoutName;
};

// The keys' points of a normalised layout by their one-character glyphs (others are left out).
std::map<UChar32, KeyPoint> keyPointsOf(const orvala::NormalizedLayout& layout);

// From the keyboard-definition file at `definitionsPath`; an error names what is missing.
platform::Result<LetterKeyboard> letterKeyboard(const std::string& definitionsPath, const std::string& language,
                                                Mode mode);

}  // namespace wordloom::bench
