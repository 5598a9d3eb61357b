#pragma once
// Chooses a language's vocabulary: the words a keyboard user types, with their reference
// counts and spelling.
//
//  - Words come from the word-count list, with its counts. Spellings that differ only in case
//    are one word.
//  - Words with an apostrophe (contractions such as "don't", "I'm", "it's", and frequent
//    possessives) are taken from the corpora when the list lacks them (lists made by splitting
//    text at apostrophes do), seen there at least `minContractionCount` times, and begin with
//    a word of the list ("friend's", not "royaliness's"; "don't" begins with a stem). Their count is
//    the corpus count scaled to the list: when the list holds the piece after the apostrophe
//    as a fragment ("t" for "don't"), by its count over the corpus count of all apostrophe
//    words ending in that piece; otherwise ("y'know") by the list-to-corpus ratio of the words
//    both share.
//  - With `dropFragments` (English; see LanguageRules), a list word that is a piece of
//    apostrophe words is a fragment, and left out, unless the
//    corpora show it as a word of its own: a piece after an apostrophe ("s", "t", "ll", "ve",
//    "d") must stand alone more often than it ends apostrophe words ("know" of "y'know"
//    stays). Where the apostrophe falls inside the first word, before one of `stemSuffixes`
//    (English "do|n't"), the piece before it ("don", "isn") must stand alone at least
//    `fragmentShare` times as often as it begins such words ("can", "won" stay). The piece
//    before any other apostrophe is a word ("I" of "I'm", "Parkinson" of "Parkinson's").
//  - A word of `blocked` (case folded; offensive words a keyboard must never offer) is left
//    out, and so is an apostrophe word that begins with one ("bitch's"). A user who types one
//    still teaches it like any new word: only the reference data lacks it.
//  - The spelling comes from the corpora's uses inside sentences (after a sentence's first
//    word, where a capital is not just sentence case). Fitting a word to the taps never lowers
//    a capital, while a lower-case word takes the shift the user types, so the lower-case
//    spelling ("brown", "may", "us") is kept whenever its share of those uses is real: the low
//    end of its 95% Wilson interval is at least `minCaseShare`, so that one "gloria" of chat
//    text in 9 uses does not pull down "Gloria". Otherwise the word is spelled as it is used
//    most ("I", "Paris", "John"). (Keeping both spellings as two words typed worse: the
//    capitalised one takes part of the count, and unshifted taps then sometimes give it.)
//    A word never seen inside a sentence keeps the list's spelling (a corpus-only word: its
//    lower-case form).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tools/wordloom-build/src/TokenizedCorpus.h"
#include "tools/wordloom-build/src/WordCountReader.h"

namespace wordloombuild {

struct VocabularyOptions {
  uint64_t minCount = 1;             // list words counted fewer times are left out
  size_t maxWords = 0;               // the most frequent words kept; 0 keeps all
  uint64_t minContractionCount = 3;  // corpus occurrences an apostrophe word needs
  double fragmentShare = 0.1;
  double minCaseShare = 0.1;  // a spelling's real share of a word's uses inside sentences
  std::vector<std::string> stemSuffixes = {"t"};
  bool dropFragments = true;
  // Among words of equal count, those of the more used stem family first (StemFamilies.h), then
  // the shorter: for lists of millions of inflected forms, where --max-words cuts among the
  // forms at the floor count.
  bool tiesByStemFamily = false;
  std::vector<std::string> negationPrefixes = {};  // see LanguageRules; lower case
  std::unordered_set<std::string> blocked = {};    // case folded
};

enum class WordSource { List, Corpus };

struct VocabularyWord {
  std::string text;  // NFC
  uint64_t count;
  WordSource source;
};

struct VocabularyStats {
  size_t listWords = 0;  // distinct words of the list (case merged)
  size_t belowMinCount = 0;
  size_t fragmentsDropped = 0;
  size_t blockedWords = 0;
  size_t contractionsAdded = 0;
  size_t cutByMaxWords = 0;
  std::vector<std::string> fragmentExamples;  // the most frequent few, for the summary
};

class Vocabulary {
 public:
  Vocabulary() = default;
  Vocabulary(std::vector<VocabularyWord> words, VocabularyStats stats);

  // Highest count first; ties shorter first, then in byte order of the text.
  const std::vector<VocabularyWord>& words() const { return words_; }
  const VocabularyStats& stats() const { return stats_; }
  // The index of the word spelled `token` in any case.
  std::optional<uint32_t> find(std::string_view token) const;

 private:
  std::vector<VocabularyWord> words_;
  VocabularyStats stats_;
  std::unordered_map<std::string, uint32_t> byFolded_;
};

Vocabulary chooseVocabulary(const std::vector<WordCount>& list, const TokenizedCorpus& corpus,
                            const VocabularyOptions& options);

}  // namespace wordloombuild
