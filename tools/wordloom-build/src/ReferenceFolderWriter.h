#pragma once
// The writer stage: a language's reference folder, written with the engine's own writers.
//
//   reference.db      the lexicon (schema 3): every vocabulary word with its count as
//                     staticFreq, its three most frequent next words and its emoji blob and
//                     synonym; then "<s>" and "</s>" (flags 2, not a word; the sentence count);
//                     the live static total in the "static_freq_cache" row
//   reference.ver     schema 3, vocab and ngram both `dataVersion`
//   ngramsngram, ngramsbloom, ngramsbits, ngramshasher
//                     the n-gram store: ln P(word | history) for the n-grams of orders 2 up
//                     to the counted order, keyed by lexicon ids the way the engine keys its
//                     context, with 0 for "after no word" (see NgramCounter.h); n-grams
//                     ending in a marker are left out, since no candidate is one
//   eval-phrases.txt  the held-out sentences, one a line, for the benchmark
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/wordloom-build/src/LanguageData.h"
#include "tools/wordloom-build/src/Progress.h"

namespace wordloombuild {

struct WrittenFile {
  std::string name;
  uint64_t bytes;
};

struct WriterOptions {
  // The reference's vocab and ngram numbers: raise it for every new release of a language's
  // data, so that the engine merges the new vocabulary into each user's copy.
  int dataVersion = 1;
  int ngramValueBytes = 1;  // quantised log-probability
  int ngramErrorBytes = 2;  // fingerprint: an absent n-gram is found with odds 2^-16
};

struct WrittenFolder {
  std::vector<WrittenFile> files;
  std::vector<uint64_t> storedNgrams;  // per order, from 2
};

inline constexpr const char* kReferenceDbName = "reference.db";
inline constexpr const char* kReferenceVerName = "reference.ver";
inline constexpr const char* kNgramPrefixName = "ngrams";
inline constexpr const char* kEvaluationPhrasesName = "eval-phrases.txt";

// Writes the folder's files into `folder` (which exists and is empty). Throws BuildError.
WrittenFolder writeReferenceFolder(const LanguageData& data, const std::filesystem::path& folder,
                                   const WriterOptions& options, Progress& progress);

}  // namespace wordloombuild
