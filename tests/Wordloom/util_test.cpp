// Text services of the engine core: errors, conversions, normalisation, case mapping, chunks,
// shapes, synthetic taps, id merging, tokenisers and variation selectors.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unicode/putil.h>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/support/EngineTestSupport.h"

using namespace enginetest;

namespace {

std::vector<std::string> tokens(const char* text, bool leadingMarker) {
  char** out = nullptr;
  int n = feTokenizeString(text, &out, leadingMarker);
  std::vector<std::string> result(out, out + n);
  feTokenArrayFree(&out, n);
  EXPECT_EQ(out, nullptr);
  return result;
}

std::vector<std::string> asciiWords(const char* text) {
  char** out = nullptr;
  int n = feTokenizeStringIntoASCIIWordsOnly(text, &out);
  std::vector<std::string> result(out, out + n);
  feTokenArrayFree(&out, n);
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Errors

TEST(ErrorString, MapsEveryCodeAndCallsAnythingElseUnknown) {
  const struct {
    int code;
    const char* message;
  } cases[] = {
      {0, "There was no error!"},
      {1, "Error opening file"},
      {2, "Error writing to file"},
      {3, "Error reading from file"},
      {4, "SQLite DB is broken"},
      {5, "File for DB was not found or couldn't be opened"},
      {6, "Backup DB was malformed."},
      {7, "Couldn't update schema"},
      {8, "Version file was malformed"},
      {9, "The version supplied is unsupported"},
      {10, "Malformed Hasher"},
      {11, "The ngram store file was malformed"},
      {12, "SQLite DB is locked by another process"},
      {13, "SQLite DB cannot be written (the disk may be full)"},
      {14, "Unknown error. Did you initialize your error?"},
      {-1, "Unknown error. Did you initialize your error?"},
      {1 << 30, "Unknown error. Did you initialize your error?"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(feErrorString(c.code), c.message) << c.code;
  }
  EXPECT_STREQ(feErrorString(FE_ERR_VERSION_UNSUPPORTED), "The version supplied is unsupported");
  EXPECT_STREQ(feErrorString(FE_ERR_NGRAM_STORE_MALFORMED), "The ngram store file was malformed");
}

TEST(ErrorString, SetErrToleratesNull) {
  int err = 7;
  _feSetErr(&err, FE_OK);
  EXPECT_EQ(err, 0);
  _feSetErr(nullptr, FE_ERR_DB_BROKEN);  // must not crash
}

TEST(FatalAssertionDeathTest, NamesTheCondition) { EXPECT_DEATH(FE_ASSERT(1 + 1 == 3), "1 \\+ 1 == 3"); }

// ---------------------------------------------------------------------------------------------
// Value types

TEST(UserInputGroup, CreateStartsOffTheLayoutAndCopiesContext) {
  std::string context = "hello there";
  Group group(feUserInputGroupCreate(3, context.c_str()));
  context[0] = 'X';
  EXPECT_STREQ(group->text, "hello there");
  ASSERT_EQ(group->count, 3);
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(fePositionIsNotOnLayout(group->inputs[i].pos));
    EXPECT_EQ(group->inputs[i].preciseChar, 0);
    EXPECT_EQ(group->inputs[i].modifier.shifted, 0u);
  }
  Group empty(feUserInputGroupCreate(0, nullptr));
  EXPECT_EQ(empty->count, 0);
  EXPECT_EQ(empty->text, nullptr);
}

TEST(UserInputGroup, FreeClearsThePointer) {
  FeUserInputGroup* group = feUserInputGroupCreate(2, "x");
  feUserInputGroupFree(&group);
  EXPECT_EQ(group, nullptr);
  feUserInputGroupFree(&group);  // a second free is harmless
}

TEST(UserInputGroup, CopyAndTruncateTakesOnlyValidRanges) {
  Group group(feUserInputGroupCreate(4, "context"));
  for (int i = 0; i < 4; i++) {
    group->inputs[i].preciseChar = 'a' + i;
  }
  const struct {
    int first, end;
    bool valid;
  } cases[] = {
      {0, 4, true},   {1, 3, true},  {3, 4, true},  {2, 2, false}, {3, 2, false},
      {-1, 2, false}, {4, 5, false}, {3, 5, false}, {0, 0, false},
  };
  for (const auto& c : cases) {
    Group copy(feCopyAndTruncateInputGroup(group.get(), c.first, c.end));
    ASSERT_EQ(copy != nullptr, c.valid) << c.first << ".." << c.end;
    if (!copy) {
      continue;
    }
    EXPECT_EQ(copy->text, nullptr);
    ASSERT_EQ(copy->count, c.end - c.first);
    for (int i = 0; i < copy->count; i++) {
      EXPECT_EQ(copy->inputs[i].preciseChar, 'a' + c.first + i);
    }
  }
}

TEST(Ngram, HoldsItsLengthThenZeroedIds) {
  FeNgram* ngram = feNgramCreate(3);
  EXPECT_EQ(feNgramLength(ngram), 3u);
  for (int i = 1; i <= 3; i++) {
    EXPECT_EQ(ngram[i], 0u);
  }
  ngram[3] = 0xFFFFFFFFu;
  feNgramFree(&ngram);
  EXPECT_EQ(ngram, nullptr);
}

TEST(ByteArray, IsZeroFilledAndWritableToItsEnd) {
  FeByteArray* array = feByteArrayCreate(33);
  ASSERT_EQ(array->length, 33u);
  for (uint32_t i = 0; i < array->length; i++) {
    EXPECT_EQ(array->bytes[i], 0);
    array->bytes[i] = 0xAB;
  }
  feByteArrayFree(&array);
  EXPECT_EQ(array, nullptr);
  FeByteArray* empty = feByteArrayCreate(0);
  EXPECT_EQ(empty->length, 0u);
  feByteArrayFree(&empty);
}

// ---------------------------------------------------------------------------------------------
// ICU data and SQLite

TEST(ICUDataDirectory, IsSetOnceAndLeavesBuiltInDataWorking) {
  const platform::TemporaryDirectory folder("icudata");
  const std::filesystem::path& dir = folder.path();
  feSetICUDataDirectory(dir.c_str());
  EXPECT_TRUE(icuWasLoaded.load());
  EXPECT_STREQ(u_getDataDirectory(), dir.c_str());
  feSetICUDataDirectory("/somewhere/else");
  EXPECT_STREQ(u_getDataDirectory(), dir.c_str());
  // Services that load data after the change still find ICU's own data.
  EXPECT_EQ(tokens("x y", false).size(), 2u);
  Layout layout(feKeyboardLayoutCreate("ru", "qwerty", "*Latin-ASCII", nullptr, false));
  EXPECT_NE(layout->transliterator, nullptr);
}

TEST(LazyExec, RunsStatements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  feLazyExec(db, "CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1), (2);");
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM t", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 2);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

namespace {

std::vector<std::string> column(sqlite3* db, const char* sql) {
  std::vector<std::string> out;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  }
  sqlite3_finalize(stmt);
  return out;
}

// A file database that cannot grow beyond its current pages: a full disk for SQLite.
struct FullDatabase {
  platform::TemporaryDirectory folder{"fulldisk"};
  std::filesystem::path path = folder / "full.db";
  sqlite3* db = nullptr;
  FullDatabase() {
    sqlite3_open(path.c_str(), &db);
    feLazyExec(db, "CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('kept')");
    const std::string pages = column(db, "PRAGMA page_count").front();
    feLazyExec(db, ("PRAGMA max_page_count = " + pages).c_str());
  }
  ~FullDatabase() { sqlite3_close(db); }
};

constexpr const char* kTooBig = "INSERT INTO t VALUES (hex(randomblob(20000)))";

}  // namespace

// A failure from outside the engine (here a full disk) is no abort: the transaction it happened in
// is undone whole, the rest of that sequence is skipped up to its end, and what follows runs.
TEST(LazyExec, AFullDiskUndoesTheWholeTransactionAndSkipsTheRestOfIt) {
  FullDatabase full;
  platform::LogCapture log;
  EXPECT_TRUE(feLazyExec(full.db, "BEGIN TRANSACTION"));
  EXPECT_TRUE(feLazyExec(full.db, "INSERT INTO t VALUES ('first')"));
  EXPECT_TRUE(feLazyExec(full.db, "SAVEPOINT inner"));
  EXPECT_FALSE(feLazyExec(full.db, kTooBig));
  EXPECT_EQ(feLastSQLiteFailure() & 0xff, SQLITE_FULL);
  EXPECT_FALSE(feLazyExec(full.db, "RELEASE inner"));
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(full.db, "INSERT INTO t VALUES ('after')", -1, &insert, nullptr);
  EXPECT_FALSE(feStepWrite(insert));  // skipped: still inside the failed transaction
  EXPECT_FALSE(feLazyExec(full.db, "COMMIT"));
  EXPECT_EQ(column(full.db, "SELECT x FROM t"), std::vector<std::string>{"kept"});
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "database or disk is full"));

