/*
 * Ranks emoji for a text from two sources: score blobs attached to vocabulary words, and contexts
 * learned in an SQLite file. Positions in the sorted emoji table tie the blob half together: the
 * encoder orders pairs by them, the decoder checks that order, and the prediction sums scores in
 * an array indexed by them. Slots that no word supports can then be given to recently used emoji.
 * The learner stores context and emoji rows, keeps the newest ones up to its capacity, and answers
 * full-text queries ranked by hit count or tf-idf. Both halves return a scored group that owns its
 * strings and goes back through feScoredEmojiGroupFree.
 */
#include "emoji.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "Platform/foundation/Log.h"
#include "recents.h"
#include "schema.h"
#include "util.h"
#include "vocab.h"

// =============================================================================================
// The emoji table

const char* const feEmojis[FE_EMOJI_COUNT] = {
    "‼",  "⁉",  "™",  "ℹ",  "↔",  "↕", "↖", "↗", "↘", "↙", "↩", "↪",  "⌚",  "⌛",  "⏩",  "⏪",  "⏫",  "⏬",  "⏰",  "⏳",
    "Ⓜ",  "▪",  "▫",  "▶",  "◀",  "◻", "◼", "◽", "◾", "☀", "☁", "☎",  "☑",  "☔",  "☕",  "☝",  "☺",  "♈",  "♉",  "♊",
    "♋",  "♌",  "♍",  "♎",  "♏",  "♐", "♑", "♒", "♓", "♠", "♣", "♥",  "♦",  "♨",  "♻",  "♿",  "⚓",  "⚠",  "⚡",  "⚪",
    "⚫",  "⚽",  "⚾",  "⛄",  "⛅",  "⛎", "⛔", "⛪", "⛲", "⛳", "⛵", "⛺",  "⛽",  "✂",  "✅",  "✈",  "✉",  "✊",  "✋",  "✌",
    "✏",  "✒",  "✔",  "✖",  "✨",  "✳", "✴", "❄", "❇", "❌", "❎", "❓",  "❔",  "❕",  "❗",  "❤",  "➕",  "➖",  "➗",  "➡",
    "➰",  "➿",  "⤴",  "⤵",  "⬅",  "⬆", "⬇", "⬛", "⬜", "⭐", "⭕", "〰", "〽", "㊗", "㊙", "🀄",  "🃏",  "🅰",  "🅱",  "🅾",
    "🅿",  "🆎",  "🆑",  "🆒",  "🆓",  "🆔", "🆕", "🆖", "🆗", "🆘", "🆙", "🆚",  "🇨🇦", "🇨🇭", "🇨🇳", "🇩🇪", "🇪🇸", "🇫🇷", "🇬🇧", "🇮🇹",
    "🇯🇵", "🇰🇷", "🇳🇴", "🇷🇺", "🇺🇸", "🈁", "🈂", "🈚", "🈯", "🈲", "🈳", "🈴",  "🈵",  "🈶",  "🈷",  "🈸",  "🈹",  "🈺",  "🉐",  "🉑",
    "🌀",  "🌁",  "🌂",  "🌃",  "🌄",  "🌅", "🌆", "🌇", "🌈", "🌉", "🌊", "🌋",  "🌌",  "🌍",  "🌎",  "🌏",  "🌐",  "🌑",  "🌒",  "🌓",
    "🌔",  "🌕",  "🌖",  "🌗",  "🌘",  "🌙", "🌚", "🌛", "🌜", "🌝", "🌞", "🌟",  "🌠",  "🌰",  "🌱",  "🌲",  "🌳",  "🌴",  "🌵",  "🌷",
    "🌸",  "🌹",  "🌺",  "🌻",  "🌼",  "🌽", "🌾", "🌿", "🍀", "🍁", "🍂", "🍃",  "🍄",  "🍅",  "🍆",  "🍇",  "🍈",  "🍉",  "🍊",  "🍋",
    "🍌",  "🍍",  "🍎",  "🍏",  "🍐",  "🍑", "🍒", "🍓", "🍔", "🍕", "🍖", "🍗",  "🍘",  "🍙",  "🍚",  "🍛",  "🍜",  "🍝",  "🍞",  "🍟",
    "🍠",  "🍡",  "🍢",  "🍣",  "🍤",  "🍥", "🍦", "🍧", "🍨", "🍩", "🍪", "🍫",  "🍬",  "🍭",  "🍮",  "🍯",  "🍰",  "🍱",  "🍲",  "🍳",
    "🍴",  "🍵",  "🍶",  "🍷",  "🍸",  "🍹", "🍺", "🍻", "🍼", "🎀", "🎁", "🎂",  "🎃",  "🎄",  "🎅",  "🎆",  "🎇",  "🎈",  "🎉",  "🎊",
    "🎋",  "🎌",  "🎍",  "🎎",  "🎏",  "🎐", "🎑", "🎒", "🎓", "🎠", "🎡", "🎢",  "🎣",  "🎤",  "🎥",  "🎦",  "🎧",  "🎨",  "🎩",  "🎪",
    "🎫",  "🎬",  "🎭",  "🎮",  "🎯",  "🎰", "🎱", "🎲", "🎳", "🎴", "🎵", "🎶",  "🎷",  "🎸",  "🎹",  "🎺",  "🎻",  "🎼",  "🎽",  "🎾",
    "🎿",  "🏀",  "🏁",  "🏂",  "🏃",  "🏄", "🏆", "🏇", "🏈", "🏉", "🏊", "🏠",  "🏡",  "🏢",  "🏣",  "🏤",  "🏥",  "🏦",  "🏧",  "🏨",
    "🏩",  "🏪",  "🏫",  "🏬",  "🏭",  "🏮", "🏯", "🏰", "🐀", "🐁", "🐂", "🐃",  "🐄",  "🐅",  "🐆",  "🐇",  "🐈",  "🐉",  "🐊",  "🐋",
    "🐌",  "🐍",  "🐎",  "🐏",  "🐐",  "🐑", "🐒", "🐓", "🐔", "🐕", "🐖", "🐗",  "🐘",  "🐙",  "🐚",  "🐛",  "🐜",  "🐝",  "🐞",  "🐟",
    "🐠",  "🐡",  "🐢",  "🐣",  "🐤",  "🐥", "🐦", "🐧", "🐨", "🐩", "🐪", "🐫",  "🐬",  "🐭",  "🐮",  "🐯",  "🐰",  "🐱",  "🐲",  "🐳",
    "🐴",  "🐵",  "🐶",  "🐷",  "🐸",  "🐹", "🐺", "🐻", "🐼", "🐽", "🐾", "👀",  "👂",  "👃",  "👄",  "👅",  "👆",  "👇",  "👈",  "👉",
    "👊",  "👋",  "👌",  "👍",  "👎",  "👏", "👐", "👑", "👒", "👓", "👔", "👕",  "👖",  "👗",  "👘",  "👙",  "👚",  "👛",  "👜",  "👝",
    "👞",  "👟",  "👠",  "👡",  "👢",  "👣", "👤", "👥", "👦", "👧", "👨", "👩",  "👪",  "👫",  "👬",  "👭",  "👮",  "👯",  "👰",  "👱",
    "👲",  "👳",  "👴",  "👵",  "👶",  "👷", "👸", "👹", "👺", "👻", "👼", "👽",  "👾",  "👿",  "💀",  "💁",  "💂",  "💃",  "💄",  "💅",
    "💆",  "💇",  "💈",  "💉",  "💊",  "💋", "💌", "💍", "💎", "💏", "💐", "💑",  "💒",  "💓",  "💔",  "💕",  "💖",  "💗",  "💘",  "💙",
    "💚",  "💛",  "💜",  "💝",  "💞",  "💟", "💠", "💡", "💢", "💣", "💤", "💥",  "💦",  "💧",  "💨",  "💩",  "💪",  "💫",  "💬",  "💭",
    "💮",  "💯",  "💰",  "💱",  "💲",  "💳", "💴", "💵", "💶", "💷", "💸", "💹",  "💺",  "💻",  "💼",  "💽",  "💾",  "💿",  "📀",  "📁",
    "📂",  "📃",  "📄",  "📅",  "📆",  "📇", "📈", "📉", "📊", "📋", "📌", "📍",  "📎",  "📏",  "📐",  "📑",  "📒",  "📓",  "📔",  "📕",
    "📖",  "📗",  "📘",  "📙",  "📚",  "📛", "📜", "📝", "📞", "📟", "📠", "📡",  "📢",  "📣",  "📤",  "📥",  "📦",  "📧",  "📨",  "📩",
    "📪",  "📫",  "📬",  "📭",  "📮",  "📯", "📰", "📱", "📲", "📳", "📴", "📵",  "📶",  "📷",  "📹",  "📺",  "📻",  "📼",  "🔀",  "🔁",
    "🔂",  "🔃",  "🔄",  "🔅",  "🔆",  "🔇", "🔈", "🔉", "🔊", "🔋", "🔌", "🔍",  "🔎",  "🔏",  "🔐",  "🔑",  "🔒",  "🔓",  "🔔",  "🔕",
    "🔖",  "🔗",  "🔘",  "🔙",  "🔚",  "🔛", "🔜", "🔝", "🔞", "🔟", "🔠", "🔡",  "🔢",  "🔣",  "🔤",  "🔥",  "🔦",  "🔧",  "🔨",  "🔩",
    "🔪",  "🔫",  "🔬",  "🔭",  "🔮",  "🔯", "🔰", "🔱", "🔲", "🔳", "🔴", "🔵",  "🔶",  "🔷",  "🔸",  "🔹",  "🔺",  "🔻",  "🔼",  "🔽",
    "🕐",  "🕑",  "🕒",  "🕓",  "🕔",  "🕕", "🕖", "🕗", "🕘", "🕙", "🕚", "🕛",  "🕜",  "🕝",  "🕞",  "🕟",  "🕠",  "🕡",  "🕢",  "🕣",
    "🕤",  "🕥",  "🕦",  "🕧",  "🗻",  "🗼", "🗽", "🗾", "🗿", "😀", "😁", "😂",  "😃",  "😄",  "😅",  "😆",  "😇",  "😈",  "😉",  "😊",
    "😋",  "😌",  "😍",  "😎",  "😏",  "😐", "😑", "😒", "😓", "😔", "😕", "😖",  "😗",  "😘",  "😙",  "😚",  "😛",  "😜",  "😝",  "😞",
    "😟",  "😠",  "😡",  "😢",  "😣",  "😤", "😥", "😦", "😧", "😨", "😩", "😪",  "😫",  "😬",  "😭",  "😮",  "😯",  "😰",  "😱",  "😲",
    "😳",  "😴",  "😵",  "😶",  "😷",  "😸", "😹", "😺", "😻", "😼", "😽", "😾",  "😿",  "🙀",  "🙅",  "🙆",  "🙇",  "🙈",  "🙉",  "🙊",
    "🙋",  "🙌",  "🙍",  "🙎",  "🙏",  "🚀", "🚁", "🚂", "🚃", "🚄", "🚅", "🚆",  "🚇",  "🚈",  "🚉",  "🚊",  "🚋",  "🚌",  "🚍",  "🚎",
    "🚏",  "🚐",  "🚑",  "🚒",  "🚓",  "🚔", "🚕", "🚖", "🚗", "🚘", "🚙", "🚚",  "🚛",  "🚜",  "🚝",  "🚞",  "🚟",  "🚠",  "🚡",  "🚢",
    "🚣",  "🚤",  "🚥",  "🚦",  "🚧",  "🚨", "🚩", "🚪", "🚫", "🚬", "🚭", "🚮",  "🚯",  "🚰",  "🚱",  "🚲",  "🚳",  "🚴",  "🚵",  "🚶",
    "🚷",  "🚸",  "🚹",  "🚺",  "🚻",  "🚼", "🚽", "🚾", "🚿", "🛀", "🛁", "🛂",  "🛃",  "🛄",  "🛅",
};

