/*
 * Turns an emoji-keyword file into a table from vocabulary words to scored emoji. The file is
 * parsed, and CLDR's nested form is first rewritten as plain keyword lists, so a single loop
 * serves both. That loop cleans each emoji, looks each keyword up in the vocabulary and records a
 * score by the keyword's position. A second pass cuts each word's emoji to the best few and puts
 * them in code-point order. Both passes use ordered maps, which makes the result independent of
 * the order of the keys in the file.
 */
#include "tools/wordloom-build/src/EmojiKeywords.h"

#include <unicode/unistr.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/FileInput.h"
#include "tools/wordloom-build/src/Tokenizer.h"
#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {
namespace {

std::string withoutVariationSelector(const std::string& emoji) {
  static const std::string kSelector = "\xEF\xB8\x8F";  // U+FE0F
  std::string out;
  // Dropping the selector by bytes cannot cut another character, because in valid UTF-8 a lead
  // byte such as EF never occurs inside a character.
  for (size_t i = 0; i < emoji.size();) {
    if (emoji.compare(i, kSelector.size(), kSelector) == 0)
      i += kSelector.size();
    else
      out += emoji[i++];
  }
  return out;
}

// The keyword as one word of the vocabulary, or none.
std::optional<uint32_t> keywordWord(const std::string& keyword, const Tokenizer& tokenizer,
                                    const Vocabulary& vocabulary) {
  const std::string text = normalizeText(keyword);
  const std::vector<Token> tokens = tokenizer.tokenize(text);
  // The single token must equal the whole normalized text. Without the last test, a keyword with
  // something beside its word would count as the bare word.
  if (tokens.size() != 1 || tokens[0].kind != TokenKind::Word || tokens[0].text != text) return std::nullopt;
  return vocabulary.find(text);
}

// The two letters of a flag made of regional indicators ("🇹🇴" is "to"), else empty.
std::string flagRegionCode(const std::string& emoji) {
  const icu::UnicodeString s =
      icu::UnicodeString::fromUTF8(icu::StringPiece(emoji.data(), static_cast<int32_t>(emoji.size())));
  std::string code;
  // The index counts UTF-16 units, and a regional indicator takes two, hence the step by
  // U16_LENGTH. For 🇹🇴 the first code point is U+1F1F9, 19 past U+1F1E6, which gives 't'; the
  // second is 14 past it and gives 'o'. Any other code point means the emoji is no such flag.
  for (int32_t i = 0; i < s.length();) {
    const UChar32 c = s.char32At(i);
    i += U16_LENGTH(c);
    if (c < 0x1F1E6 || c > 0x1F1FF) return {};
    code += static_cast<char>('a' + (c - 0x1F1E6));
  }
  return code.size() == 2 ? code : std::string();
}

bool usableKeyword(const std::string& keyword, const std::string& regionCode, uint32_t word, size_t rank,
                   const EmojiOptions& options) {
  const icu::UnicodeString k =
      icu::UnicodeString::fromUTF8(icu::StringPiece(keyword.data(), static_cast<int32_t>(keyword.size())));
  // Counted in code points, not bytes, so a single accented letter is also too short.
  if (k.countChar32() < 2) return false;                                     // "i" of ℹ️ would follow every "I"
  if (!regionCode.empty() && foldCase(keyword) == regionCode) return false;  // "to" of 🇹🇴
  // Relies on the vocabulary index being a frequency rank: with commonWords at 100, words 0 to 99
  // pass only at rank 0, as the emoji's name.
  return rank == 0 || word >= options.commonWords;                           // "for", "this" carry no emoji
}

// CLDR's form: {"annotations": {"annotations": {"🍕": {"default": [keywords], "tts": [name]}}}}.
bool isCldrAnnotations(const nlohmann::json& doc) {
  // The contains tests must come before the lookups, since operator[] on a const JSON object
  // requires the key to exist.
  return doc.size() == 1 && doc.contains("annotations") && doc["annotations"].is_object() &&
         doc["annotations"].contains("annotations");
}

// The CLDR annotations in the keyword-list form: the name (the "tts" text) first.
nlohmann::json fromCldrAnnotations(const nlohmann::json& doc, const std::filesystem::path& file) {
  // Both keys are known to exist because the caller has checked isCldrAnnotations.
  const nlohmann::json& entries = doc["annotations"]["annotations"];
  if (!entries.is_object()) throw BuildError::inFile(file, "annotations.annotations is not an object");
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [emoji, entry] : entries.items()) {
    nlohmann::json keywords = nlohmann::json::array();
    if (!entry.is_object()) throw BuildError::inFile(file, "the annotation of \"" + emoji + "\" is not an object");
    // The order matters: the "tts" text lands at position 0, which gives it the full score, the
    // synonym and exemption from the common-word rule. A name repeated under "default" does no
    // harm, as the best score is kept.
    for (const char* key : {"tts", "default"}) {
      if (!entry.contains(key)) continue;
      if (!entry[key].is_array())
        throw BuildError::inFile(file, std::string(key) + " of \"" + emoji + "\" is not an array");
      for (const auto& k : entry[key]) keywords.push_back(k);
    }
    out[emoji] = std::move(keywords);
  }
  return out;
}

}  // namespace

