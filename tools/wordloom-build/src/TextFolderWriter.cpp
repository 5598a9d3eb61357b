/*
 * Writes the language data as tab-separated text files in one folder and returns their names and
 * sizes. writeTextFolder runs the writers in turn; each opens a TextFile, fills its stream and
 * closes it, which appends an entry to the shared list, so the order of the calls is the order of
 * the result. Ids become text through data.wordText, except in the vocabulary's own rows, which
 * read the word directly.
 */
#include "tools/wordloom-build/src/TextFolderWriter.h"

#include <cstdio>
#include <fstream>

#include "tools/wordloom-build/src/BuildError.h"

namespace wordloombuild {
namespace {

// One output file that checks its stream at opening and at close. It holds a reference to the
// result list, which must outlive it. close() has to be called explicitly: the destructor would
// shut the stream without a check and without adding an entry.
class TextFile {
public:
    TextFile(const std::filesystem::path& folder, std::string name, std::vector<WrittenFile>& written)
        : path_(folder / name), name_(std::move(name)), written_(written), out_(path_, std::ios::binary)
    {
        if (!out_) throw BuildError::inFile(path_, "cannot create");
    }

    std::ofstream& out() { return out_; }

    void close()
    {
        // The size is read after closing, since buffered bytes may not have reached the file
        // before that.
        out_.close();
        if (!out_) throw BuildError::inFile(path_, "write failed");
        written_.push_back({name_, static_cast<uint64_t>(std::filesystem::file_size(path_))});
    }

private:
    // Declared before out_, because members are initialised in this order and out_ opens path_.
    std::filesystem::path path_;
    std::string name_;
    std::vector<WrittenFile>& written_;
    std::ofstream out_;
};

std::string formatScore(double value, const char* format)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

void writeNext(std::ostream& out, const LanguageData& data, uint32_t id)
{
    // The tab is written even for kNoWord, so an empty slot keeps its column. at() throws for an
    // id that has no entry.
    for (uint32_t next : data.ngrams.nextWords.at(id)) out << '\t' << (next == kNoWord ? "" : data.wordText(next));
}

void writeWords(const LanguageData& data, const std::filesystem::path& folder, std::vector<WrittenFile>& written)
{
    TextFile file(folder, "words.tsv", written);
    auto& out = file.out();
    out << "# text\tstaticFreq\tflags\tnext1\tnext2\tnext3\n";
    const auto& words = data.vocabulary.words();
    // A word's position in the vocabulary is its id, the same one that indexes nextWords.
    for (uint32_t id = 0; id < words.size(); ++id) {
        out << words[id].text << '\t' << words[id].count << "\t0";
        writeNext(out, data, id);
        out << '\n';
    }
    for (uint32_t marker : {data.ngrams.sentenceStart, data.ngrams.sentenceEnd}) {
        out << data.wordText(marker) << '\t' << data.ngrams.sentences << '\t' << kFlagNotUnigram;
        writeNext(out, data, marker);
        out << '\n';
    }
    file.close();
}

void writeNgrams(const LanguageData& data, const std::filesystem::path& folder, std::vector<WrittenFile>& written)
{
    for (const NgramTable& table : data.ngrams.tables) {
        TextFile file(folder, "ngrams-" + std::to_string(table.order) + ".tsv", written);
        auto& out = file.out();
        out << "# " << table.order << " words\tcount\tln P(last word | words before)\n";
        for (const Ngram& ngram : table.entries) {
            // For order 3 the file is ngrams-3.tsv and a row has three words, a count and a score,
            // five fields in all.
            for (int i = 0; i < table.order; ++i) out << data.wordText(ngram.words[i]) << '\t';
            out << ngram.count << '\t' << formatScore(ngram.logProb, "%.6f") << '\n';
        }
        file.close();
    }
}

void writeEmoji(const LanguageData& data, const std::filesystem::path& folder, std::vector<WrittenFile>& written)
{
    TextFile blobs(folder, "emoji.tsv", written);
    blobs.out() << "# word\temoji\tscore\n";
    for (const WordEmoji& word : data.emoji.words)
        for (const ScoredEmoji& e : word.emoji)
            blobs.out() << data.wordText(word.word) << '\t' << e.emoji << '\t' << formatScore(e.score, "%.4f") << '\n';
    blobs.close();

    // A word with an empty synonym gets no row in this second file.
    TextFile synonyms(folder, "emoji-synonyms.tsv", written);
    synonyms.out() << "# word\temoji\n";
    for (const WordEmoji& word : data.emoji.words)
        if (!word.synonym.empty()) synonyms.out() << data.wordText(word.word) << '\t' << word.synonym << '\n';
    synonyms.close();
}

void writeEvaluationPhrases(const LanguageData& data, const std::filesystem::path& folder,
                            std::vector<WrittenFile>& written)
{
    TextFile file(folder, "eval-phrases.txt", written);
    for (const std::string& phrase : data.evaluationPhrases) file.out() << phrase << '\n';
    file.close();
}

}  // namespace

std::vector<WrittenFile> writeTextFolder(const LanguageData& data, const std::filesystem::path& folder)
{
    std::vector<WrittenFile> written;
    writeWords(data, folder, written);
    writeNgrams(data, folder, written);
    writeEmoji(data, folder, written);
    writeEvaluationPhrases(data, folder, written);
    return written;
}

}  // namespace wordloombuild