// Bounds the work on long texts. The floor of 0.2 in the weight of feVocabPredictEmoji means that
// distance alone never silences a word, so this limit is what ends the influence of older ones.
const int maxWordsBack = 12;

// Binary search, so the table must stay sorted by strcmp, which compares bytes as unsigned and
// therefore follows code point order for UTF-8. An entry added out of order could hide itself and
// its neighbours. The match is exact: an emoji spelled with a variation selector gives -1 here, as
// do null and unknown strings.
int feEmojiIndex(const char* emoji) {
  if (emoji == nullptr) {
    return -1;
  }
  const char* const* end = feEmojis + FE_EMOJI_COUNT;
  const char* const* found =
      std::lower_bound(feEmojis, end, emoji, [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
  return found != end && std::strcmp(*found, emoji) == 0 ? static_cast<int>(found - feEmojis) : -1;
}

// =============================================================================================
// Emoji blobs

namespace {

// Separates emoji that some word supported from the zero-score padding that feVocabPredictEmoji
// returns when too few have support. feFillEmojiResultsWithRecents treats a score at or below this
// as a free slot.
constexpr float kMinSupportedScore = 1e-9f;

// `emoji` without its variation selectors (U+FE0F, EF B8 8F).
std::string withoutVariationSelectors(const char* emoji) {
  std::string out;
  for (const char* p = emoji; *p != '\0'; p++) {
    // strncmp stops at the terminator, so a string that ends in the middle of a selector is not
    // read past its end. On a match, the step of two plus the loop's own increment passes over the
    // three bytes.
    if (std::strncmp(p, emojiVariationSelectorUTF8, 3) == 0) {
      p += 2;
      continue;
    }
    out.push_back(*p);
  }
  return out;
}

// Skipped means that the item was well formed but of an unusable type and has been consumed, so
// reading can go on with the next item. Malformed gives up the whole blob, because the position of
// later items can no longer be relied on.
enum class ItemRead { Ok, Skipped, Malformed };

// Skips one item that is not a pair element of the right type. Nested arrays and maps have no
// place in a blob, so they make it malformed.
bool skipFlatItem(FeBufferReadInfo* r) {
  FeMsgpackObject o;
  if (!feMsgpackReadObject(r, &o)) {
    return false;
  }
  switch (o.type) {
    case FE_MSGPACK_FIXARRAY:
    case FE_MSGPACK_ARRAY16:
    case FE_MSGPACK_ARRAY32:
    case FE_MSGPACK_FIXMAP:
    case FE_MSGPACK_MAP16:
    case FE_MSGPACK_MAP32:
      return false;
    case FE_MSGPACK_FIXSTR:
    case FE_MSGPACK_STR8:
    case FE_MSGPACK_STR16:
    case FE_MSGPACK_STR32:
    case FE_MSGPACK_BIN8:
    case FE_MSGPACK_BIN16:
    case FE_MSGPACK_BIN32:
    case FE_MSGPACK_EXT8:
    case FE_MSGPACK_EXT16:
    case FE_MSGPACK_EXT32:
    case FE_MSGPACK_FIXEXT1:
    case FE_MSGPACK_FIXEXT2:
    case FE_MSGPACK_FIXEXT4:
    case FE_MSGPACK_FIXEXT8:
    case FE_MSGPACK_FIXEXT16:
      // Reading the object has consumed its header, and the payload of `size` bytes still lies
      // ahead. Comparing with the bytes that remain, instead of adding the size to the position,
      // keeps a huge announced length from wrapping the sum.
      if (r->size - r->position < o.as.size) {
        return false;
      }
      r->position += o.as.size;
      return true;
    // Numbers, booleans and nil have no payload after what the object read consumed, so the
    // position is already at the next item.
    default:
      return true;
  }
}

// Reads the emoji of a pair into `buf`. Skipped: not a string (the item is passed over).
ItemRead readPairEmoji(FeBufferReadInfo* r, char* buf, uint32_t capacity) {
  if (feMsgpackReadStr(r, buf, capacity, nullptr)) {
    return ItemRead::Ok;
  }
  // The header is read a second time here to learn the length, which relies on the failed string
  // read having left the position at the start of the item. The emptied buffer matches no table
  // entry, so feEmojiBlobDecode handles it like an emoji it does not know: accepted in the last
  // pair, an error before that.
  if (r->error == FE_MSGPACK_TOO_LONG) {
    // Too long for any table emoji: a string nonetheless, read past it as an unknown one.
    buf[0] = '\0';
    FeMsgpackObject o;
    feMsgpackReadObject(r, &o);
    if (r->size - r->position < o.as.size) {
      return ItemRead::Malformed;
    }
    r->position += o.as.size;
    return ItemRead::Ok;
  }
  if (r->error == FE_MSGPACK_WRONG_TYPE) {
    return skipFlatItem(r) ? ItemRead::Skipped : ItemRead::Malformed;
  }
  return ItemRead::Malformed;
}

// Returns the score of a pair. NaN and infinity make the blob malformed, since one such value
// added to a sum in addWordSupport would spoil the ranking. A value of another flat type is passed
// over, which drops this pair but keeps the rest.
ItemRead readPairScore(FeBufferReadInfo* r, float* score) {
  if (feMsgpackReadFloat(r, score)) {
    return std::isfinite(*score) ? ItemRead::Ok : ItemRead::Malformed;
  }
  if (r->error == FE_MSGPACK_WRONG_TYPE) {
    return skipFlatItem(r) ? ItemRead::Skipped : ItemRead::Malformed;
  }
  return ItemRead::Malformed;
}

}  // namespace

// For emoji from outside, which may be written with or without the selector. The table holds the
// bare forms, so both spellings reach the same index.
int feEmojiIndexIgnoringSelectors(const char* emoji) {
  return emoji != nullptr ? feEmojiIndex(withoutVariationSelectors(emoji).c_str()) : -1;
}

// Builds a msgpack array of alternating emoji and score, in table order. The input may come in any
// order, but one null, non-finite, unknown or repeated entry rejects the whole list with null and
// a length of 0. A count of 0 is valid and yields an encoded empty array, not null. The caller
// owns the returned bytes.
uint8_t* feEmojiBlobEncode(const FeEmojiScore* scores, int count, size_t* outLength) {
  if (outLength != nullptr) {
    *outLength = 0;
  }
  if (count < 0 || (count > 0 && scores == nullptr)) {
    return nullptr;
  }
  std::vector<FeEmojiBlobPair> pairs;
  pairs.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; i++) {
    if (scores[i].emoji == nullptr || !std::isfinite(scores[i].score)) {
      return nullptr;
    }
    int index = feEmojiIndexIgnoringSelectors(scores[i].emoji);
    if (index < 0) {
      return nullptr;
    }
    pairs.push_back({index, scores[i].score});
  }
  // feEmojiBlobDecode accepts strictly rising table positions only, and the sort also places
  // duplicates side by side for the check below. Two spellings of one emoji, with and without the
  // selector, share an index and count as duplicates.
  std::sort(pairs.begin(), pairs.end(),
            [](const FeEmojiBlobPair& a, const FeEmojiBlobPair& b) { return a.index < b.index; });
  for (size_t i = 1; i < pairs.size(); i++) {
    if (pairs[i].index == pairs[i - 1].index) {
      return nullptr;
    }
  }

  FeBufferWriteInfo* writer = feBufferWriteInfoCreate(16 + pairs.size() * 10);
  bool written = feMsgpackWriteArrayHeader(writer, static_cast<uint32_t>(pairs.size() * 2));
  for (const FeEmojiBlobPair& pair : pairs) {
    // The table's spelling is written, not the caller's, because the decoder looks emoji up
    // exactly and would not find one that carries a selector. Storing text instead of the index
    // keeps a blob readable when positions shift as the table grows.
    const char* emoji = feEmojis[pair.index];
    written = written && feMsgpackWriteStr(writer, emoji, static_cast<uint32_t>(std::strlen(emoji))) &&
              feMsgpackWriteFloat(writer, pair.score);
  }
  FE_ASSERT(written);
  size_t length = 0;
  // Takes the bytes out of the writer before it is freed, so that they outlive it.
  uint8_t* bytes = feBufferWriteInfoTakeData(writer, &length);
  feBufferWriteInfoFree(&writer);
  if (outLength != nullptr) {
    *outLength = length;
  }
  return bytes;
}

// Returns the number of pairs written to `out`, or -1 for a malformed blob, in which case `out`
// may already hold some pairs and must be ignored. Since accepted positions strictly rise, there
// are never more than FE_EMOJI_COUNT of them; a caller that gives `out` that much room, as
// feVocabPredictEmoji does, cannot overrun it.
int feEmojiBlobDecode(const void* blob, size_t length, FeEmojiBlobPair* out) {
  if (blob == nullptr) {
    return -1;
  }
  FeBufferReadInfo r = feBufferReadInfoMake(blob, length);
  uint32_t items = 0;
  // The array is flat, emoji and score in turn, so an odd number of items leaves an emoji without
  // a score.
  if (!feMsgpackReadArrayHeader(&r, &items) || items % 2 != 0) {
    return -1;
  }
  uint32_t pairCount = items / 2;
  int found = 0;
  int cursor = 0;  // the next table position a pair may name
  char emoji[FE_EMOJI_BLOB_MAX_EMOJI_BYTES + 1];
  for (uint32_t pair = 0; pair < pairCount; pair++) {
    ItemRead emojiRead = readPairEmoji(&r, emoji, sizeof emoji);
    if (emojiRead == ItemRead::Malformed) {
      return -1;
    }
    float score = 0;
    // When the emoji slot held something else, its partner is consumed whatever its flat type, so
    // that the next round starts on an emoji again and not on a score.
    ItemRead scoreRead = emojiRead == ItemRead::Skipped ? (skipFlatItem(&r) ? ItemRead::Skipped : ItemRead::Malformed)
                                                        : readPairScore(&r, &score);
    if (scoreRead == ItemRead::Malformed) {
      return -1;
    }
    // A dropped pair leaves the cursor alone and is not checked for order.
    if (emojiRead == ItemRead::Skipped || scoreRead == ItemRead::Skipped) {
      continue;
    }
    int index = feEmojiIndex(emoji);
    if (index < 0 && pair + 1 == pairCount) {
      break;  // an emoji newer than the table, at the end: nothing follows it to misplace
    }
    // One comparison covers three cases because the cursor starts at 0 and then stays one past the
    // last accepted position. After index 4 the cursor is 5: a second 4 or an earlier 2 is below
    // it, and so is the -1 of an unknown emoji.
    if (index < cursor) {  // unknown, repeated or out of order
      return -1;
    }
    out[found++] = {index, score};
    cursor = index + 1;
  }
  return found;
}

// =============================================================================================
// Scored emoji groups

FeScoredEmojiGroup* feScoredEmojiGroupCreate(int capacity) {
  auto* group = static_cast<FeScoredEmojiGroup*>(feCalloc(1, sizeof(FeScoredEmojiGroup)));
  group->capacity = capacity > 0 ? capacity : 0;
  group->items = static_cast<FeScoredEmoji*>(feCalloc(static_cast<size_t>(group->capacity) + 1, sizeof(FeScoredEmoji)));
  return group;
}

void feScoredEmojiGroupAppend(FeScoredEmojiGroup* group, const char* emoji, float score) {
  if (group->count == group->capacity) {
    // Grows by half, but by at least one, without which a capacity of 0 or 1 would never increase.
    // From 0 the capacities run 1, 2, 3, 4, 6.
    int grown = group->capacity + std::max(1, group->capacity / 2);
    group->items =
        static_cast<FeScoredEmoji*>(feRealloc(group->items, static_cast<size_t>(grown) * sizeof(FeScoredEmoji)));
    group->capacity = grown;
  }
  // The group stores its own copy, so the caller keeps ownership of `emoji`. Null is stored as an
  // empty string.
  group->items[group->count++] = {feStrdup(emoji != nullptr ? emoji : ""), score};
}

// Frees the strings before the array that points to them, then clears the caller's pointer, so
// that a second call does nothing.
void feScoredEmojiGroupFree(FeScoredEmojiGroup** group) {
  if (group == nullptr || *group == nullptr) {
    return;
  }
  for (int i = 0; i < (*group)->count; i++) {
    std::free((*group)->items[i].emoji);
  }
  std::free((*group)->items);
  std::free(*group);
  *group = nullptr;
}

// =============================================================================================
// Prediction

namespace {

// Appends `emoji` with variation selectors added.
void appendDisplayed(FeScoredEmojiGroup* group, const char* emoji, float score) {
  char* displayed = nullptr;
  feAddVariationSelectors(emoji, &displayed);
  feScoredEmojiGroupAppend(group, displayed, score);
  std::free(displayed);
}

// Adds weight × score of every emoji in the word's blob; a word without a blob, or with a
// malformed one, adds nothing.
void addWordSupport(FeVocab* vocab, const char* word, float weight, float* scores, FeEmojiBlobPair* pairs) {
  uint8_t* blob = nullptr;
  int length = 0;
  if (!feVocabEmojiBlobForWord(vocab, word, &blob, &length)) {
    return;
  }
  // A negative length would turn into an enormous size_t, hence the lower bound of 0. The pairs
  // hold indices and no pointers into the blob, so the blob can be freed before they are used. A
  // malformed blob gives -1, and the loop does not run.
  int count = feEmojiBlobDecode(blob, static_cast<size_t>(std::max(length, 0)), pairs);
  std::free(blob);
  for (int i = 0; i < count; i++) {
    scores[pairs[i].index] += weight * pairs[i].score;
  }
}

}  // namespace

// Returns `count` emoji, at most the whole table, best first. When fewer have support, the rest
// are padding with score 0 in table order, meant to be replaced by feFillEmojiResultsWithRecents.
// A null vocabulary or a count of 0 or less gives an empty group, never null. A null text counts
// as empty and yields nothing but padding.
FeScoredEmojiGroup* feVocabPredictEmoji(FeVocab* vocab, const char* text, int count) {
  int wanted = std::clamp(count, 0, FE_EMOJI_COUNT);
  FeScoredEmojiGroup* results = feScoredEmojiGroupCreate(std::max(count, 0));
  if (vocab == nullptr || wanted == 0) {
    return results;
  }
  std::vector<float> scores(FE_EMOJI_COUNT, 0.0f);
  std::vector<FeEmojiBlobPair> pairs(FE_EMOJI_COUNT);
  char** tokens = nullptr;
  int tokenCount = feTokenizeStringIntoASCIIWordsOnly(text != nullptr ? text : "", &tokens);
  // Visits the last twelve tokens. With 15 tokens it starts at index 3, and with 5 the lower bound
  // makes it start at 0.
  for (int i = std::max(0, tokenCount - maxWordsBack); i < tokenCount; i++) {
    float distance = static_cast<float>(tokenCount - 1 - i);
    // Later words weigh more. The last word gets 1 + 0.2 = 1.2, the one before it about 0.81, the
    // one before that about 0.57, and the twelfth from the end about 0.20.
    float weight = std::exp(-0.5f * distance) + 0.2f;
    addWordSupport(vocab, tokens[i], weight, scores.data(), pairs.data());
  }
  feTokenArrayFree(&tokens, tokenCount);

  std::vector<int> order(FE_EMOJI_COUNT);
  std::iota(order.begin(), order.end(), 0);
  // Sorts indices, so that a score and its emoji stay paired through the table position. Stability
  // makes ties fall in table order, which keeps results repeatable, above all among the many zero
  // scores.
  std::stable_sort(order.begin(), order.end(), [&scores](int a, int b) { return scores[a] > scores[b]; });
  for (int i = 0; i < wanted; i++) {
    appendDisplayed(results, feEmojis[order[i]], scores[order[i]]);
  }
  return results;
}

// Goes through the first `count` slots: a supported prediction stays where it is, and any other
// slot takes the next recent entry. For scores 0.9, 0, 0 and recents A, B the outcome is the
// prediction, A, B. With A alone it is two items, because a free slot without a recent disappears,
// so the group may end up shorter than `count`. Recents are not compared with the predictions that
// stay.
void feFillEmojiResultsWithRecents(FeRecentBuffer* recents, FeScoredEmojiGroup* results, int count) {
  if (results == nullptr || count <= 0) {
    return;
  }
  FeRecentsArray* top = feRecentTopN(recents, count);
  int nextRecent = 0;
  std::vector<FeScoredEmoji> filled;
  filled.reserve(static_cast<size_t>(std::max(count, results->count)));
  for (int slot = 0; slot < count; slot++) {
    // Kept strings change hands as bare pointers, from the group to `filled` and back again at the
    // end. They must be neither copied nor freed on the way.
    if (slot < results->count && results->items[slot].score > kMinSupportedScore) {
      filled.push_back(results->items[slot]);
      continue;
    }
    // A replaced string has no other owner, so it is freed here. Until `filled` is copied back,
    // the group's array still holds this stale pointer, so the function must not return early
    // between the two.
    if (slot < results->count) {
      std::free(results->items[slot].emoji);
    }
    if (nextRecent < top->count) {
      const FeRecentEntry& recent = top->entries[nextRecent++];
      char* displayed = nullptr;
      feAddVariationSelectors(recent.text, &displayed);
      filled.push_back({displayed, static_cast<float>(recent.score)});
    }
  }
  // Items beyond `count` are carried over untouched, whatever their score. Dropping them here
  // would leak their strings.
  for (int slot = count; slot < results->count; slot++) {
    filled.push_back(results->items[slot]);
  }
  feRecentsArrayFree(&top);

  // The array must have room before the copy, as recents can add items that the group did not
  // have, for instance when it came in empty with a small capacity.
  if (static_cast<int>(filled.size()) > results->capacity) {
    results->items = static_cast<FeScoredEmoji*>(feRealloc(results->items, filled.size() * sizeof(FeScoredEmoji)));
    results->capacity = static_cast<int>(filled.size());
  }
  std::copy(filled.begin(), filled.end(), results->items);
  results->count = static_cast<int>(filled.size());
}

// Still useful without a vocabulary: the prediction is then empty and the slots are filled from
// recents alone. The caller frees the group.
FeScoredEmojiGroup* fePredictEmojiWithRecents(FeVocab* vocab, FeRecentBuffer* recents, const char* text, int count) {
  FeScoredEmojiGroup* results = feVocabPredictEmoji(vocab, text, count);
  feFillEmojiResultsWithRecents(recents, results, count);
  return results;
}

// =============================================================================================
// The emoji learner

namespace {

// The full-text table `contexts` takes its text from learnedEmoji, so the triggers are what keeps
// its index in step. The removal triggers run BEFORE the change because FTS4 needs the old text,
// still in the row, to find the index entries to remove; run afterwards, they would leave stale
// entries. The docid equals the row's id, which the ranking queries join on. AUTOINCREMENT never
// reuses an id, so a higher id means learned later.
constexpr const char* kLearnerSchemaSql =
    "CREATE TABLE IF NOT EXISTS learnedEmoji (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "context TEXT, emoji TEXT);"
    "CREATE INDEX IF NOT EXISTS emojiIndex ON learnedEmoji(emoji);"
    "CREATE VIRTUAL TABLE IF NOT EXISTS contexts USING fts4(content='learnedEmoji', context);"
    "CREATE TRIGGER IF NOT EXISTS emoji_bu BEFORE UPDATE ON learnedEmoji BEGIN "
    "DELETE FROM contexts WHERE docid=old.rowid; END;"
    "CREATE TRIGGER IF NOT EXISTS emoji_bd BEFORE DELETE ON learnedEmoji BEGIN "
    "DELETE FROM contexts WHERE docid=old.rowid; END;"
    "CREATE TRIGGER IF NOT EXISTS emoji_au AFTER UPDATE ON learnedEmoji BEGIN "
    "INSERT INTO contexts(docid, context) VALUES(new.rowid, new.context); END;"
    "CREATE TRIGGER IF NOT EXISTS emoji_ai AFTER INSERT ON learnedEmoji BEGIN "
    "INSERT INTO contexts(docid, context) VALUES(new.rowid, new.context); END;";
constexpr const char* kLearnerInsertSql = "INSERT INTO learnedEmoji(context, emoji) VALUES (?,?)";
// The subquery finds the newest row that no longer fits. With a capacity of 3 and ids 1 to 5,
// skipping 5, 4 and 3 gives 2, and rows 1 and 2 go. With 3 rows or fewer the subquery is NULL, and
// a comparison with NULL deletes nothing.
constexpr const char* kLearnerPruneSql =
    "DELETE FROM learnedEmoji WHERE id <= "
    "(SELECT id FROM learnedEmoji ORDER BY id DESC LIMIT 1 OFFSET ?)";
// Ranks each stored context that matches, then adds the ranks up per emoji, so an emoji gains both
// from better matches and from having been learned more often. Equal sums are settled in favour of
// the emoji learned most recently.
constexpr const char* kBagQuerySql =
    "SELECT emoji, SUM(rank) AS ranksum FROM learnedEmoji JOIN "
    "(SELECT docid, bagrank(matchinfo(contexts)) AS rank FROM contexts WHERE context MATCH ? "
    "ORDER BY rank DESC) AS rankTable ON rankTable.docid=learnedEmoji.id "
    "GROUP BY emoji ORDER BY ranksum DESC, MAX(learnedEmoji.id) DESC LIMIT ?";
// tf-idf needs the number of stored contexts too, hence the 'n' in the matchinfo format.
constexpr const char* kTfIdfQuerySql =
    "SELECT emoji, SUM(rank) AS ranksum FROM learnedEmoji JOIN "
    "(SELECT docid, tfidfrank(matchinfo(contexts, 'pcnx')) AS rank FROM contexts "
    "WHERE context MATCH ? ORDER BY rank DESC) AS rankTable ON rankTable.docid=learnedEmoji.id "
    "GROUP BY emoji ORDER BY ranksum DESC, MAX(learnedEmoji.id) DESC LIMIT ?";

// A matchinfo blob as 32-bit numbers; false (and an SQL error) when it is too short for the
// counts its header announces.
struct MatchInfo {
  const uint32_t* values;
  int count;
};

bool readMatchInfo(sqlite3_context* context, sqlite3_value* value, int headerCount, MatchInfo* out) {
  const void* blob = sqlite3_value_blob(value);
  int bytes = sqlite3_value_bytes(value);
  out->values = static_cast<const uint32_t*>(blob);
  out->count = bytes / static_cast<int>(sizeof(uint32_t));
  // Has to come before the two reads below, which need at least two numbers; callers pass a header
  // count of 2 or 3.
  if (blob == nullptr || out->count < headerCount) {
    sqlite3_result_error(context, "malformed matchinfo", -1);
    return false;
  }
  int64_t phrases = out->values[0];
  int64_t columns = out->values[1];
  // Each pair of phrase and column has three numbers after the header. Two phrases over one column
  // in 'pcx' form need 2 + 3 × 2 × 1 = 8 numbers. The counts are held in 64 bits so that the
  // product is not cut to 32.
  if (out->count < headerCount + 3 * phrases * columns) {
    sqlite3_result_error(context, "malformed matchinfo", -1);
    return false;
  }
  return true;
}

// Sum over phrases and columns of the phrase's hits in this row (matchinfo 'pcx').
void bagRankFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc != 1) {
    sqlite3_result_error(context, "wrong number of arguments to function rank()", -1);
    return;
  }
  MatchInfo info;
  if (!readMatchInfo(context, argv[0], 2, &info)) {
    return;
  }
  uint32_t phrases = info.values[0];
  uint32_t columns = info.values[1];
  double rank = 0;
  for (uint32_t i = 0; i < phrases * columns; i++) {
    // The first number of each triple is the hit count in the current row; the other two describe
    // the whole table and are left out. For two phrases in one column the positions read are 2 and
    // 5.
    rank += info.values[2 + 3 * i];
  }
  sqlite3_result_double(context, rank);
}