  // The next statement is a sequence of its own.
  EXPECT_TRUE(feStepWrite(insert));
  EXPECT_FALSE(feLazyExec(full.db, kTooBig));  // outside a transaction: only this one fails
  EXPECT_TRUE(feLazyExec(full.db, "INSERT INTO t VALUES ('last')"));
  EXPECT_EQ(column(full.db, "SELECT x FROM t"), (std::vector<std::string>{"kept", "after", "last"}));
  sqlite3_finalize(insert);
}

// Another process holding the write lock: after the busy timeout the write fails without
// touching anything, and works again once the lock is gone.
TEST(LazyExec, ALockHeldElsewhereFailsTheSequenceAfterTheBusyTimeout) {
  FullDatabase shared;
  feLazyExec(shared.db, "PRAGMA max_page_count = 100000");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(shared.path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const int before = feDatabaseBusyTimeout();
  feSetDatabaseBusyTimeout(20);
  feUseBusyTimeout(shared.db);
  EXPECT_FALSE(feLazyExec(shared.db, "BEGIN IMMEDIATE"));
  EXPECT_EQ(feLastSQLiteFailure() & 0xff, SQLITE_BUSY);
  EXPECT_FALSE(feLazyExec(shared.db, "INSERT INTO t VALUES ('lost')"));
  EXPECT_FALSE(feLazyExec(shared.db, "COMMIT"));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(feLazyExec(shared.db, "BEGIN IMMEDIATE"));
  EXPECT_TRUE(feLazyExec(shared.db, "INSERT INTO t VALUES ('saved')"));
  EXPECT_TRUE(feLazyExec(shared.db, "COMMIT"));
  EXPECT_EQ(column(shared.db, "SELECT x FROM t"), (std::vector<std::string>{"kept", "saved"}));
  feSetDatabaseBusyTimeout(before);
}

TEST(LazyExecDeathTest, AFailedStatementIsFatal) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  EXPECT_DEATH(feLazyExec(db, "SELECT * FROM missing"), "sqliteErr == 0");
  sqlite3_close(db);
}

