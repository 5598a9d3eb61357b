#pragma once
// The keyboard's fixed vocabulary of emoji: the emoji board's five category tables in display
// order, the list of all of them, the membership table built from it, and the seed of the
// most-used list. Every entry is one user-perceived character. Each table is built once, on first
// use, from any thread.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvala {

const std::vector<std::string>& EMOJI_PEOPLE_ARRAY();
const std::vector<std::string>& EMOJI_NATURE_ARRAY();
const std::vector<std::string>& EMOJI_OBJECTS_ARRAY();
// The places, then the ten flags.
const std::vector<std::string>& EMOJI_PLACES_ARRAY();
// The first symbols, then five text symbols given emoji presentation, then the rest.
const std::vector<std::string>& EMOJI_SYMBOLS_ARRAY();
// People, nature, objects, places and symbols, in that order; no entry twice.
const std::vector<std::string>& EMOJI_ALL_ARRAY();
// Every entry of EMOJI_ALL_ARRAY mapped to true. Looked up with the whole string, unnormalised.
const std::unordered_map<std::string, bool>& EMOJI_ALL_DICTIONARY();

// The seed of the emoji board's most-used list: 58 entries, shown until the user picks emoji.
const std::vector<std::string>& PLACEHOLDER_COMMON_EMOJI();

// The character followed by U+FE0F, which asks for the emoji presentation of a symbol.
std::string add_emoji_variation_selector(std::string_view toCharacter);

// How an emoji is shown so that it is drawn in colour: a lone code point with U+FE0F (symbols such
// as ☺ and ❤ also have a text form), any other text as it is. For display only: the tables and
// what is typed keep their own form.
std::string emojiPresentationForm(std::string_view text);

}  // namespace orvala