// Sum over phrases and columns with hits of hits × ln(1 + N / df) (matchinfo 'pcnx'); the idf
// stays finite and positive even for a word that every stored context holds.
void tfIdfRankFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc != 1) {
    sqlite3_result_error(context, "wrong number of arguments to function tfIdfRankFunc()", -1);
    return;
  }
  MatchInfo info;
  if (!readMatchInfo(context, argv[0], 3, &info)) {
    return;
  }
  uint32_t phrases = info.values[0];
  uint32_t columns = info.values[1];
  double rows = info.values[2];
  double rank = 0;
  for (uint32_t i = 0; i < phrases * columns; i++) {
    // The triples start at 3 here, since the row count N takes the third header place. Two hits of
    // a word found in 5 of 10 contexts add 2 × ln(1 + 10 / 5), about 2.20; for a word found in all
    // 10 they add 2 × ln 2, about 1.39.
    const uint32_t* x = info.values + 3 + 3 * i;
    uint32_t hitsHere = x[0];
    uint32_t rowsWithHit = x[2];
    if (hitsHere > 0 && rowsWithHit > 0) {
      rank += hitsHere * std::log(1.0 + rows / rowsWithHit);
    }
  }
  sqlite3_result_double(context, rank);
}

// Bytes from 0x80 up count as word bytes, so multi-byte UTF-8 characters pass through whole. This
// agrees with FTS4's default tokenizer, which likewise splits at ASCII characters other than
// letters and digits.
bool isWordByte(unsigned char byte) {
  return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// The token's word characters, runs of anything else turned into one blank, trimmed.
std::string phraseOf(const char* token) {
  std::string phrase;
  bool pendingBlank = false;
  // Read as unsigned, because with a signed char the bytes of non-ASCII characters would be
  // negative and fail the test for 0x80.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(token); *p != 0; p++) {
    if (!isWordByte(*p)) {
      // A blank is only noted here and written when another word byte follows, so none ends up at
      // the end, and none at the start because the phrase is still empty there. The token don't
      // becomes "don t". Quotation marks are dropped as well, which feEmojiLearnerMatchExpression
      // depends on when it puts the phrase in quotes.
      pendingBlank = !phrase.empty();
      continue;
    }
    if (pendingBlank) {
      phrase.push_back(' ');
      pendingBlank = false;
    }
    phrase.push_back(static_cast<char>(*p));
  }
  return phrase;
}

