/*
 * Turns a LanguageData into the engine's lexicon database through a C writer, and writes a small
 * version file beside that job. writeLexicon first adds all words and the two sentence markers,
 * collecting the id the engine gives each one, then uses those ids to link next words and attach
 * emoji, and finishes last. Words must all be in before any linking, since a word can be followed
 * by one that comes later in the list. Failures surface as BuildError naming the file, and the
 * owning pointers release the writer and blobs on the way out.
 */
#include "tools/wordloom-build/src/LexiconFileWriter.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include "Wordloom/disambigtools/src/emoji.h"
#include "Wordloom/disambigtools/src/feerror.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "tools/wordloom-build/src/BuildError.h"

namespace wordloombuild {
namespace {

// The engine's free function takes the address of the pointer. Here that is the deleter's own
// parameter, so whatever it writes there does not reach the unique_ptr.
struct WriterFree {
  void operator()(FeLexiconWriter* w) const { feLexiconWriterFree(&w); }
};
using LexiconWriter = std::unique_ptr<FeLexiconWriter, WriterFree>;

// An err of 0 means the engine gave no reason, so the message then ends after `what`.
BuildError engineError(const std::filesystem::path& file, const std::string& what, int err) {
  return BuildError::inFile(file, what + (err ? std::string(": ") + feErrorString(err) : std::string()));
}

// Refuses a count above INT_MAX instead of narrowing it: 2147483647 passes, 2147483648 throws.
int staticFrequency(const std::filesystem::path& file, const std::string& word, uint64_t count) {
  if (count > static_cast<uint64_t>(INT_MAX))
    throw BuildError::inFile(file, "the count of \"" + word + "\" does not fit a staticFreq");
  return static_cast<int>(count);
}

int addWord(FeLexiconWriter* writer, const std::filesystem::path& file, const std::string& text, uint64_t count,
            int flags) {
  int err = 0;
  const int id = feLexiconWriterAddWord(writer, text.c_str(), staticFrequency(file, text, count), flags, &err);
  if (id < 0) throw engineError(file, "cannot add the word \"" + text + "\"", err);
  return id;
}

void linkNextWords(FeLexiconWriter* writer, const std::filesystem::path& file, const LanguageData& data,
                   const LexiconIds& ids) {
  // `word` is a LanguageData id and `ids[word]` its lexicon id. The range includes the two
  // markers, so nextWords needs a row for them too; at() throws when a row is missing.
  for (uint32_t word = 0; word < ids.size(); ++word) {
    int next[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k)
      if (const uint32_t n = data.ngrams.nextWords.at(word)[k]; n != kNoWord) next[k] = ids.at(n);
    // Successors fill the slots from the front and 0 marks an unused one, so an empty first slot
    // means there is nothing to store.
    if (next[0] == 0) continue;
    int err = 0;
    if (!feLexiconWriterSetNextWords(writer, ids[word], next[0], next[1], next[2], &err))
      throw engineError(file, "cannot store the next words of \"" + data.wordText(word) + "\"", err);
  }
}

struct BlobFree {
  void operator()(uint8_t* blob) const { std::free(blob); }
};
using Blob = std::unique_ptr<uint8_t, BlobFree>;

// The word's emoji scores in the engine's blob form; null when it has none.
Blob encodeBlob(const std::filesystem::path& file, const LanguageData& data, const WordEmoji& word, size_t& length) {
  length = 0;
  if (word.emoji.empty()) return nullptr;
  std::vector<FeEmojiScore> scores;
  // The scores point into the strings of word.emoji. The loop variable must stay a reference,
  // because a copy would leave dangling pointers by the time the blob is encoded.
  for (const ScoredEmoji& e : word.emoji) scores.push_back({e.emoji.c_str(), e.score});
  Blob blob(feEmojiBlobEncode(scores.data(), static_cast<int>(scores.size()), &length));
  if (!blob)
    throw BuildError::inFile(
        file, "the emoji of \"" + data.wordText(word.word) + "\" are not all predictable emoji, or one is repeated");
  return blob;
}

void attachEmoji(FeLexiconWriter* writer, const std::filesystem::path& file, const LanguageData& data,
                 const LexiconIds& ids) {
  for (const WordEmoji& word : data.emoji.words) {
    size_t length = 0;
    const Blob blob = encodeBlob(file, data, word, length);
    // A word with a synonym but no emoji scores is still stored, with a null blob and length 0.
    if (!blob && word.synonym.empty()) continue;
    int err = 0;
    if (!feLexiconWriterSetEmoji(writer, ids.at(word.word), blob.get(), length,
                                 word.synonym.empty() ? nullptr : word.synonym.c_str(), &err))
      throw engineError(file, "cannot store the emoji of \"" + data.wordText(word.word) + "\"", err);
  }
}

}  // namespace

bool isPredictableEmoji(const std::string& emoji) { return feEmojiIndex(emoji.c_str()) >= 0; }

LexiconIds writeLexicon(const LanguageData& data, const std::filesystem::path& database) {
  int err = 0;
  LexiconWriter writer(feLexiconWriterCreate(database.c_str(), &err));
  if (!writer) throw engineError(database, "cannot create", err);

  LexiconIds ids;
  const auto& words = data.vocabulary.words();
  ids.reserve(words.size() + 2);
  for (const VocabularyWord& w : words) ids.push_back(addWord(writer.get(), database, w.text, w.count, 0));
  // The start marker goes in before the end marker, so their positions in `ids` match
  // sentenceStart (the vocabulary size) and sentenceEnd (one more) of the n-gram model.
  for (const char* marker : {kSentenceStartText, kSentenceEndText})
    ids.push_back(addWord(writer.get(), database, marker, data.ngrams.sentences, FE_VOCAB_FLAG_NOT_UNIGRAM));

  linkNextWords(writer.get(), database, data, ids);
  attachEmoji(writer.get(), database, data, ids);
  if (!feLexiconWriterFinish(writer.get(), &err)) throw engineError(database, "cannot finish", err);
  return ids;
}

void writeReferenceVersion(int dataVersion, const std::filesystem::path& file) {
  const FeVersion version{FE_SCHEMA_CURRENT, dataVersion, dataVersion};
  int err = 0;
  // Either a false result or a non-zero err counts as failure.
  if (!feWriteVersion(&version, file.c_str(), &err) || err != 0) throw engineError(file, "cannot write", err);
}

}  // namespace wordloombuild
