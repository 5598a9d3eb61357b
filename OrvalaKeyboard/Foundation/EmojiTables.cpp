#include "OrvalaKeyboard/Foundation/EmojiTables.h"

#include <iterator>

#include "Platform/foundation/Characters.h"

namespace orvala {
namespace {

const char* const kPeople[] = {
    "😄", "😃", "😀", "😊", "☺", "😉", "😍", "😘", "😚", "😗", "😙", "😜", "😝", "😛", "😳", "😁", "😔", "😌", "😒", "😞", "😣",
    "😢", "😂", "😭", "😪", "😥", "😰", "😅", "😓", "😩", "😫", "😨", "😱", "😠", "😡", "😤", "😖", "😆", "😋", "😷", "😎", "😴",
    "😵", "😲", "😟", "😦", "😧", "😈", "👿", "😮", "😬", "😐", "😕", "😯", "😶", "😇", "😏", "😑", "👲", "👳", "👮", "👷", "💂",
    "👶", "👦", "👧", "👨", "👩", "👴", "👵", "👱", "👼", "👸", "😺", "😸", "😻", "😽", "😼", "🙀", "😿", "😹", "😾", "👹", "👺",
    "🙈", "🙉", "🙊", "💀", "👽", "💩", "🔥", "✨", "🌟", "💫", "💥", "💢", "💦", "💧", "💤", "💨", "👂", "👀", "👃", "👅", "👄",
    "👍", "👎", "👌", "👊", "✊", "✌", "👋", "✋", "👐", "👆", "👇", "👉", "👈", "🙌", "🙏", "☝", "👏", "💪", "🚶", "🏃", "💃",
    "👫", "👪", "👬", "👭", "💏", "💑", "👯", "🙆", "🙅", "💁", "🙋", "💆", "💇", "💅", "👰", "🙎", "🙍", "🙇", "🎩", "👑", "👒",
    "👟", "👞", "👡", "👠", "👢", "👕", "👔", "👚", "👗", "🎽", "👖", "👘", "👙", "💼", "👜", "👝", "👛", "👓", "🎀", "🌂", "💄",
    "💛", "💙", "💜", "💚", "❤", "💔", "💗", "💓", "💕", "💖", "💞", "💘", "💌", "💋", "💍", "💎", "👤", "👥", "💬", "👣", "💭",
};
const char* const kNature[] = {
    "🐶", "🐺", "🐱", "🐭", "🐹", "🐰", "🐸", "🐯", "🐨", "🐻", "🐷", "🐽", "🐮", "🐗", "🐵", "🐒", "🐴", "🐑", "🐘", "🐼",
    "🐧", "🐦", "🐤", "🐥", "🐣", "🐔", "🐍", "🐢", "🐛", "🐝", "🐜", "🐞", "🐌", "🐙", "🐚", "🐠", "🐟", "🐬", "🐳", "🐋",
    "🐄", "🐏", "🐀", "🐃", "🐅", "🐇", "🐉", "🐎", "🐐", "🐓", "🐕", "🐖", "🐁", "🐂", "🐲", "🐡", "🐊", "🐫", "🐪", "🐆",
    "🐈", "🐩", "🐾", "💐", "🌸", "🌷", "🍀", "🌹", "🌻", "🌺", "🍁", "🍃", "🍂", "🌿", "🌾", "🍄", "🌵", "🌴", "🌲", "🌳",
    "🌰", "🌱", "🌼", "🌐", "🌞", "🌝", "🌚", "🌑", "🌒", "🌓", "🌔", "🌕", "🌖", "🌗", "🌘", "🌜", "🌛", "🌙", "🌍", "🌎",
    "🌏", "🌋", "🌌", "🌠", "⭐", "☀", "⛅", "☁", "⚡", "☔", "❄", "⛄", "🌀", "🌁", "🌈", "🌊",
};
const char* const kObjects[] = {
    "🎍", "💝", "🎎", "🎒", "🎓", "🎏", "🎆", "🎇", "🎐", "🎑", "🎃", "👻", "🎅", "🎄", "🎁", "🎋", "🎉", "🎊", "🎈", "🎌", "🔮", "🎥", "📷",
    "📹", "📼", "💿", "📀", "💽", "💾", "💻", "📱", "☎", "📞", "📟", "📠", "📡", "📺", "📻", "🔊", "🔉", "🔈", "🔇", "🔔", "🔕", "📢", "📣",
    "⏳", "⌛", "⏰", "⌚", "🔓", "🔒", "🔏", "🔐", "🔑", "🔎", "💡", "🔦", "🔆", "🔅", "🔌", "🔋", "🔍", "🛁", "🛀", "🚿", "🚽", "🔧", "🔩",
    "🔨", "🚪", "🚬", "💣", "🔫", "🔪", "💊", "💉", "💰", "💴", "💵", "💷", "💶", "💳", "💸", "📲", "📧", "📥", "📤", "✉", "📩", "📨", "📯",
    "📫", "📪", "📬", "📭", "📮", "📦", "📝", "📄", "📃", "📑", "📊", "📈", "📉", "📜", "📋", "📅", "📆", "📇", "📁", "📂", "✂", "📌", "📎",
    "✒", "✏", "📏", "📐", "📕", "📗", "📘", "📙", "📓", "📔", "📒", "📚", "📖", "🔖", "📛", "🔬", "🔭", "📰", "🎨", "🎬", "🎤", "🎧", "🎼",
    "🎵", "🎶", "🎹", "🎻", "🎺", "🎷", "🎸", "👾", "🎮", "🃏", "🎴", "🀄", "🎲", "🎯", "🏈", "🏀", "⚽", "⚾", "🎾", "🎱", "🏉", "🎳", "⛳",
    "🚵", "🚴", "🏁", "🏇", "🏆", "🎿", "🏂", "🏊", "🏄", "🎣", "☕", "🍵", "🍶", "🍼", "🍺", "🍻", "🍸", "🍹", "🍷", "🍴", "🍕", "🍔", "🍟",
    "🍗", "🍖", "🍝", "🍛", "🍤", "🍱", "🍣", "🍥", "🍙", "🍘", "🍚", "🍜", "🍲", "🍢", "🍡", "🍳", "🍞", "🍩", "🍮", "🍦", "🍨", "🍧", "🎂",
    "🍰", "🍪", "🍫", "🍬", "🍭", "🍯", "🍎", "🍏", "🍊", "🍋", "🍒", "🍇", "🍉", "🍓", "🍑", "🍈", "🍌", "🍐", "🍍", "🍠", "🍆", "🍅", "🌽",
};
const char* const kPlaces[] = {
    "🏠", "🏡", "🏫", "🏢", "🏣", "🏥", "🏦", "🏪", "🏩", "🏨", "💒", "⛪", "🏬", "🏤", "🌇", "🌆", "🏯", "🏰", "⛺", "🏭", "🗼", "🗾", "🗻",
    "🌄", "🌅", "🌃", "🗽", "🌉", "🎠", "🎡", "⛲", "🎢", "🚢", "⛵", "🚤", "🚣", "⚓", "🚀", "✈", "💺", "🚁", "🚂", "🚊", "🚉", "🚞", "🚆",
    "🚄", "🚅", "🚈", "🚇", "🚝", "🚋", "🚃", "🚎", "🚌", "🚍", "🚙", "🚘", "🚗", "🚕", "🚖", "🚛", "🚚", "🚨", "🚓", "🚔", "🚒", "🚑", "🚐",
    "🚲", "🚡", "🚟", "🚠", "🚜", "💈", "🚏", "🎫", "🚦", "🚥", "⚠", "🚧", "🔰", "⛽", "🏮", "🎰", "♨", "🗿", "🎪", "🎭", "📍", "🚩",
};
// Each flag is its own entry of two regional indicator symbols.
const char* const kFlags[] = {
    "🇯🇵", "🇰🇷", "🇩🇪", "🇨🇳", "🇺🇸", "🇫🇷", "🇪🇸", "🇮🇹", "🇷🇺", "🇬🇧",
};
const char* const kSymbolsOne[] = {
    "1⃣", "2⃣", "3⃣", "4⃣", "5⃣", "6⃣", "7⃣", "8⃣", "9⃣", "0⃣", "🔟", "🔢", "#⃣", "🔣", "⬆", "⬇", "⬅",  "➡",  "🔠", "🔡", "🔤", "↗",
    "↖", "↘", "↙", "↔", "↕", "🔄", "◀", "▶", "🔼", "🔽", "↩", "↪", "ℹ", "⏪", "⏩", "⏫", "⏬",  "⤵",  "⤴", "🆗", "🔀", "🔁",
    "🔂", "🆕", "🆙", "🆒", "🆓", "🆖", "📶", "🎦", "🈁", "🈯", "🈳", "🈵", "🈴", "🈲", "🉐", "🈹", "🈺",  "🈶",  "🈚", "🚻", "🚹", "🚺",
    "🚼", "🚾", "🚰", "🚮", "🅿", "♿", "🚭", "🈷", "🈸", "🈂", "Ⓜ", "🛂", "🛄", "🛅", "🛃", "🉑", "㊙", "㊗", "🆑", "🆘", "🆔", "🚫",
    "🔞", "📵", "🚯", "🚱", "🚳", "🚷", "🚸", "⛔", "✳", "❇", "❎", "✅", "✴", "💟", "🆚", "📳", "📴",  "🅰",  "🅱", "🆎", "🅾", "💠",
    "➿", "♻", "♈", "♉", "♊", "♋", "♌", "♍", "♎", "♏", "♐", "♑", "♒", "♓", "⛎", "🔯", "🏧",  "💹",  "💲", "💱",
};
const char* const kSymbolsTwo[] = {
    "❗",  "❓", "❌",      "❕",      "❔",      "⭕",      "🔝",      "🔚",      "🔙", "🔛", "🔜", "🔃",      "🕛",
    "🕧",  "🕐", "🕜",      "🕑",      "🕝",      "🕒",      "🕞",      "🕓",      "🕟", "🕔", "🕠", "🕕",      "🕖",
    "🕗",  "🕘", "🕙",      "🕚",      "🕡",      "🕢",      "🕣",      "🕤",      "🕥", "🕦", "✖", "➕",      "➖",
    "➗",  "♠", "♥",      "♣",      "♦",      "💮",      "💯",      "✔",      "☑", "🔘", "🔗", "➰",      "〰",
    "〽", "🔱", "◼️", "◻️", "◾️", "◽️", "▪️", "▫️", "🔺", "🔲", "🔳", "⚫️", "⚪️",
    "🔴",  "🔵", "🔻",      "⬜️", "⬛️", "🔶",      "🔷",      "🔸",      "🔹",
};

// The most-used list's seed, before the user has picked any emoji. Five entries carry U+FE0F
// (emoji presentation), so they differ from the category tables' bare symbols.
const char* const kCommonEmoji[] = {
    "😍", "😂",      "😒",      "☺️", "😊", "😘",      "😭", "😩", "😔",      "😉", "😏", "😴", "😎", "😐", "😋",
    "😜", "😡",      "😈",      "👌",      "👍", "✌️", "👊", "🙌", "🙏",      "👀", "🙅", "💁", "🙈", "🙊", "💩",
    "💖", "💔",      "❤️", "💕",      "💋", "💦",      "✨", "💯", "☀️", "🌚", "🎶", "📱", "🌸", "🌹", "👻",
    "🔫", "☕️", "🍕",      "🚗",      "🚲", "🍒",      "🍇", "🍉", "🍓",      "🍑", "🍈", "🍌", "🍐",
};

// Shown as text unless followed by the variation selector, so they are stored with it.
const char32_t kProblemSymbolScalars[] = {0x00A9, 0x00AE, 0x2122, 0x203C, 0x2049};

template <std::size_t N>
void append(std::vector<std::string>& to, const char* const (&entries)[N]) {
  to.insert(to.end(), std::begin(entries), std::end(entries));
}

}  // namespace

std::string add_emoji_variation_selector(std::string_view toCharacter) {
  return std::string(toCharacter) + "\xEF\xB8\x8F";
}

const std::vector<std::string>& EMOJI_PEOPLE_ARRAY() {
  static const std::vector<std::string> table(std::begin(kPeople), std::end(kPeople));
  return table;
}

const std::vector<std::string>& EMOJI_NATURE_ARRAY() {
  static const std::vector<std::string> table(std::begin(kNature), std::end(kNature));
  return table;
}

const std::vector<std::string>& EMOJI_OBJECTS_ARRAY() {
  static const std::vector<std::string> table(std::begin(kObjects), std::end(kObjects));
  return table;
}

const std::vector<std::string>& EMOJI_PLACES_ARRAY() {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> t;
    append(t, kPlaces);
    append(t, kFlags);
    return t;
  }();
  return table;
}

