#pragma once
// Word lists without counts, for languages whose public data has no word-frequency list.
//
//  - A word list (Debian's /usr/share/dict files, a hunspell dictionary's words): one word a
//    line; after "/" a line's affix flags are dropped, and a first line that is only a number
//    (hunspell's word count) is skipped. A file that is not UTF-8 is read as ISO-8859-1 (older
//    lists are). Only words made of letters and marks, with apostrophes inside ("aujourd'hui"),
//    are kept: numbers, abbreviations with dots and hyphenated compounds are not typed as one
//    word.
// Words come out in NFC, in file order, each spelling once.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/wordloom-build/src/WordCountReader.h"

namespace wordloombuild {

// Throws BuildError naming the file when it is missing or unreadable, or lists no word.
std::vector<std::string> readWordList(const std::filesystem::path& file);

// True for a word of letters and marks, with apostrophes only inside it.
bool isTypedWord(std::string_view word);

}  // namespace wordloombuild