// Statements go first, since sqlite3_close refuses to close a connection that still has some, and
// the assertion would fail. feEmojiLearnerCreate also calls this when only part of the statements
// were prepared. The learner's own memory is left to the caller.
void closeLearner(FeEmojiLearner* learner) {
  finalizeStatement(&learner->insertStmt);
  finalizeStatement(&learner->pruneStmt);
  finalizeStatement(&learner->bagQueryStmt);
  finalizeStatement(&learner->tfIdfQueryStmt);
  if (learner->database != nullptr) {
    int sqliteErr = sqlite3_close(learner->database);
    FE_ASSERT(sqliteErr == 0);
    learner->database = nullptr;
  }
}

bool prepareLearnerStatement(sqlite3* db, const char* sql, sqlite3_stmt** out) {
  if (sqlite3_prepare_v2(db, sql, -1, out, nullptr) != SQLITE_OK) {
    sqlite3_finalize(*out);
    *out = nullptr;
    return false;
  }
  return true;
}

// Tries an existing file first and creates one only if that fails. SQLite may open a
// write-protected file read-only even when asked for write access, so that is checked separately
// and counts as failure. A failed open can still hand back a handle, hence the close on that path
// too.
sqlite3* openLearnerDatabase(const char* path) {
  for (int flags : {SQLITE_OPEN_READWRITE, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE}) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, flags, nullptr) == SQLITE_OK && sqlite3_db_readonly(db, "main") != 1) {
      feUseBusyTimeout(db);
      return db;
    }
    sqlite3_close(db);
  }
  return nullptr;
}

