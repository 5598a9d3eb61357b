#pragma once
// Runs the input stages in order: word counts, corpora (held-out share set aside), vocabulary,
// n-grams, emoji keywords. The result goes to the writer stage (ReferenceFolderWriter).
#include <string>
#include <vector>

#include "tools/wordloom-build/src/HeldOutRule.h"
#include "tools/wordloom-build/src/LanguageData.h"
#include "tools/wordloom-build/src/LanguageSources.h"
#include "tools/wordloom-build/src/Progress.h"

namespace wordloombuild {

struct BuildSettings {
  VocabularyOptions vocabulary;
  NgramOptions ngrams;
  HeldOutRule heldOut;
  EmojiOptions emoji;
  std::vector<std::string> elisionPrefixes;  // see LanguageRules
};

// The settings with the language's rules (LanguageRules) applied.
BuildSettings withLanguageRules(BuildSettings settings, const std::string& language);

// Throws BuildError for bad input.
LanguageData buildLanguageData(const LanguageSources& sources, const BuildSettings& settings, Progress& progress);

}  // namespace wordloombuild
