// Emoji prediction: the emoji table, the blob writer and its strict reader, scoring against the
// last words of a text, filling with recent emoji, and the emoji learner with hostile input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "Wordloom/disambigtools/src/emoji.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/owners.h"
#include "Wordloom/disambigtools/src/recents.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/util.h"
#include "Wordloom/disambigtools/src/vocab.h"
#include "support/LexiconTestSupport.h"

using namespace lexicontest;

namespace {

const std::string kPizza = "\xF0\x9F\x8D\x95";  // U+1F355
const std::string kParty = "\xF0\x9F\x8E\x89";  // U+1F389
const std::string kCat = "\xF0\x9F\x90\xB1";    // U+1F431
const std::string kDog = "\xF0\x9F\x90\xB6";    // U+1F436
const std::string kHeart = "\xE2\x9D\xA4";      // U+2764, text presentation by default
// The heart followed by the variation selector. The table and the blobs use the bare form, while
// predictions answer with this one.
const std::string kHeartShown = kHeart + "\xEF\xB8\x8F";
const std::string kSmile = "\xF0\x9F\x98\x8A";       // U+1F60A
const std::string kThumbsUp = "\xF0\x9F\x91\x8D";    // U+1F44D
const std::string kThumbsDown = "\xF0\x9F\x91\x8E";  // U+1F44E
// Two regional indicator characters of four bytes each make one flag, so its text is eight bytes
// long.
const std::string kFlagJapan = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";
const std::string kNotInTable = "\xF0\x9F\xA6\x84";  // U+1F984, newer than the table

using Bytes = std::vector<uint8_t>;
using Scores = std::map<std::string, float>;
using Ranked = std::vector<std::pair<std::string, float>>;

using Group = fe::Owned<FeScoredEmojiGroup>;
using Vocab = fe::Owned<FeVocab>;
using Recents = fe::Owned<FeRecentBuffer>;
using Learner = fe::Owned<FeEmojiLearner>;

// Copies the texts into strings, so the returned list stays valid after the group is freed.
Ranked ranked(const FeScoredEmojiGroup* group) {
  Ranked out;
  for (int i = 0; i < group->count; i++) {
    out.emplace_back(group->items[i].emoji, group->items[i].score);
  }
  return out;
}

// The size assertion leaves this helper before a shorter list could be indexed past its end. It
// does not stop the calling test, which goes on with its next statement.
void expectRanked(const Ranked& got, const Ranked& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_EQ(got[i].first, expected[i].first) << i;
    EXPECT_NEAR(got[i].second, expected[i].second, 1e-5) << i;
    EXPECT_TRUE(std::isfinite(got[i].second)) << i;
  }
}

// A refused list comes back as no bytes at all, which differs from an encoded empty list, whose
// blob is one byte long. The encoder's buffer belongs to the caller and is released with
// std::free.
Bytes encode(const std::vector<FeEmojiScore>& scores) {
  size_t length = 0;
  uint8_t* blob = feEmojiBlobEncode(scores.data(), static_cast<int>(scores.size()), &length);
  if (blob == nullptr) {
    return {};
  }
  Bytes out(blob, blob + length);
  std::free(blob);
  return out;
}

// A blob built item by item, for shapes the encoder never writes.
class BlobBuilder {
 public:
  BlobBuilder() : w_(feBufferWriteInfoCreate(8)) {}
  ~BlobBuilder() { feBufferWriteInfoFree(&w_); }
  // The number counts array items, not pairs, so each emoji with its score needs two. Nothing
  // compares it with what is written afterwards, which lets the cases below build odd, short and
  // overstated arrays.
  BlobBuilder& array(uint32_t items) { return check(feMsgpackWriteArrayHeader(w_, items)); }
  BlobBuilder& str(const std::string& s) {
    return check(feMsgpackWriteStr(w_, s.data(), static_cast<uint32_t>(s.size())));
  }
  BlobBuilder& f32(float v) { return check(feMsgpackWriteFloat(w_, v)); }
  // A double in the place of a score is a wrong type for the reader, which expects a 32-bit float
  // there.
  BlobBuilder& f64(double v) { return check(feMsgpackWriteDouble(w_, v)); }
  BlobBuilder& integer(int64_t v) { return check(feMsgpackWriteInt(w_, v)); }
  BlobBuilder& pair(const std::string& emoji, float score) { return str(emoji).f32(score); }
  // Returns a copy, because the builder is often a temporary whose buffer is freed at the end of
  // the expression.
  Bytes bytes() const { return Bytes(w_->data, w_->data + w_->length); }

 private:
  // Returns the builder so that calls can be chained. A failed write is recorded as a test
  // failure, but the chain carries on.
  BlobBuilder& check(bool ok) {
    EXPECT_TRUE(ok);
    return *this;
  }
  FeBufferWriteInfo* w_;
};