// Shared by both rankings, whose statements take the match expression and the limit in the same
// places and return emoji and score in the same columns. The result is never null; text without a
// usable word gives an empty group.
FeScoredEmojiGroup* runQuery(sqlite3_stmt* stmt, const char* text, int count) {
  FeScoredEmojiGroup* group = feScoredEmojiGroupCreate(count);
  char* expression = feEmojiLearnerMatchExpression(text);
  // The check on `count` matters because SQLite takes a negative LIMIT as no limit at all.
  if (expression == nullptr || count <= 0) {
    std::free(expression);
    return group;
  }
  sqlite3_bind_text(stmt, 1, expression, -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(stmt, 2, count);
  int sqliteErr;
  while ((sqliteErr = sqlite3_step(stmt)) == SQLITE_ROW) {
    // SQLite owns this text and may discard it at the next step; appending makes the copy that
    // lasts.
    const unsigned char* emoji = sqlite3_column_text(stmt, 0);
    feScoredEmojiGroupAppend(group, reinterpret_cast<const char*>(emoji),
                             static_cast<float>(sqlite3_column_double(stmt, 1)));
  }
  // The error text is fetched before the reset and logged before the assertion, which would
  // otherwise stop with no trace of the cause.
  if (sqliteErr != SQLITE_DONE) {
    platform::systemLog(std::string("Wordloom: the emoji learner's query failed: ") +
                        sqlite3_errmsg(sqlite3_db_handle(stmt)));
  }
  FE_ASSERT(sqliteErr == 101);
  // The learner keeps the statement for the next query. Without the reset it could not be bound
  // again, and it would go on holding its read of the database.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  std::free(expression);
  return group;
}

}  // namespace

