#pragma once
// What differs between languages in how text becomes words.
//
//  - English word lists made by splitting text at apostrophes list the pieces ("s", "t", "ll",
//    "don") as words; the fragment rule (VocabularyOptions::dropFragments) leaves them out. In
//    other languages a word after an apostrophe is a word ("eau" of "l'eau"), so the rule is off.
//  - Languages with elision join an article or pronoun to the next word with an apostrophe
//    ("l'eau", "d'accord", "qu'il", "dell'acqua"). The tokenizer splits such a prefix off, so
//    the word after it is counted as the word it is.
//  - Languages that negate adjectives, adverbs and verbs with a prefix written as one word with
//    them (Czech "ne": "nevyžadují", "nechápavě"; Polish "nie": "niezbędny") make such a form a
//    member of the family of the word after the prefix (StemFamilies.h).
#include <string>
#include <vector>

namespace wordloombuild {

struct LanguageRules {
  bool dropFragments = false;
  // Lower case, each ending in "'"; matched in any case at the start of a word.
  std::vector<std::string> elisionPrefixes;
  // Lower case.
  std::vector<std::string> negationPrefixes = {};
};

// The rules of a language short name ("fr", "pt-br"); a language not in the table has neither rule.
LanguageRules languageRules(const std::string& language);

}  // namespace wordloombuild
