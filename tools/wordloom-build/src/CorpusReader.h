#pragma once
// Reads the sentences of a text corpus in one of three formats:
//  - TaggedBrown: one sentence per line of "word/tag" tokens (the Brown corpus); the tags are
//    stripped and the words joined back into plain text, `` and '' becoming '"'.
//  - JsonSentences: a JSON array of strings, each holding one or more sentences.
//  - PlainText: UTF-8 running text, split into sentences.
//  - ManPage: a manual page in troff's man macros, gzip-compressed or not (ManPageText.h).
//  - Fortunes: a fortune file, entries of running text separated by lines holding only "%".
// Every sentence comes out in the builder's normal form (normalizeText), in file order.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/wordloom-build/src/SentenceSplitter.h"

namespace wordloombuild {

enum class CorpusFormat { TaggedBrown, JsonSentences, PlainText, ManPage, Fortunes };

struct CorpusFile {
  std::filesystem::path path;
  CorpusFormat format;
};

// Throws BuildError naming the file (and line or element) when it cannot be read or is malformed.
std::vector<std::string> readCorpusSentences(const CorpusFile& file, const SentenceSplitter& splitter);

// The corpus files of a folder of text, for any language: every "*.txt" (PlainText) and
// "*.json" (JsonSentences) file below the folder, in byte order of their relative paths so the
// sentence order, and with it the held-out share, is the same on every machine. Throws
// BuildError when the folder is missing or holds no such file.
std::vector<CorpusFile> listTextFolder(const std::filesystem::path& folder);

// The manual pages below a folder (such as /usr/share/man/fr): every regular file whose name
// has a section number ("ls.1.gz", "passwd.5"), in byte order of their relative paths; symbolic
// links (other names of a page) are left out. Throws BuildError when the folder is missing or
// holds no page.
std::vector<CorpusFile> listManPages(const std::filesystem::path& folder);

// A fortune file, or the fortune files of a folder (not below it): its regular files other than
// the ".dat" indexes, symbolic links left out, in byte order of their names. Throws BuildError
// when the path is missing or holds no such file.
std::vector<CorpusFile> listFortuneFiles(const std::filesystem::path& path);

// Joins "word/tag" tokens of one Brown line back into text; throws BuildError (with the
// file and line) for a token without a tag.
std::string detagBrownLine(const std::string& line, const std::filesystem::path& file, size_t lineNumber);

}  // namespace wordloombuild