const std::vector<std::string>& EMOJI_SYMBOLS_ARRAY() {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> t;
    append(t, kSymbolsOne);
    for (char32_t c : kProblemSymbolScalars) {
      std::string scalar;
      platform::appendUTF8(scalar, c);
      t.push_back(add_emoji_variation_selector(scalar));
    }
    append(t, kSymbolsTwo);
    return t;
  }();
  return table;
}

const std::vector<std::string>& EMOJI_ALL_ARRAY() {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> t;
    for (const auto* part : {&EMOJI_PEOPLE_ARRAY(), &EMOJI_NATURE_ARRAY(), &EMOJI_OBJECTS_ARRAY(),
                             &EMOJI_PLACES_ARRAY(), &EMOJI_SYMBOLS_ARRAY()}) {
      t.insert(t.end(), part->begin(), part->end());
    }
    return t;
  }();
  return table;
}

const std::unordered_map<std::string, bool>& EMOJI_ALL_DICTIONARY() {
  static const std::unordered_map<std::string, bool> table = [] {
    std::unordered_map<std::string, bool> t;
    for (const auto& e : EMOJI_ALL_ARRAY()) t.emplace(e, true);
    return t;
  }();
  return table;
}

const std::vector<std::string>& PLACEHOLDER_COMMON_EMOJI() {
  static const std::vector<std::string> table(std::begin(kCommonEmoji), std::end(kCommonEmoji));
  return table;
}

std::string emojiPresentationForm(std::string_view text) {
  return platform::codePoints(text).size() == 1 ? add_emoji_variation_selector(text) : std::string(text);
}

}  // namespace orvala
