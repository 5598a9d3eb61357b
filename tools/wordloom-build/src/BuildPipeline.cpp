#include "tools/wordloom-build/src/BuildPipeline.h"

#include "tools/wordloom-build/src/BlockedWords.h"
#include "tools/wordloom-build/src/CorpusCollection.h"
#include "tools/wordloom-build/src/LanguageRules.h"
#include "tools/wordloom-build/src/WordCountReader.h"

namespace wordloombuild {

BuildSettings withLanguageRules(BuildSettings settings, const std::string& language) {
  const LanguageRules rules = languageRules(language);
  settings.vocabulary.dropFragments = rules.dropFragments;
  settings.elisionPrefixes = rules.elisionPrefixes;
  return settings;
}

LanguageData buildLanguageData(const LanguageSources& sources, const BuildSettings& settings, Progress& progress) {
  LanguageData data;
  data.language = sources.language;

  progress.begin("reading word counts", 0);
  const std::vector<WordCount> counts = readWordCounts(sources.wordCounts);
  progress.end();

  CorpusCollection corpora = collectCorpora(sources.corpora, settings.heldOut, settings.elisionPrefixes, progress);
  data.evaluationPhrases = std::move(corpora.evaluationPhrases);
  data.sentencesRead = corpora.sentencesRead;
  data.trainingTokens = corpora.training.tokenCount();

  progress.begin("choosing the vocabulary", 0);
  VocabularyOptions vocabulary = settings.vocabulary;
  if (sources.blockedWords) vocabulary.blocked = readBlockedWords(*sources.blockedWords);
  data.vocabulary = chooseVocabulary(counts, corpora.training, vocabulary);
  progress.end();

  data.ngrams = countNgrams(corpora.training, data.vocabulary, settings.ngrams, progress);

  if (sources.emojiKeywords) {
    progress.begin("reading emoji keywords", 0);
    data.emoji = readEmojiKeywords(*sources.emojiKeywords, data.vocabulary, settings.emoji);
    progress.end();
  }
  return data;
}

}  // namespace wordloombuild
