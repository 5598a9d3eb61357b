/*
 * Gathers word counts from the different kinds of source, then derives the vocabulary, the n-grams
 * and the emoji keywords. The list of counts grows step by step, from count files, presage
 * databases, listed words and ranked lists, and goes to chooseVocabulary once it is complete. The
 * training corpus feeds the counting steps that follow it, and the n-gram and emoji steps also
 * need the finished vocabulary, which fixes the order. withLanguageRules prepares the settings
 * beforehand.
 */
#include "tools/wordloom-build/src/BuildPipeline.h"

#include "tools/wordloom-build/src/BlockedWords.h"
#include "tools/wordloom-build/src/CorpusCollection.h"
#include "tools/wordloom-build/src/LanguageRules.h"
#include "tools/wordloom-build/src/ListedWordCounts.h"
#include "tools/wordloom-build/src/PresageDatabase.h"
#include "tools/wordloom-build/src/RankedWordCounts.h"
#include "tools/wordloom-build/src/WordCountReader.h"
#include "tools/wordloom-build/src/WordListReader.h"

namespace wordloombuild {

// The language's rules win: they replace whatever the given settings hold in these fields, while
// the other settings pass through unchanged.
BuildSettings withLanguageRules(BuildSettings settings, const std::string& language) {
  const LanguageRules rules = languageRules(language);
  settings.vocabulary.dropFragments = rules.dropFragments;
  settings.elisionPrefixes = rules.elisionPrefixes;
  settings.vocabulary.negationPrefixes = rules.negationPrefixes;
  return settings;
}

LanguageData buildLanguageData(const LanguageSources& sources, const BuildSettings& settings, Progress& progress) {
  LanguageData data;
  data.language = sources.language;

  progress.begin("reading word counts", 0);
  std::vector<WordCount> counts;
  for (const auto& file : sources.wordCounts) {
    std::vector<WordCount> more = readWordCounts(file);
    counts.insert(counts.end(), more.begin(), more.end());
  }
  for (const auto& file : sources.presageDatabases) {
    std::vector<WordCount> more = readPresageCounts(file);
    counts.insert(counts.end(), more.begin(), more.end());
  }
  std::vector<std::vector<std::string>> wordLists;
  for (const auto& file : sources.wordLists) wordLists.push_back(readWordList(file));
  progress.end();

  // The word lists are read before the corpora because they decide which picked sentences may be
  // held out. Without lists the test stays empty, and collectCorpora then accepts every pick.
  const PhraseTest isPhrase = wordLists.empty() ? PhraseTest() : listedWordsPhraseTest(wordLists);
  CorpusCollection corpora =
      collectCorpora(sources.corpora, settings.heldOut, settings.elisionPrefixes, progress, isPhrase);
  data.evaluationPhrases = std::move(corpora.evaluationPhrases);
  data.sentencesRead = corpora.sentencesRead;
  data.trainingTokens = corpora.training.tokenCount();

  // Listed words carry no counts of their own, so they are counted in the training text and must
  // wait until the corpora have been read.
  if (!wordLists.empty()) {
    ListedWordCounts listed = countListedWords(wordLists, corpora.training);
    addUnlistedTextWords(listed, corpora.training, corpora.runningTextWordUses, kMinUsesOfUnlistedWord);
    data.unlistedWordsAdded = listed.unlistedAdded;
    data.listedWordsInText = listed.seenInText;
    data.listedWordsAtFloor = listed.atFloor;
    counts.insert(counts.end(), listed.counts.begin(), listed.counts.end());
  }
  for (const auto& file : sources.rankedLists) {
    RankedCounts ranked = rankedWordCounts(readWordList(file), corpora.training, settings.elisionPrefixes);
    keepKnownRankedWords(ranked, wordLists, corpora.runningTextWordUses);
    // Adds to the counts gathered so far, so the ranked lists come after the other sources.
    addRankedCounts(counts, ranked.counts);
    data.rankedWords += ranked.counts.size();
    data.rankedWordsInText += ranked.sharedWithText;
    // The word totals above add up over the lists, whereas the scale belongs to a single list; the
    // last one's is kept for the summary.
    data.rankedScale = ranked.scale;
  }

  progress.begin("choosing the vocabulary", 0);
  // The settings are const, so the blocked words go into a local copy of the options.
  VocabularyOptions vocabulary = settings.vocabulary;
  if (sources.blockedWords) vocabulary.blocked = readBlockedWords(*sources.blockedWords);
  data.vocabulary = chooseVocabulary(counts, corpora.training, vocabulary);
  progress.end();

  std::vector<CountedNgram> counted;
  for (const auto& file : sources.presageDatabases) {
    std::vector<CountedNgram> more = readPresageNgrams(file, settings.ngrams.maxOrder);
    counted.insert(counted.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  // The n-grams from the presage databases are handed over with the corpus, so both pass through
  // one counting step with the same vocabulary and settings.
  data.ngrams = countNgrams(corpora.training, data.vocabulary, settings.ngrams, progress, counted);

  if (sources.emojiKeywords) {
    progress.begin("reading emoji keywords", 0);
    data.emoji = readEmojiKeywords(*sources.emojiKeywords, data.vocabulary, settings.emoji);
    progress.end();
  }
  return data;
}

}  // namespace wordloombuild
