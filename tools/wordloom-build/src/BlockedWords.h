#pragma once
// A list of words a keyboard must never offer (offensive words), read for the vocabulary stage.
// Two formats, chosen by the file's extension:
//  - ".json": an array of strings (the form of the pinned `naughty-words` lists);
//  - anything else: one entry a line; blank lines and lines starting with "#" are skipped.
// Entries of more than one word ("ball gag") are skipped: the vocabulary holds single words,
// and each of their words is harmless alone. Entries come out in NFC and case folded.
#include <filesystem>
#include <string>
#include <unordered_set>

namespace wordloombuild {

// Throws BuildError naming the file when it is missing, unreadable or malformed.
std::unordered_set<std::string> readBlockedWords(const std::filesystem::path& file);

}  // namespace wordloombuild