// Turns the text into an FTS query that matches contexts sharing at least one phrase with it. The
// tokens red and don't become "red" OR "don t". The quotes make words such as OR or NOT ordinary
// search terms instead of operators. Returns null when no token has a word byte; otherwise the
// caller frees the string.
char* feEmojiLearnerMatchExpression(const char* text) {
  char** tokens = nullptr;
  int tokenCount = feTokenizeString(text != nullptr ? text : "", &tokens, false);
  std::string expression;
  for (int i = 0; i < tokenCount; i++) {
    std::string phrase = phraseOf(tokens[i]);
    if (phrase.empty()) {
      continue;
    }
    if (!expression.empty()) {
      expression += " OR ";
    }
    expression += '"' + phrase + '"';
  }
  feTokenArrayFree(&tokens, tokenCount);
  return expression.empty() ? nullptr : feStrdup(expression.c_str());
}

// Reports FE_ERR_DB_NOT_FOUND when the path is null or cannot be opened for writing, and
// FE_ERR_DB_BROKEN when the schema or a statement fails. In both cases it returns null. A capacity
// below 1 breaks the precondition.
FeEmojiLearner* feEmojiLearnerCreate(const char* path, int capacity, int* err) {
  _feSetErr(err, FE_OK);
  FE_ASSERT(capacity >= 1);
  sqlite3* db = path != nullptr ? openLearnerDatabase(path) : nullptr;
  if (db == nullptr) {
    _feSetErr(err, FE_ERR_DB_NOT_FOUND);
    return nullptr;
  }
  // Both ranking functions must be registered before the queries are prepared, because preparing
  // resolves function names. SQLITE_DIRECTONLY keeps triggers and views stored in the file from
  // calling them. The -1 lets SQLite accept any number of arguments, so the functions check the
  // count themselves.
  int flags = SQLITE_UTF8 | SQLITE_DIRECTONLY;
  int sqliteErr =
      sqlite3_create_function_v2(db, "bagrank", -1, flags, nullptr, bagRankFunction, nullptr, nullptr, nullptr);
  FE_ASSERT(sqliteErr == 0);
  sqliteErr =
      sqlite3_create_function_v2(db, "tfidfrank", -1, flags, nullptr, tfIdfRankFunction, nullptr, nullptr, nullptr);
  FE_ASSERT(sqliteErr == 0);

  auto* learner = static_cast<FeEmojiLearner*>(feCalloc(1, sizeof(FeEmojiLearner)));
  learner->database = db;
  learner->capacity = capacity;
  // A file that is not a database, or whose tables do not fit, fails here without a change.
  bool ready = execStatus(db, kLearnerSchemaSql) == SQLITE_OK &&
               prepareLearnerStatement(db, kLearnerInsertSql, &learner->insertStmt) &&
               prepareLearnerStatement(db, kLearnerPruneSql, &learner->pruneStmt) &&
               prepareLearnerStatement(db, kBagQuerySql, &learner->bagQueryStmt) &&
               prepareLearnerStatement(db, kTfIdfQuerySql, &learner->tfIdfQueryStmt);
  // The learner was allocated zeroed, so statements that were never reached are null when
  // closeLearner goes through them.
  if (!ready) {
    closeLearner(learner);
    std::free(learner);
    _feSetErr(err, FE_ERR_DB_BROKEN);
    return nullptr;
  }
  // The file may hold more rows than this capacity, for example when it was last used with a
  // larger one.
  feEmojiLearnerPrune(learner);
  return learner;
}

