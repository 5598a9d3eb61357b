#pragma once
// The emoji that go with each vocabulary word, from an emoji-keyword file: a JSON object that
// maps each emoji to its keywords, its name first ("🍕": ["pizza", "food", "party", ...]; the
// pinned English file has this form), or CLDR's annotations.json, read as the same lists with
// the "tts" name first and the "default" keywords after it.
//
//  - Emoji are taken without the emoji variation selector U+FE0F (the engine adds it back).
//  - A keyword counts only when it is a single word of the vocabulary (in any case); names and
//    keywords of several words ("grinning_face") and symbols (":D") are skipped, and so are
//    keywords of one letter ("i" of ℹ), a flag's region code ("to" of 🇹🇴, "in" of 🇮🇳) and,
//    unless it is the emoji's name, one of the `commonWords` most frequent words ("for",
//    "this"): such words are in nearly every text, and would bring their emoji to all of them.
//  - The score of a keyword at position r in its emoji's list (r = 0 for the name) is
//    1 / (1 + r/2): the name scores 1, later keywords less. A word keeps its `maxPerWord` best
//    emoji (ties in code-point order), listed in code-point order, the order of the engine's
//    emoji table.
//  - A word that is the one-word name of an emoji ("pizza", "sun") stands for that emoji: its
//    synonym (the first such emoji in code-point order).
//  - `accept`, when set, limits the emoji to those the engine can predict.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/wordloom-build/src/VocabularyBuilder.h"

namespace wordloombuild {

struct EmojiOptions {
  size_t maxPerWord = 16;
  uint32_t commonWords = 100;
  std::function<bool(const std::string& emoji)> accept = nullptr;
};

struct ScoredEmoji {
  std::string emoji;
  float score;
  bool operator==(const ScoredEmoji&) const = default;
};

struct WordEmoji {
  uint32_t word;                   // vocabulary index
  std::vector<ScoredEmoji> emoji;  // code-point order
  std::string synonym;             // empty when the word names no emoji
};

struct EmojiTable {
  std::vector<WordEmoji> words;  // by vocabulary index
  size_t emojiRead = 0;
};

// Throws BuildError naming the file when it is missing or malformed.
EmojiTable readEmojiKeywords(const std::filesystem::path& file, const Vocabulary& vocabulary,
                             const EmojiOptions& options);

// True when a orders before b by code points (UTF-8 byte order is code-point order).
bool emojiCodePointLess(const std::string& a, const std::string& b);

}  // namespace wordloombuild