// Decodes a heap copy of exactly these bytes (so an over-read trips ASan) into emoji texts.
int decode(const Bytes& blob, Scores* out) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[blob.size() + 1]);
  if (!blob.empty()) {
    std::memcpy(copy.get(), blob.data(), blob.size());
  }
  // Accepted emoji must be in strictly ascending table order without repeats, so one slot for each
  // table entry is the most a blob can fill.
  std::vector<FeEmojiBlobPair> pairs(FE_EMOJI_COUNT);
  int count = feEmojiBlobDecode(copy.get(), blob.size(), pairs.data());
  // A malformed blob gives -1, so the loop does not run and the caller's map stays as it was.
  for (int i = 0; i < count; i++) {
    (*out)[feEmojis[pairs[i].index]] = pairs[i].score;
  }
  return count;
}

// ---------------------------------------------------------------------------------------------
// The table

TEST(EmojiTable, HoldsTheEmojiInAscendingOrderAndFindsEach) {
  int flags = 0;
  for (int i = 0; i < FE_EMOJI_COUNT; i++) {
    // Looks up each entry by its own text, so the lookup and the table order have to agree at
    // every position, the first and last included.
    ASSERT_EQ(feEmojiIndex(feEmojis[i]), i) << feEmojis[i];
    if (i > 0) {
      // A strict comparison rules out duplicates as well as disorder. strcmp compares bytes as
      // unsigned, which for UTF-8 is also code point order.
      EXPECT_LT(std::strcmp(feEmojis[i - 1], feEmojis[i]), 0) << i;
    }
    // Eight bytes is the length of a pair of regional indicators such as kFlagJapan.
    flags += std::strlen(feEmojis[i]) == 8 ? 1 : 0;
    EXPECT_LE(std::strlen(feEmojis[i]), static_cast<size_t>(FE_EMOJI_BLOB_MAX_EMOJI_BYTES));
  }
  EXPECT_EQ(flags, 13);
  EXPECT_STREQ(feEmojis[0], "\xE2\x80\xBC");                       // U+203C, the first
  EXPECT_STREQ(feEmojis[FE_EMOJI_COUNT - 1], "\xF0\x9F\x9B\x85");  // U+1F6C5, the last
  EXPECT_GE(feEmojiIndex(kFlagJapan.c_str()), 0);
  EXPECT_EQ(feEmojiIndex(kNotInTable.c_str()), -1);
  EXPECT_EQ(feEmojiIndex(kHeartShown.c_str()), -1);  // the table holds no selectors
  // The plain lookup compares the text as it stands; this one finds the bare heart from the form
  // with a selector.
  EXPECT_EQ(feEmojiIndexIgnoringSelectors(kHeartShown.c_str()), feEmojiIndex(kHeart.c_str()));
  EXPECT_EQ(feEmojiIndexIgnoringSelectors(kNotInTable.c_str()), -1);
  EXPECT_EQ(feEmojiIndexIgnoringSelectors(nullptr), -1);
  EXPECT_EQ(feEmojiIndex(""), -1);
  EXPECT_EQ(feEmojiIndex(nullptr), -1);
  EXPECT_EQ(maxWordsBack, 12);
}

// ---------------------------------------------------------------------------------------------
// Blobs

TEST(EmojiBlob, TheWriterSortsIntoTableOrderAndTheReaderGetsItBack) {
  // The input is deliberately out of order and its heart carries a selector. Bytes decide the
  // order, so E2 comes before F0 9F 87 and that before F0 9F 8D: heart, flag, pizza. The heart is
  // stored without its selector.
  Bytes blob = encode({{kPizza.c_str(), 2.0f}, {kHeartShown.c_str(), 0.5f}, {kFlagJapan.c_str(), -1.25f}});
  ASSERT_FALSE(blob.empty());
  // Three pairs make an array of six items.
  Bytes expected = BlobBuilder().array(6).pair(kHeart, 0.5f).pair(kFlagJapan, -1.25f).pair(kPizza, 2.0f).bytes();
  EXPECT_EQ(blob, expected);
  Scores decoded;
  EXPECT_EQ(decode(blob, &decoded), 3);
  EXPECT_EQ(decoded, (Scores{{kHeart, 0.5f}, {kFlagJapan, -1.25f}, {kPizza, 2.0f}}));

  // No scores is a valid input and gives an array header with zero items, not a refusal.
  EXPECT_EQ(encode({}), (Bytes{0x90}));
}