void feEmojiLearnerFree(FeEmojiLearner** learner) {
  if (learner == nullptr || *learner == nullptr) {
    return;
  }
  closeLearner(*learner);
  std::free(*learner);
  *learner = nullptr;
}

// Refuses a missing or empty emoji. A null context is stored as empty text, which no query can
// match but which still takes up one of the learner's rows.
bool feEmojiLearnerLearn(FeEmojiLearner* learner, const char* context, const char* emoji) {
  if (learner == nullptr || emoji == nullptr || emoji[0] == '\0') {
    return false;
  }
  sqlite3_bind_text(learner->insertStmt, 1, context != nullptr ? context : "", -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(learner->insertStmt, 2, emoji, -1, SQLITE_TRANSIENT);
  stepDone(learner->insertStmt);
  // Pruning after each insert keeps the table at its capacity: once it is full, a new row pushes
  // out the oldest.
  feEmojiLearnerPrune(learner);
  return true;
}

void feEmojiLearnerPrune(FeEmojiLearner* learner) {
  sqlite3_bind_int(learner->pruneStmt, 1, learner->capacity);
  stepDone(learner->pruneStmt);
}

// Scores are plain hit counts summed over the matching contexts, so a frequent word counts as much
// as a rare one. The learner must not be null.
FeScoredEmojiGroup* feEmojiLearnerQueryBag(FeEmojiLearner* learner, const char* text, int count) {
  return runQuery(learner->bagQueryStmt, text, count);
}

// As above, but a word found in few contexts outweighs one found in many. The two rankings use
// separate statements on the same stored rows.
FeScoredEmojiGroup* feEmojiLearnerQueryTfIdf(FeEmojiLearner* learner, const char* text, int count) {
  return runQuery(learner->tfIdfQueryStmt, text, count);
}