// ---------------------------------------------------------------------------------------------
// Conversions

TEST(Conversions, RoundTripUTF8ThroughUTF16AndUTF32) {
  const struct {
    const char* utf8;
    int32_t utf16Length;
    int32_t codePoints;
  } cases[] = {
      {"", 0, 0},       {"hello", 5, 5}, {"héllo", 5, 5},
      {"привет", 6, 6}, {"😀", 2, 1},  // outside the BMP: a surrogate pair
      {"a😀b𐐀", 6, 4},   {"🇩🇪", 4, 2},
  };
  for (const auto& c : cases) {
    int32_t length = -1;
    Owned<UChar> utf16(feUTF16FromUTF8(c.utf8, &length));
    ASSERT_NE(utf16, nullptr) << c.utf8;
    EXPECT_EQ(length, c.utf16Length) << c.utf8;
    EXPECT_EQ(feUTF16CountCodePoints(utf16.get()), c.codePoints) << c.utf8;

    int32_t n32 = -1;
    Owned<UChar32> utf32(feUTF32FromUTF16(utf16.get(), &n32));
    ASSERT_NE(utf32, nullptr);
    EXPECT_EQ(n32, c.codePoints);
    Owned<UChar> back16(feUTF16FromUTF32(utf32.get()));
    EXPECT_EQ(u16(back16.get()), u16(utf16.get()));

    int32_t n8 = -1;
    Owned<char> back(feUTF16ToUTF8(utf16.get(), &n8));
    EXPECT_STREQ(back.get(), c.utf8);
    EXPECT_EQ(n8, static_cast<int32_t>(std::strlen(c.utf8)));
  }
  Owned<UChar32> one(feUTF32FromUTF16(utf16("😀").get()));
  EXPECT_EQ(one.get()[0], 0x1F600);
}