TEST(EmojiBlob, TheWriterRefusesWhatTheReaderCouldNotUse) {
  // Starts at a nonzero value, so the first refusal has to write the zero itself for the check
  // below to pass.
  size_t length = 99;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<std::vector<FeEmojiScore>> refused = {
      {{kNotInTable.c_str(), 1.0f}},
      {{kPizza.c_str(), 1.0f}, {kPizza.c_str(), 2.0f}},
      {{kHeart.c_str(), 1.0f}, {kHeartShown.c_str(), 2.0f}},  // the same emoji
      {{kPizza.c_str(), nan}},
      {{kPizza.c_str(), inf}},
      {{nullptr, 1.0f}},
      {{"pizza", 1.0f}},
  };
  for (const auto& scores : refused) {
    EXPECT_EQ(feEmojiBlobEncode(scores.data(), static_cast<int>(scores.size()), &length), nullptr);
    EXPECT_EQ(length, 0u);
  }
}

// One blob and what the reader must make of it. The scores are compared only when the count is not
// negative, so malformed cases leave them empty.
struct DecodeCase {
  const char* name;
  Bytes blob;
  int count;      // -1: malformed
  Scores scores;  // when well-formed
};

class EmojiBlobDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(EmojiBlobDecodeTest, ReadsWellFormedBlobsAndRefusesMalformedOnes) {
  Scores decoded;
  EXPECT_EQ(decode(GetParam().blob, &decoded), GetParam().count);
  if (GetParam().count >= 0) {
    EXPECT_EQ(decoded, GetParam().scores);
  }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The position of a bad item matters. An unknown or overlong emoji is ignored in the last pair but
// makes the blob malformed in an earlier one. A pair with a wrongly typed emoji or score is
// skipped and reading goes on, so four pairs with two such ones in the middle give a count of 2.
// Disorder, repeats, nesting and scores that are not finite refuse the whole blob.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmojiBlobDecodeTest,
    ::testing::Values(
        DecodeCase{"OnePair", BlobBuilder().array(2).pair(kPizza, 2.0f).bytes(), 1,
                   {{kPizza, 2.0f}}},
        DecodeCase{"Empty", BlobBuilder().array(0).bytes(), 0, {}},
        DecodeCase{"Array16", [] {
                       BlobBuilder b;
                       // Twenty items exceed the fifteen that a one-byte MessagePack array header
                       // can express, so this case exercises the longer 16-bit header.
                       b.array(20);
                       // Steps of 50 from 0 to 450 keep the emoji in ascending table order, as the
                       // reader demands. The table must have more than 450 entries for this.
                       for (int i = 0; i < 10; i++) b.pair(feEmojis[i * 50], 1.0f);
                       return b.bytes();
                   }(), 10, [] {
                       Scores s;
                       for (int i = 0; i < 10; i++) s[feEmojis[i * 50]] = 1.0f;
                       return s;
                   }()},
        DecodeCase{"NotAnArray", BlobBuilder().str(kPizza).bytes(), -1, {}},
        DecodeCase{"NoBytes", Bytes{}, -1, {}},
        DecodeCase{"OddLength", BlobBuilder().array(3).pair(kPizza, 1.0f).str(kParty).bytes(),
                   -1, {}},
        DecodeCase{"OutOfOrder",
                   BlobBuilder().array(4).pair(kPizza, 1.0f).pair(kHeart, 1.0f).bytes(), -1, {}},
        DecodeCase{"Repeated",
                   BlobBuilder().array(6).pair(kHeart, 1.0f).pair(kPizza, 1.0f)
                       .pair(kPizza, 1.0f).bytes(), -1, {}},
        DecodeCase{"OutOfOrderInTheMiddle",
                   BlobBuilder().array(6).pair(kPizza, 1.0f).pair(kHeart, 1.0f)
                       .pair(kParty, 1.0f).bytes(), -1, {}},
        DecodeCase{"UnknownBeforeTheLast",
                   BlobBuilder().array(4).pair(kNotInTable, 1.0f).pair(kPizza, 1.0f).bytes(),
                   -1, {}},
        DecodeCase{"UnknownLastIsIgnored",
                   BlobBuilder().array(4).pair(kPizza, 1.0f).pair(kNotInTable, 1.0f).bytes(), 1,
                   {{kPizza, 1.0f}}},
        DecodeCase{"OverlongStringLastIsIgnored",
                   BlobBuilder().array(4).pair(kPizza, 1.0f).pair(std::string(40, 'x'), 1.0f)
                       .bytes(), 1, {{kPizza, 1.0f}}},
        DecodeCase{"OverlongStringBeforeTheLast",
                   BlobBuilder().array(4).pair(std::string(40, 'x'), 1.0f).pair(kPizza, 1.0f)
                       .bytes(), -1, {}},
        DecodeCase{"WrongTypedPairsAreSkipped",
                   BlobBuilder().array(8).pair(kHeart, 1.0f).str(kParty).f64(3.0)
                       .integer(7).f32(1.0f).pair(kPizza, 0.5f).bytes(), 2,
                   {{kHeart, 1.0f}, {kPizza, 0.5f}}},
        DecodeCase{"NestedArray",
                   BlobBuilder().array(4).array(1).integer(1).f32(1.0f).pair(kPizza, 1.0f)
                       .bytes(), -1, {}},
        DecodeCase{"NotFiniteScore", BlobBuilder().array(2).pair(kPizza, kNaN).bytes(), -1, {}},
        DecodeCase{"TruncatedInAString", [] {
                       Bytes b = BlobBuilder().array(2).pair(kPizza, 1.0f).bytes();
                       // The array header and the string header take at least one byte each and
                       // the emoji four, so a cut after four bytes falls inside the emoji or
                       // earlier.
                       b.resize(4);
                       return b;
                   }(), -1, {}},
        DecodeCase{"TruncatedInAScore", [] {
                       Bytes b = BlobBuilder().array(2).pair(kPizza, 1.0f).bytes();
                       // Removes the last byte of the float, leaving the emoji complete and its
                       // score one byte short.
                       b.pop_back();
                       return b;
                   }(), -1, {}},
        DecodeCase{"CountBeyondTheBytes", BlobBuilder().array(1000).pair(kPizza, 1.0f).bytes(),
                   -1, {}},
        DecodeCase{"SkippedItemBeyondTheBytes", Bytes{0x92, 0xC4, 0xFF, 0x00}, -1, {}}),
    [](const ::testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Prediction over a small lexicon

class EmojiPredictionTest : public ::testing::Test {
 protected:
  // Builds the lexicon on disk and then opens it the way a reader would. The writer is finished
  // and freed before the vocab opens the same file.
  void SetUp() override {
    int err = -1;
    FeLexiconWriter* writer = feLexiconWriterCreate(dir.file("reference.db").c_str(), &err);
    ASSERT_NE(writer, nullptr);
    addWord(writer, "pizza", encode({{kPizza.c_str(), 2.0f}}));
    addWord(writer, "party", encode({{kParty.c_str(), 1.0f}, {kPizza.c_str(), 0.5f}}));
    addWord(writer, "love", encode({{kHeart.c_str(), 3.0f}}));
    // Language-pack data that breaks the format: out of order, then not an array.
    addWord(writer, "broken", BlobBuilder().array(4).pair(kPizza, 9.0f).pair(kHeart, 9.0f).bytes());
    addWord(writer, "garbage", Bytes{0xC1, 0x00, 0x01});
    // A word in the lexicon without any emoji blob. It adds no score but still takes up a place
    // when distances are counted.
    addWord(writer, "plain", {});
    ASSERT_TRUE(feLexiconWriterFinish(writer, &err));
    feLexiconWriterFree(&writer);
    vocab.reset(feVocabCreateFromFile(dir.file("reference.db").c_str()));
    ASSERT_NE(vocab, nullptr);
  }

  static void addWord(FeLexiconWriter* writer, const char* word, const Bytes& blob) {
    int err = -1;
    int id = feLexiconWriterAddWord(writer, word, 10, 0, &err);
    ASSERT_GT(id, 0);
    // Empty bytes mean that no blob is stored for the word. An encoded empty list would not be
    // skipped here, since it has one byte.
    if (!blob.empty()) {
      ASSERT_TRUE(feLexiconWriterSetEmoji(writer, id, blob.data(), blob.size(), nullptr, &err));
    }
  }

  // Every emoji with a score above zero.
  Scores supported(const std::string& text) {
    // Asks for as many emoji as the table holds, so the answer contains each of them, with those
    // that no word supports at zero. The zeros are then left out of the returned map.
    Group all(feVocabPredictEmoji(vocab.get(), text.c_str(), FE_EMOJI_COUNT));
    EXPECT_EQ(all->count, FE_EMOJI_COUNT);
    Scores out;
    for (int i = 0; i < all->count; i++) {
      if (i > 0) {
        // Checks the descending order over the full table on every call, so each scoring case
        // tests the sorting too. Ties are allowed, as the many zeros need.
        EXPECT_GE(all->items[i - 1].score, all->items[i].score);
      }
      if (all->items[i].score != 0.0f) {
        out[all->items[i].emoji] = all->items[i].score;
      }
    }
    return out;
  }

  // Gives the built-in seeds a new store in the test's own directory. The fill cases below show
  // their scores: 901, 801 and 701 for the first three and 1 for the rest.
  Recents seededRecents() {
    int err = -1;
    Recents recents(feRecentBufferCreate(dir.file("emojirecents.db").c_str(), 200, &err, nullptr));
    EXPECT_NE(recents, nullptr);
    feRecentAddSeeds(recents.get());
    return recents;
  }

  // Members are destroyed in reverse order, so the vocab is released before the directory that
  // holds its file.
  TempDir dir;
  Vocab vocab;
};

// Distance 0 is the last word and weighs 1.2, so pizza's stored 2.0 becomes 2.4. Distance 1 weighs
// about 0.807 and distance 11 about 0.204. The weight never falls below 0.2, so it is the
// twelve-word limit, not the decay, that ends a word's influence.
float weight(int distance) { return std::exp(-0.5f * static_cast<float>(distance)) + 0.2f; }

// Filler words that are not in the lexicon: they push earlier words back without scoring. The
// leading space lets the result be appended directly, so "pizza" + words(3) is "pizza w0 w1 w2"
// and pizza stands at distance 3.
std::string words(int n) {
  std::string out;
  for (int i = 0; i < n; i++) {
    out += " w" + std::to_string(i);
  }
  return out;
}

struct ScoringCase {
  const char* name;
  std::string text;
  Scores scores;
};

class EmojiScoringTest : public EmojiPredictionTest, public ::testing::WithParamInterface<ScoringCase> {};

TEST_P(EmojiScoringTest, WeightsEachWordsBlobByItsDistanceFromTheEnd) {
  Scores got = supported(GetParam().text);
  // Comparing the sizes first catches emoji that scored without being expected; the loop below
  // looks only at the expected ones.
  ASSERT_EQ(got.size(), GetParam().scores.size());
  for (const auto& [emoji, score] : GetParam().scores) {
    // Must come before the subscript, which would insert a missing emoji with a score of zero.
    ASSERT_EQ(got.count(emoji), 1u) << emoji;
    EXPECT_NEAR(got[emoji], score, 1e-5f) << emoji;
  }
}

// In "party pizza" the pizza emoji gets 2.0 * 1.2 from the last word and 0.5 * 0.807 from the word
// before, about 2.803. In "broken garbage pizza plain" the last word has no blob but holds
// distance 0, so pizza weighs 0.807 and gives about 1.613. Punctuation takes no place, so
// "pizza!!! ..." still scores 2.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmojiScoringTest,
    ::testing::Values(
        ScoringCase{"LastWord", "I want pizza", {{kPizza, 2.4f}}},
        ScoringCase{"ThreeWordsBack", "pizza" + words(3), {{kPizza, weight(3) * 2.0f}}},
        ScoringCase{"CaseInsensitive", "PIZZA", {{kPizza, 2.4f}}},
        ScoringCase{"WordsAddUp", "party pizza", {{kPizza, 2.4f + weight(1) * 0.5f}, {kParty, weight(1) * 1.0f}}},
        ScoringCase{"TwelfthWordBackCounts", "pizza" + words(11), {{kPizza, weight(11) * 2.0f}}},
        ScoringCase{"ThirteenthWordBackDoesNot", "pizza" + words(12), {}},
        ScoringCase{"PunctuationIsNotAWord", "pizza!!! ...", {{kPizza, 2.4f}}},
        ScoringCase{"SelectorsAreAdded", "love", {{kHeartShown, 3.6f}}},
        ScoringCase{"MalformedBlobsAddNothing", "broken garbage pizza plain", {{kPizza, weight(1) * 2.0f}}},
        ScoringCase{"NoText", "", {}}),
    [](const ::testing::TestParamInfo<ScoringCase>& info) { return std::string(info.param.name); });

TEST_F(EmojiPredictionTest, AnswersTheCountBestWithUnsupportedOnesAtZero) {
  // Two emoji have support, so the third place is filled by one at zero. Callers have to look at
  // the score to tell a prediction from padding.
  Group top(feVocabPredictEmoji(vocab.get(), "party pizza", 3));
  ASSERT_EQ(top->count, 3);
  EXPECT_EQ(top->items[0].emoji, kPizza);
  EXPECT_EQ(top->items[1].emoji, kParty);
  EXPECT_EQ(top->items[2].score, 0.0f);
  // A count of zero still gives a group, an empty one, not null.
  Group none(feVocabPredictEmoji(vocab.get(), "pizza", 0));
  EXPECT_EQ(none->count, 0);
  // A count beyond the table is cut down to the table's size.
  Group all(feVocabPredictEmoji(vocab.get(), "pizza", 5000));
  EXPECT_EQ(all->count, FE_EMOJI_COUNT);
}

// One request with its exact answer. The expected list can be shorter than the count when
// predictions and recents together do not fill it.
struct FillCase {
  const char* name;
  bool withVocab;
  std::string text;
  int count;
  Ranked expected;
};

class EmojiFillTest : public EmojiPredictionTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(EmojiFillTest, GivesUnsupportedPlacesToRecentEmoji) {
  Recents recents = seededRecents();
  // A null vocab stands for a missing English module: no word can be scored and the recents fill
  // every place.
  Group results(fePredictEmojiWithRecents(GetParam().withVocab ? vocab.get() : nullptr, recents.get(),
                                          GetParam().text.c_str(), GetParam().count));
  Ranked got = ranked(results.get());
  // The order is compared as given and not checked for descending scores. Recents carry scores on
  // their own scale, so 901 can stand behind a prediction of 2.4.
  ASSERT_EQ(got.size(), GetParam().expected.size());
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_EQ(got[i].first, GetParam().expected[i].first) << i;
    EXPECT_NEAR(got[i].second, GetParam().expected[i].second, 1e-5f) << i;
  }
}