bool emojiCodePointLess(const std::string& a, const std::string& b) { return a < b; }

EmojiTable readEmojiKeywords(const std::filesystem::path& file, const Vocabulary& vocabulary,
                             const EmojiOptions& options) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(readUtf8File(file));
  } catch (const nlohmann::json::parse_error& e) {
    throw BuildError::inFile(file, std::string("malformed JSON: ") + e.what());
  }
  if (!doc.is_object()) throw BuildError::inFile(file, "expected a JSON object of emoji and their keywords");
  if (isCldrAnnotations(doc)) doc = fromCldrAnnotations(doc, file);

  const Tokenizer tokenizer;
  // Outer key is the vocabulary index, inner key the emoji, so iterating later yields words by
  // index and emoji by code point.
  std::map<uint32_t, std::map<std::string, float, decltype(&emojiCodePointLess)>> scores;
  std::map<uint32_t, std::string> synonyms;
  EmojiTable table;
  for (const auto& [rawEmoji, keywords] : doc.items()) {
    if (!keywords.is_array()) throw BuildError::inFile(file, "the keywords of \"" + rawEmoji + "\" are not an array");
    // Keys that differ only in the selector become one emoji here, and their keywords merge in the
    // maps below.
    const std::string emoji = toNFC(withoutVariationSelector(rawEmoji));
    if (emoji.empty()) throw BuildError::inFile(file, "an empty emoji key");
    // Counts keys before the accept filter, so refused emoji are included.
    ++table.emojiRead;
    if (options.accept && !options.accept(emoji)) continue;
    const std::string regionCode = flagRegionCode(emoji);
    for (size_t r = 0; r < keywords.size(); ++r) {
      if (!keywords[r].is_string())
        throw BuildError::inFile(file, "keyword " + std::to_string(r) + " of \"" + rawEmoji + "\" is not a string");
      const std::string& keyword = keywords[r].get_ref<const std::string&>();
      const auto word = keywordWord(keyword, tokenizer, vocabulary);
      // A skipped keyword still uses up its position: when the name has several words, the next
      // keyword has r = 1 and can't become the synonym's source.
      if (!word || !usableKeyword(keyword, regionCode, *word, r, options)) continue;
      // Positions 0, 1, 2 and 4 score 1, 0.667, 0.5 and 0.333.
      const float score = 1.0f / (1.0f + static_cast<float>(r) / 2.0f);
      // The comparator is passed in because the map's type names only a function pointer; a
      // default-made inner map would hold a null one and crash on its first comparison.
      auto [slot, fresh] = scores.try_emplace(*word, &emojiCodePointLess);
      float& best = slot->second.try_emplace(emoji, 0.0f).first->second;
      best = std::max(best, score);
      if (r == 0) {
        auto [syn, added] = synonyms.try_emplace(*word, emoji);
        // Keys arrive ordered with their selectors still in place, which may differ from the order
        // of the cleaned emoji, so the smaller one is chosen explicitly.
        if (!added && emojiCodePointLess(emoji, syn->second)) syn->second = emoji;
      }
    }
  }

  for (auto& [word, byEmoji] : scores) {
    std::vector<ScoredEmoji> list;
    for (const auto& [emoji, score] : byEmoji) list.push_back({emoji, score});
    // Best first, ties in code-point order (the map's order, kept by the stable sort).
    std::stable_sort(list.begin(), list.end(),
                     [](const ScoredEmoji& a, const ScoredEmoji& b) { return a.score > b.score; });
    if (list.size() > options.maxPerWord) list.resize(options.maxPerWord);
    // The cut needed score order, while the table promises code-point order, so the survivors are
    // sorted again.
    std::sort(list.begin(), list.end(),
              [](const ScoredEmoji& a, const ScoredEmoji& b) { return emojiCodePointLess(a.emoji, b.emoji); });
    auto syn = synonyms.find(word);
    table.words.push_back({word, std::move(list), syn == synonyms.end() ? std::string() : syn->second});
  }
  return table;
}

}  // namespace wordloombuild
