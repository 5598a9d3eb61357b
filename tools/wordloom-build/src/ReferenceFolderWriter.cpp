/*
 * Writes the lexicon, its version file, the n-gram store and the evaluation phrases into one
 * folder, and lists each file with its size. The lexicon goes first because writeLexicon returns
 * the ids that writeNgramStore needs. A file is recorded only after the call that writes it has
 * returned, since its size is read from disk.
 */
#include "tools/wordloom-build/src/ReferenceFolderWriter.h"

#include <fstream>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/LexiconFileWriter.h"
#include "tools/wordloom-build/src/NgramStoreWriter.h"

namespace wordloombuild {
namespace {

void writeEvaluationPhrases(const LanguageData& data, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  if (!out) throw BuildError::inFile(file, "cannot create");
  for (const std::string& phrase : data.evaluationPhrases) out << phrase << '\n';
  // Closing flushes the buffer, so the test below also catches a write that fails only at the end.
  out.close();
  if (!out) throw BuildError::inFile(file, "write failed");
}

void record(WrittenFolder& written, const std::filesystem::path& folder, const std::string& name) {
  written.files.push_back({name, static_cast<uint64_t>(std::filesystem::file_size(folder / name))});
}

}  // namespace

WrittenFolder writeReferenceFolder(const LanguageData& data, const std::filesystem::path& folder,
                                   const WriterOptions& options, Progress& progress) {
  WrittenFolder written;
  progress.begin("writing the lexicon", 0);
  const LexiconIds ids = writeLexicon(data, folder / kReferenceDbName);
  writeReferenceVersion(options.dataVersion, folder / kReferenceVerName);
  progress.end();
  record(written, folder, kReferenceDbName);
  record(written, folder, kReferenceVerName);

  progress.begin("writing the n-gram store", 0);
  // A name prefix, not a folder: the suffixes below are appended to it directly, so "ngrams" and
  // "bloom" give "ngramsbloom".
  const std::string prefix = (folder / kNgramPrefixName).string();
  written.storedNgrams = writeNgramStore(data, ids, prefix, options.ngramValueBytes, options.ngramErrorBytes);
  progress.end();
  for (const char* suffix : {"ngram", "bloom", "bits", "hasher"})
    record(written, folder, std::string(kNgramPrefixName) + suffix);

  writeEvaluationPhrases(data, folder / kEvaluationPhrasesName);
  record(written, folder, kEvaluationPhrasesName);
  return written;
}

}  // namespace wordloombuild