// In the last case 20 emoji are asked for and 13 come back: one prediction and the twelve seeds.
// The remaining places are dropped and not padded with emoji at zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmojiFillTest,
    ::testing::Values(
        FillCase{"NoWordSupportsAnyEmoji",
                 true,
                 "hello there",
                 4,
                 {{kSmile, 901}, {kThumbsUp, 801}, {kThumbsDown, 701}, {"\xF0\x9F\x98\x8D", 1}}},
        FillCase{"SupportedEmojiKeepTheirPlaces",
                 true,
                 "party pizza",
                 4,
                 {{kPizza, 2.4f + weight(1) * 0.5f}, {kParty, weight(1)}, {kSmile, 901}, {kThumbsUp, 801}}},
        FillCase{"NoEnglishModule", false, "pizza", 3, {{kSmile, 901}, {kThumbsUp, 801}, {kThumbsDown, 701}}},
        FillCase{"MoreRoomThanRecents",
                 true,
                 "pizza",
                 20,
                 {{kPizza, 2.4f},
                  {kSmile, 901},
                  {kThumbsUp, 801},
                  {kThumbsDown, 701},
                  {"\xF0\x9F\x98\x8D", 1},
                  {"\xF0\x9F\x98\x82", 1},
                  {"\xF0\x9F\x98\x92", 1},
                  {"\xF0\x9F\x98\x98", 1},
                  {"\xF0\x9F\x98\xA9", 1},
                  {"\xF0\x9F\x98\x89", 1},
                  {"\xF0\x9F\x98\xAD", 1},
                  {"\xF0\x9F\x91\x8C", 1},
                  {"\xF0\x9F\x92\xA9", 1}}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(EmojiPredictionTest, RecentEmojiGainTheirSelectorsAndMayRepeatAPrediction) {
  Recents recents = seededRecents();
  // The newly used heart takes the first recent place with 901 and moves the smile from 901 to
  // 801. It is added bare and comes back with its selector, so the same text appears twice, once
  // as a prediction and once as a recent.
  feRecentAdd(recents.get(), kHeart.c_str());
  Group results(fePredictEmojiWithRecents(vocab.get(), recents.get(), "love", 3));
  expectRanked(ranked(results.get()), {{kHeartShown, 3.6f}, {kHeartShown, 901}, {kSmile, 801}});
}

TEST_F(EmojiPredictionTest, WithoutRecentsLowPlacesAreDropped) {
  // With null recents nothing can fill the four places that "pizza" leaves unsupported, so one
  // result comes back for a count of five.
  Group results(fePredictEmojiWithRecents(vocab.get(), nullptr, "pizza", 5));
  expectRanked(ranked(results.get()), {{kPizza, 2.4f}});
}

// ---------------------------------------------------------------------------------------------
// The learner

class EmojiLearnerTest : public ::testing::Test {
 protected:
  // Opening the same name again within a test reads the contexts stored earlier, while another
  // name gives an independent learner. The error starts at -1, so success has to be written and
  // cannot be left over.
  Learner open(int capacity = 100, const std::string& name = "learner.db") {
    int err = -1;
    Learner learner(feEmojiLearnerCreate(dir.file(name).c_str(), capacity, &err));
    EXPECT_NE(learner, nullptr);
    EXPECT_EQ(err, FE_OK);
    return learner;
  }
  // The stored contexts: "the cat" (cat) twice, "the dog" (dog), "a big dog" (dog).
  Learner withContexts() {
    Learner learner = open();
    EXPECT_TRUE(feEmojiLearnerLearn(learner.get(), "the cat", kCat.c_str()));
    // Matches the lower-case query "the cat" as fully as the first context does, so neither case
    // nor punctuation may keep words apart.
    EXPECT_TRUE(feEmojiLearnerLearn(learner.get(), "The cat!", kCat.c_str()));
    EXPECT_TRUE(feEmojiLearnerLearn(learner.get(), "the dog", kDog.c_str()));
    EXPECT_TRUE(feEmojiLearnerLearn(learner.get(), "a big dog", kDog.c_str()));
    return learner;
  }

  // Belongs to the fixture, so it outlives the learners that the test bodies hold as locals.
  TempDir dir;
};

// The default count of 10 is more than the number of different emoji learned in any of these
// tests, so nothing is cut off unless a test asks for it.
Ranked bag(FeEmojiLearner* learner, const std::string& text, int count = 10) {
  Group group(feEmojiLearnerQueryBag(learner, text.c_str(), count));
  return ranked(group.get());
}

Ranked tfIdf(FeEmojiLearner* learner, const std::string& text, int count = 10) {
  Group group(feEmojiLearnerQueryTfIdf(learner, text.c_str(), count));
  return ranked(group.get());
}

TEST_F(EmojiLearnerTest, BagRankCountsMatchingWordsPerEmoji) {
  Learner learner = withContexts();
  // Both cat contexts contain both words, 2 + 2 = 4, and only "the dog" shares a word for the dog,
  // giving 1. For "big dog" the two dog contexts add 1 + 2 = 3, and cat, without a match, is left
  // out instead of being listed at zero.
  expectRanked(bag(learner.get(), "the cat"), {{kCat, 4}, {kDog, 1}});
  expectRanked(bag(learner.get(), "big dog"), {{kDog, 3}});
  expectRanked(bag(learner.get(), "the cat", 1), {{kCat, 4}});
}

TEST_F(EmojiLearnerTest, TfIdfWeighsRareWordsUpAndStaysFiniteForWordsInEveryContext) {
  Learner learner = withContexts();
  const double n = 4;
  // With four contexts, "the" in 3 of them weighs ln(1 + 4/3), about 0.847, "cat" in 2 weighs ln
  // 3, about 1.099, and "big" in 1 weighs ln 5, about 1.609. Cat matches "the cat" in two
  // contexts, 2 * (0.847 + 1.099), about 3.892. The 1 inside the logarithm keeps the weight above
  // zero even for a word found everywhere.
  auto idf = [n](double df) { return std::log(1 + n / df); };
  // "the": 3 of 4 contexts; "cat": 2; "big": 1 (a plain ln(df) would divide by zero here).
  expectRanked(tfIdf(learner.get(), "the cat"), {{kCat, 2 * (idf(3) + idf(2))}, {kDog, idf(3)}});
  expectRanked(tfIdf(learner.get(), "big"), {{kDog, idf(1)}});
  // A word in every context.
  Learner every = open(100, "every.db");
  feEmojiLearnerLearn(every.get(), "hello", kCat.c_str());
  feEmojiLearnerLearn(every.get(), "hello", kDog.c_str());
  // The word is in 2 of 2 contexts, so both emoji score ln(1 + 2/2), about 0.693. In this tie the
  // dog, learned later, comes first.
  expectRanked(tfIdf(every.get(), "hello"), {{kDog, std::log(2.0)}, {kCat, std::log(2.0)}});
}

TEST_F(EmojiLearnerTest, UserTextNeverReachesTheIndexAsQuerySyntax) {
  Learner learner = withContexts();
  // Gives the prefix "ban*" something to find, so the empty answer below proves that the star was
  // not taken as an operator.
  feEmojiLearnerLearn(learner.get(), "banana bread", kPizza.c_str());
  // Each word is put in double quotes and the words are joined with OR. Inside quotes, OR, NEAR,
  // AND and NOT are ordinary words to the full-text index, and characters such as stars, colons,
  // carets and brackets only separate words. Text with no words gives null, not an empty
  // expression.
  const struct {
    const char* text;
    const char* expression;  // NULL: no words
  } cases[] = {
      {"\"a\" OR \"b*\" NEAR", "\"a\" OR \"OR\" OR \"b\" OR \"NEAR\""},
      {"ban*", "\"ban\""},
      {"context:dog", "\"context\" OR \"dog\""},
      {"-the ^big (dog", "\"the\" OR \"big\" OR \"dog\""},
      {"NEAR/2 AND NOT", "\"NEAR\" OR \"2\" OR \"AND\" OR \"NOT\""},
      {"\"\"\"", nullptr},
      {"*) (", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    char* expression = feEmojiLearnerMatchExpression(c.text);
    if (c.expression == nullptr) {
      EXPECT_EQ(expression, nullptr) << c.text;
    } else {
      EXPECT_STREQ(expression, c.expression) << c.text;
    }
    // The expression belongs to the caller. For text without words it is null, which std::free
    // accepts.
    std::free(expression);
    // Both queries run; neither errors nor reads a prefix or column filter.
    bag(learner.get(), c.text);
    tfIdf(learner.get(), c.text);
  }
  // Only "a" occurs in a stored context; the words "OR", "b" and "NEAR" match nothing, so the dog
  // gets a single point.
  expectRanked(bag(learner.get(), "\"a\" OR \"b*\" NEAR"), {{kDog, 1}});  // "a big dog"
  EXPECT_TRUE(bag(learner.get(), "ban*").empty());
  EXPECT_TRUE(bag(learner.get(), "*) (").empty());
  // Shows that the banana context is in the index and that the whole word finds it.
  expectRanked(bag(learner.get(), "banana"), {{kPizza, 1}});
}

TEST_F(EmojiLearnerTest, KeepsOnlyTheNewestContextsUpToItsCapacity) {
  // Four contexts are learned with room for three, so the fourth pushes out "oldest words".
  Learner learner = open(3);
  feEmojiLearnerLearn(learner.get(), "oldest words", kCat.c_str());
  feEmojiLearnerLearn(learner.get(), "second", kDog.c_str());
  feEmojiLearnerLearn(learner.get(), "third", kDog.c_str());
  feEmojiLearnerLearn(learner.get(), "fourth", kParty.c_str());
  // An empty emoji is refused, so this call must not store a context or push out another.
  EXPECT_FALSE(feEmojiLearnerLearn(learner.get(), "no emoji", ""));
  EXPECT_TRUE(bag(learner.get(), "oldest").empty());  // gone from the index too
  expectRanked(bag(learner.get(), "fourth"), {{kParty, 1}});
  // Closes the learner before the test opens its file on a connection of its own.
  learner.reset();
  Db db(dir.file("learner.db"));
  // Counts the stored rows as well, since a query that finds nothing speaks only for the index.
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM learnedEmoji"), 3);
  Learner smaller = open(1);  // opening prunes
  // With capacity 1 only "fourth" is left. If "third" had survived the reopening, the dog would be
  // listed with a point too.
  expectRanked(bag(smaller.get(), "fourth third"), {{kParty, 1}});
}

TEST_F(EmojiLearnerTest, TheRankFunctionsRefuseWrongArguments) {
  Learner learner = withContexts();
  char* message = nullptr;
  // The rank functions are registered on the learner's own connection, so the statements have to
  // run there.
  EXPECT_NE(sqlite3_exec(learner->database, "SELECT bagrank()", nullptr, nullptr, &message), SQLITE_OK);
  // The names in the messages differ from the SQL names bagrank and tfidfrank, so a search for
  // this text has to use the message's spelling.
  EXPECT_STREQ(message, "wrong number of arguments to function rank()");
  // SQLite allocates a new message for each failing call, so it is released before the pointer is
  // used again.
  sqlite3_free(message);
  EXPECT_NE(sqlite3_exec(learner->database, "SELECT tfidfrank(1, 2)", nullptr, nullptr, &message), SQLITE_OK);
  EXPECT_STREQ(message, "wrong number of arguments to function tfIdfRankFunc()");
  sqlite3_free(message);
  // Eight bytes have room for two 32-bit integers, the phrase and column counts that matchinfo
  // starts with by default. No hit counts follow, so the function has to check the length before
  // reading on.
  EXPECT_NE(sqlite3_exec(learner->database, "SELECT bagrank(x'0100000001000000')", nullptr, nullptr, &message),
            SQLITE_OK);
  EXPECT_STREQ(message, "malformed matchinfo");
  sqlite3_free(message);
}

TEST_F(EmojiLearnerTest, FilesThatCannotServeAreReportedAndLeftAlone) {
  int err = -1;
  // The parent directory does not exist, so the database can be neither opened nor created there.
  // This is reported with a different code from a file that exists but cannot be used.
  EXPECT_EQ(feEmojiLearnerCreate(dir.file("missing/learner.db").c_str(), 10, &err), nullptr);
  EXPECT_EQ(err, FE_ERR_DB_NOT_FOUND);
  // A file of repeated letters lacks the header of an SQLite database, and it is long enough not
  // to pass for an empty, new one.
  const std::string garbage(2048, 'Q');
  writeFile(dir.file("learner.db"), garbage);
  EXPECT_EQ(feEmojiLearnerCreate(dir.file("learner.db").c_str(), 10, &err), nullptr);
  EXPECT_EQ(err, FE_ERR_DB_BROKEN);
  // The bytes must be unchanged: a broken file is neither deleted nor rebuilt, and the decision
  // about it stays with the caller.
  EXPECT_EQ(readFile(dir.file("learner.db")), garbage);
}

}  // namespace