TEST(Conversions, MalformedUTF8IsRejected) {
  const char* cases[] = {
      "\xFF",              // never valid
      "\xC3\x28",          // bad continuation
      "ab\xE2\x82",        // cut short
      "\xC0\xAF",          // overlong
      "\xED\xA0\x80",      // encoded surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
  };
  for (const char* c : cases) {
    EXPECT_EQ(feUTF16FromUTF8(c), nullptr) << c;
    EXPECT_EQ(feUTF8ToUTF8NFC(c), nullptr);
    EXPECT_EQ(feUTF8ToLowerNFCNorm(c, "en"), nullptr);
    EXPECT_EQ(feUTF8ToLowerNFDNorm(c, "en"), nullptr);
    EXPECT_EQ(feUTF8ToLower(c, "en"), nullptr);
  }
  EXPECT_EQ(feUTF16FromUTF8(nullptr), nullptr);
}

TEST(Conversions, UnpairedSurrogateBecomesReplacementCharacter) {
  const UChar lone[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(take(feUTF16ToUTF8(lone)),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(feUTF32FromUTF16(lone), nullptr);
}

TEST(Conversions, CodePointToUTF16) {
  UChar out[3];
  EXPECT_EQ(feUTF16FromCodePoint('a', out), 1);
  EXPECT_EQ(u16(out), u"a");
  EXPECT_EQ(feUTF16FromCodePoint(0x1F600, out), 2);
  EXPECT_EQ(u16(out), u"😀");
  for (UChar32 bad : {-1, 0xD800, 0xDFFF, 0x110000}) {
    EXPECT_EQ(feUTF16FromCodePoint(bad, out), 0) << bad;
    EXPECT_EQ(out[0], 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Normalisation and case mapping

TEST(Normalisation, ComposesAndDecomposesCanonicalPairs) {
  const struct {
    const char* composed;
    const char* decomposed;
  } pairs[] = {
      {"é", "e\u0301"},
      {"Å", "A\u030A"},
      {"ệ", "e\u0323\u0302"},  // two marks in canonical order
      {"가", "\u1100\u1161"},  // Hangul syllable and its jamo
      {"ñandú", "n\u0303andu\u0301"},
      {"\U0001D157\U0001D165", "\U0001D157\U0001D165"},  // excluded from composition
      {"ß", "ß"},
      {"", ""},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(takeUTF8(feUTF16ToNFCNorm(utf16(p.decomposed).get())), p.composed);
    EXPECT_EQ(takeUTF8(feUTF16ToNFDNorm(utf16(p.composed).get())), p.decomposed);
    EXPECT_EQ(take(feUTF8ToUTF8NFC(p.decomposed)), p.composed);
  }
  // Singletons and non-BMP decompositions.
  EXPECT_EQ(take(feUTF8ToUTF8NFC("\u212B")), "Å");  // angstrom sign
  EXPECT_EQ(takeUTF8(feUTF16ToNFDNorm(utf16("\U0001D15E").get())), "\U0001D157\U0001D165");
}

TEST(CaseMapping, FollowsTheLocale) {
  const struct {
    const char* text;
    const char* locale;
    const char* lower;
    const char* upper;
  } cases[] = {
      {"I", "en", "i", "I"},
      {"I", "tr", "ı", "I"},
      {"i", "tr", "i", "İ"},
      {"İ", "en", "i\u0307", "İ"},
      {"İ", "tr", "i", "İ"},
      {"Straße", "de", "straße", "STRASSE"},
      {"ПРИВЕТ", "ru", "привет", "ПРИВЕТ"},
      {"\U00010400", "en", "\U00010428", "\U00010400"},  // Deseret, outside the BMP
      {"", nullptr, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(take(feUTF8ToLower(c.text, c.locale)), c.lower) << c.text << " " << c.locale;
    EXPECT_EQ(take(feUTF8ToUpper(c.text, c.locale)), c.upper) << c.text << " " << c.locale;
  }
  int32_t length = -1;
  Owned<UChar> lower(feUTF16ToLower(utf16("ABC").get(), "en", &length));
  EXPECT_EQ(length, 3);
}

TEST(CaseMapping, LowerThenNormalise) {
  EXPECT_EQ(takeUTF8(feUTF8ToLowerNFCNorm("E\u0301TE\u0301", "fr")), "été");
  EXPECT_EQ(takeUTF8(feUTF8ToLowerNFDNorm("ÉTÉ", "fr")), "e\u0301te\u0301");
}

TEST(CharacterProperties, UpperLowerAndWhiteSpace) {
  EXPECT_TRUE(feIsUpperCaseLetter('A'));
  EXPECT_TRUE(feIsUpperCaseLetter(0x00C9));
  EXPECT_TRUE(feIsUpperCaseLetter(0x10400));
  EXPECT_FALSE(feIsUpperCaseLetter('a'));
  EXPECT_FALSE(feIsUpperCaseLetter('1'));
  EXPECT_TRUE(feIsLowerCaseLetter(0x0131));
  EXPECT_TRUE(feIsWhiteSpace(0x00A0));
  EXPECT_FALSE(feIsWhiteSpace('x'));
}

// ---------------------------------------------------------------------------------------------
// Chunks and shapes

class OnQwerty : public ::testing::Test {
 protected:
  Layout qwerty2d{feBasic2dQwertyLayout()};
  Layout qwerty1d{feKeyboardLayout1DCreateAndFill("qwertyuiop", nullptr, nullptr, "en", "qwerty")};
};

TEST_F(OnQwerty, ChunksAreGraphemeClustersOfTheLowerCaseNFCWord) {
  const struct {
    const char* word;
    const char* text;
    std::vector<int> lengths;
  } cases[] = {
      {"Hello", "hello", {1, 1, 1, 1, 1}},
      {"E\u0301te\u0301", "été", {1, 1, 1}},
      {"ae\u0301\u0323", "a\u1EB9\u0301", {1, 2}},  // marks stay with their base letter
      {"👍🏽a", "👍🏽a", {4, 1}},
      {"🇩🇪", "🇩🇪", {4}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    Chunked chunked(feChunkString(c.word, qwerty2d.get()));
    ASSERT_NE(chunked, nullptr) << c.word;
    EXPECT_EQ(utf8Of(chunked->text), c.text);
    ASSERT_EQ(chunked->count, static_cast<int>(c.lengths.size())) << c.word;
    int start = 0;
    for (int i = 0; i < chunked->count; i++) {
      EXPECT_EQ(chunked->chunks[i].length, c.lengths[i]) << c.word << " chunk " << i;
      EXPECT_EQ(chunked->chunks[i].start, start);
      start += c.lengths[i];
    }
    EXPECT_EQ(chunked->textLength, start);
  }
  EXPECT_EQ(feChunkString("bad\xFF", qwerty2d.get()), nullptr);
}

TEST_F(OnQwerty, PositionedChunksFallBackToTheBaseLetter) {
  Positioned positioned(fePositionChunkString("naïve!", qwerty2d.get()));
  ASSERT_NE(positioned, nullptr);
  ASSERT_EQ(positioned->chunked->count, 6);
  const int expected[] = {'n', 'a', 'i', 'v', 'e', 0};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(positioned->positioned[i].codePoint, expected[i]) << i;
    EXPECT_EQ(positioned->onLayout[i], expected[i] != 0 ? 1 : 0) << i;
  }
  FePosition i;
  ASSERT_TRUE(feKeyboardLayoutGetPositionNoNormalize(qwerty2d.get(), 'i', &i));
  EXPECT_FLOAT_EQ(positioned->positioned[2].pos.x, i.x);
  EXPECT_FLOAT_EQ(positioned->positioned[2].pos.y, i.y);
  EXPECT_TRUE(fePositionIsNotOnLayout(positioned->positioned[5].pos));
  EXPECT_EQ(fePositionChunkString("\xC3", qwerty2d.get()), nullptr);
}

TEST_F(OnQwerty, ShapeDimensionCountsOnlyOnLayoutChunks) {
  const struct {
    const char* word;
    int dim1d;  // on the ten-key line
    int dim2d;
  } cases[] = {
      {"naïve", 2, 10},  // 1-D line "qwertyuiop" has i and e only
      {"quiet", 5, 10}, {"Quïet", 5, 10}, {"你好", 0, 0}, {"", 0, 0}, {"a\xFF", 0, 0},  // malformed
      {"q😀w", 2, 4},
  };
  for (const auto& c : cases) {
    float* vector = reinterpret_cast<float*>(0x1);
    EXPECT_EQ(feWordToVector(c.word, qwerty1d.get(), &vector), c.dim1d) << c.word;
    EXPECT_EQ(vector == nullptr, c.dim1d == 0);
    std::free(vector);
    EXPECT_EQ(feWordToVector(c.word, qwerty2d.get(), &vector), c.dim2d) << c.word;
    EXPECT_EQ(vector == nullptr, c.dim2d == 0);
    std::free(vector);
  }
}

TEST_F(OnQwerty, ShapeHoldsCoordinatesInOrder) {
  float* vector = nullptr;
  ASSERT_EQ(feWordToVector("az", qwerty2d.get(), &vector), 4);
  EXPECT_FLOAT_EQ(vector[0], 0.1f);
  EXPECT_FLOAT_EQ(vector[1], 0.5f);
  EXPECT_FLOAT_EQ(vector[2], 0.2f);
  EXPECT_NEAR(vector[3], 5.0f / 6.0f, 1e-6);
  std::free(vector);
  ASSERT_EQ(feWordToVector("pq", qwerty1d.get(), &vector), 2);
  EXPECT_FLOAT_EQ(vector[0], 0.95f);
  EXPECT_FLOAT_EQ(vector[1], 0.05f);
  std::free(vector);
}

TEST(Shapes, FiveLetterWordWithDiaeresisOnDefaultLayouts) {
  Layout line(feDefaultLayoutForLang("en"));
  Layout grid(feBasic2dQwertyLayout());
  float* vector = nullptr;
  EXPECT_EQ(feWordToVector("naïve", line.get(), &vector), 5);
  std::free(vector);
  EXPECT_EQ(feWordToVector("naïve", grid.get(), &vector), 10);
  std::free(vector);
}

TEST(Shapes, ChunksAreTransliteratedForTheLayout) {
  Layout german(feDefaultLayoutForLang("de"));
  Chunked chunked(feChunkString("Straße", german.get()));
  ASSERT_NE(chunked, nullptr);
  EXPECT_EQ(utf8Of(chunked->text), "strasse");
  EXPECT_EQ(chunked->count, 7);

  Layout russianLatin(feKeyboardLayout1DCreateAndFill(feDefault1DGlyphsLatin, feTransliteratorForLang("ru", "qwerty"),
                                                      nullptr, "ru", "qwerty"));
  float* vector = nullptr;
  EXPECT_EQ(feWordToVector("Щука", russianLatin.get(), &vector), 6);  // s h h u k a
  std::free(vector);
  EXPECT_EQ(feWordToVector("Йод", russianLatin.get(), &vector), 3);  // j o d
  std::free(vector);
}

// ---------------------------------------------------------------------------------------------
// Synthetic taps

TEST_F(OnQwerty, SyntheticTapsMarkShiftAndPreciseCharacters) {
  struct Tap {
    int key;      // the glyph whose position the tap has; 0 for a precise tap
    int precise;  // 0 for a positioned tap
    bool shifted;
  };
  const struct {
    const char* word;
    std::vector<Tap> taps;
  } cases[] = {
      {"Ab", {{'a', 0, true}, {'b', 0, false}}},
      {"é", {{'e', 0, false}, {0, 0x0301, false}}},
      {"É", {{'e', 0, true}, {0, 0x0301, false}}},
      {"a😀", {{'a', 0, false}, {0, 0x1F600, false}}},
      {"1", {{0, '1', false}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    Group group(feWordToInputGroup(qwerty2d.get(), c.word, "before", 0.25f));
    ASSERT_NE(group, nullptr) << c.word;
    EXPECT_STREQ(group->text, "before");
    ASSERT_EQ(group->count, static_cast<int>(c.taps.size())) << c.word;
    for (int i = 0; i < group->count; i++) {
      const FeUserInput& in = group->inputs[i];
      EXPECT_FLOAT_EQ(in.spaceWeight, 0.25f);
      EXPECT_EQ(in.preciseChar, c.taps[i].precise) << c.word << " tap " << i;
      EXPECT_EQ(in.modifier.shifted != 0, c.taps[i].shifted) << c.word << " tap " << i;
      if (c.taps[i].key != 0) {
        FePosition key;
        ASSERT_TRUE(feKeyboardLayoutGetPositionNoNormalize(qwerty2d.get(), c.taps[i].key, &key));
        EXPECT_TRUE(in.pos.is2d);
        EXPECT_FLOAT_EQ(in.pos.x, key.x);
        EXPECT_FLOAT_EQ(in.pos.y, key.y);
      } else {
        EXPECT_TRUE(fePositionIsNotOnLayout(in.pos));
      }
    }
  }
  EXPECT_EQ(feWordToInputGroup(qwerty2d.get(), "\xE2\x82", nullptr, 0), nullptr);
  Group noContext(feWordToInputGroup(qwerty2d.get(), "a", nullptr, 0));
  EXPECT_EQ(noContext->text, nullptr);
}

TEST(SyntheticTaps, UseTheLayoutsTransliteration) {
  Layout german(feDefaultLayoutForLang("de"));
  Group sharpS(feWordToInputGroup(german.get(), "ß", nullptr, 0));
  ASSERT_EQ(sharpS->count, 1);
  FePosition s;
  ASSERT_TRUE(feKeyboardLayoutGetPositionNoNormalize(german.get(), 's', &s));
  EXPECT_FLOAT_EQ(sharpS->inputs[0].pos.x, s.x);

  // A Hangul syllable decomposes into jamo, typed on the compatibility letters.
  Layout korean(feDefaultLayoutForLang("ko"));
  Group syllable(feWordToInputGroup(korean.get(), "가", nullptr, 0));
  ASSERT_EQ(syllable->count, 2);
  FePosition g, a;
  ASSERT_TRUE(feKeyboardLayoutGetPositionNoNormalize(korean.get(), 0x3131, &g));
  ASSERT_TRUE(feKeyboardLayoutGetPositionNoNormalize(korean.get(), 0x314F, &a));
  EXPECT_FLOAT_EQ(syllable->inputs[0].pos.x, g.x);
  EXPECT_FLOAT_EQ(syllable->inputs[1].pos.x, a.x);
  EXPECT_EQ(syllable->inputs[0].preciseChar, 0);
}

// ---------------------------------------------------------------------------------------------
// Id lists

TEST(MergeResults, UniqueSkipsIdsAlreadyHeldButNotRepeatsAmongNewOnes) {
  auto make = [](std::vector<int> ids) {
    auto** list = static_cast<FeUnigramResult**>(std::malloc(sizeof(void*) * (ids.size() + 1)));
    for (size_t i = 0; i < ids.size(); i++) {
      list[i] = feUnigramResultCreate(ids[i]);
    }
    return list;
  };
  auto ids = [](FeUnigramResult** list, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; i++) {
      out.push_back(list[i]->wordId);
    }
    return out;
  };
  const struct {
    std::vector<int> target, added;
    bool unique;
    std::vector<int> merged;
  } cases[] = {
      {{1, 2, 3}, {3, 4, 4}, true, {1, 2, 3, 4, 4}},
      {{1, 2, 3}, {3, 4, 4}, false, {1, 2, 3, 3, 4, 4}},
      {{1, 2}, {2, 1}, true, {1, 2}},
      {{}, {5}, true, {5}},
      {{7}, {}, true, {7}},
  };
  for (const auto& c : cases) {
    FeUnigramResult** target = c.target.empty() ? nullptr : make(c.target);
    FeUnigramResult** added = make(c.added);
    int n =
        feMergeResults(&target, static_cast<int>(c.target.size()), added, static_cast<int>(c.added.size()), c.unique);
    EXPECT_EQ(ids(target, n), c.merged);
    // The added list stays with its owner: the target holds copies.
    for (int i = static_cast<int>(c.target.size()); i < n; i++) {
      for (size_t j = 0; j < c.added.size(); j++) {
        EXPECT_NE(target[i], added[j]);
      }
    }
    feUnigramResultArrayFree(&added, static_cast<int>(c.added.size()));
    feUnigramResultArrayFree(&target, n);
    EXPECT_EQ(target, nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// Tokenisers

TEST(Tokenizer, ContextTokensMarkLineBreaksAndKeepPunctuation) {
  using V = std::vector<std::string>;
  EXPECT_EQ(tokens("a\nb", true), (V{"<p>", "a", "<p>", "b"}));
  EXPECT_EQ(tokens("a, b", false), (V{"a", ",", "b"}));
  EXPECT_EQ(tokens("Don't stop, ok?", false), (V{"Don't", "stop", ",", "ok", "?"}));
  EXPECT_EQ(tokens("  two   spaces\t", false), (V{"two", "spaces"}));
  EXPECT_EQ(tokens("привет мир", false), (V{"привет", "мир"}));
  EXPECT_EQ(tokens("end\n", false), (V{"end", "<p>"}));
  EXPECT_EQ(tokens("", true), (V{"<p>"}));
}

TEST(Tokenizer, NoTextGivesNoArray) {
  char** out = reinterpret_cast<char**>(0x1);
  EXPECT_EQ(feTokenizeString("", &out, false), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(feTokenizeString(nullptr, &out, true), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(feTokenizeString("ok \xFF", &out, false), 0);  // malformed
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(feTokenizeStringIntoASCIIWordsOnly("\xC3", &out), 0);
  EXPECT_EQ(out, nullptr);
}

TEST(Tokenizer, ASCIIWordsAreJudgedByTheirFirstByte) {
  using V = std::vector<std::string>;
  EXPECT_EQ(asciiWords("café au lait"), (V{"café", "au", "lait"}));
  EXPECT_EQ(asciiWords("élan vital"), (V{"vital"}));
  EXPECT_EQ(asciiWords("42 cats, 3!\nok"), (V{"42", "cats", "3", "ok"}));
  EXPECT_EQ(asciiWords(""), V{});
}

TEST(Tokenizer, ManyTokensGrowTheArray) {
  std::string text;
  for (int i = 0; i < 40; i++) {
    text += "w" + std::to_string(i) + " ";
  }
  std::vector<std::string> out = tokens(text.c_str(), true);
  ASSERT_EQ(out.size(), 41u);
  EXPECT_EQ(out[40], "w39");
}

// ---------------------------------------------------------------------------------------------
// Variation selectors

TEST(VariationSelectors, AddedAfterTextStyleEmojiOnly) {
  const std::string vs = emojiVariationSelectorUTF8;
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"\u2764", "\u2764" + vs},
      {"\u2764\uFE0F", "\u2764\uFE0F"},
      {"\u2764\u2764", "\u2764" + vs + "\u2764" + vs},
      {"I \u2764 you", "I \u2764" + vs + " you"},
      {"\u00A9x", "\u00A9" + vs + "x"},
      {"\U0001F004", "\U0001F004" + vs},  // outside the BMP
      {"\U0001F600", "\U0001F600"},       // emoji presentation by default
      {"a", "a"},
      {"", ""},
      {"\xFF", "\xEF\xBF\xBD"},      // malformed byte: replacement character
      {"\xE2\x9D", "\xEF\xBF\xBD"},  // cut-short ❤
  };
  for (const auto& c : cases) {
    char* out = nullptr;
    int length = feAddVariationSelectors(c.in.c_str(), &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(out), c.out) << c.in;
    EXPECT_EQ(length, static_cast<int>(c.out.size()) + 1) << c.in;
    std::free(out);
  }
  char* out = reinterpret_cast<char*>(0x1);
  EXPECT_EQ(feAddVariationSelectors(nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
}

TEST(VariationSelectors, TableHoldsTheTextStyleEmoji) {
  int count = 0;
  for (UChar32 c = 0; c <= 0x10FFFF; c++) {
    count += feNeedsVariationSelector(c) ? 1 : 0;
  }
  EXPECT_EQ(count, 105);
  for (UChar32 c : {0xA9, 0x2122, 0x2764, 0x3299, 0x1F237}) {
    EXPECT_TRUE(feNeedsVariationSelector(c)) << std::hex << c;
  }
  for (UChar32 c : {0x00, 0x61, 0x2765, 0x1F600, 0xFE0F}) {
    EXPECT_FALSE(feNeedsVariationSelector(c)) << std::hex << c;
  }
}

TEST(DebugAids, AreOffOnThisPlatform) {
  EXPECT_FALSE(feIsNDKDebug());
  EXPECT_FALSE(feIsAndroidDebug());
  testing::internal::CaptureStdout();
  const float values[] = {1.5f, -2.0f};
  fePrintfVector(2, values);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "(1.500000, -2.000000)\n");
}

TEST(CaseMapping, OnlyTheFirstCharacterChangesCaseAndMayGrow) {
  struct Case {
    const char* text;
    const char* locale;
    const char* lowerFirst;
    const char* upperFirst;
  };
  const Case cases[] = {
      {"Paris", "en", "paris", "Paris"},
      {"\xC3\x89"
       "CLAIR",
       "fr",
       "\xC3\xA9"
       "CLAIR",
       "\xC3\x89"
       "CLAIR"},  // ÉCLAIR
      {"\xC3\x9F"
       "e",
       "de",
       "\xC3\x9F"
       "e",
       "SSe"},  // ße
      {"istanbul", "tr", "istanbul",
       "\xC4\xB0"
       "stanbul"},  // İstanbul
      {"x", "en", "x", "X"},
      {"", "en", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(take(feUTF8LowerFirstCharacter(c.text, c.locale)), c.lowerFirst) << c.text;
    EXPECT_EQ(take(feUTF8UpperFirstCharacter(c.text, c.locale)), c.upperFirst) << c.text;
  }
  EXPECT_EQ(feUTF8LowerFirstCharacter(nullptr, "en"), nullptr);
  EXPECT_EQ(feUTF8UpperFirstCharacter("\xFF"
                                      "abc",
                                      "en"),
            nullptr);
}
