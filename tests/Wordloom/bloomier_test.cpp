// The Bloomier filter: how a query decodes cells, the peeling fill, and reading the filter's
// files, none of which is trusted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "Wordloom/disambigtools/src/bloomier.h"
#include "Wordloom/disambigtools/src/feerror.h"
#include "Wordloom/disambigtools/src/owners.h"
#include "support/NgramTestSupport.h"

namespace {

using namespace ngramtest;

using Filter = fe::Owned<FeBloomier>;

// n-grams of mixed length over consecutive ids, as a lexicon numbers its words.
NgramSet mixedNgrams(int count, uint32_t firstId = 1) {
  NgramSet set;
  for (int k = 0; k < count; k++) {
    // Five n-grams of lengths 1 to 5 share each base, and the next five use base + 1: with firstId
    // 1, entry 1 is {1, 2} and entry 5 is {2}. No n-gram repeats, which matters because the fill
    // refuses repeats.
    const uint32_t base = firstId + static_cast<uint32_t>(k / 5);
    switch (k % 5) {
      case 0:
        set.add(makeNgram({base}));
        break;
      case 1:
        set.add(makeNgram({base, base + 1}));
        break;
      case 2:
        set.add(makeNgram({base, base + 2, base + 1}));
        break;
      case 3:
        set.add(makeNgram({base + 3, base, base + 1, base + 2}));
        break;
      default:
        set.add(makeNgram({base, base, base + 1, base + 7, base + 9}));
        break;
    }
  }
  return set;
}

TEST(Bloomier, QueryDecodesValueBytesAndRejectsOutOfRangePatterns) {
  // A hasher whose parameters are all zero sends every n-gram to cell 0 three times with a zero
  // fingerprint, so the query decodes cell 0 itself.
  const struct {
    uint8_t cellBytes;
    uint32_t maxValue;
    // Cell bytes are read lowest first: {0xE8, 0x03} is 0x03E8 = 1000, and {0x05, 0x01} is 0x0105
    // = 261, above 254. Bytes after the fourth do not fit a value and must all be zero.
    std::vector<uint8_t> cell;
    uint32_t expected;
  } cases[] = {
      {2, 254, {0xFE, 0x00}, 254},
      {2, 254, {0xFF, 0x00}, FE_BLOOMIER_ABSENT},  // above maxValue
      {2, 254, {0x05, 0x01}, FE_BLOOMIER_ABSENT},  // the error byte is part of the number
      {1, 200, {0x00}, 0},
      {6, 1000, {0xE8, 0x03, 0, 0, 0, 0}, 1000},
      {6, 1000, {0x01, 0x00, 0, 0, 0, 0x01}, FE_BLOOMIER_ABSENT},  // a byte after the fourth
      {6, 1000, {0x01, 0x00, 0, 0, 0x01, 0}, FE_BLOOMIER_ABSENT},
      {4, 0xFFFFFFFEu, {0xFE, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFEu},
      {4, 0xFFFFFFFEu, {0xFF, 0xFF, 0xFF, 0xFF}, FE_BLOOMIER_ABSENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cellBytes " << int(c.cellBytes) << " cell[0] " << int(c.cell[0]));
    FeNgramHasher* hasher = feNgramHasherCreate(3);
    hasher->data->P = 0;
    Filter f(feBloomierCreate(c.cellBytes, 10, c.maxValue, 3, hasher));
    setCell(f.get(), 0, c.cell.data());
    EXPECT_EQ(feBloomierQuery(f.get(), makeNgram({42, 7}).get()), c.expected);
  }
}

TEST(Bloomier, FilledFilterAnswersEveryStoredValue) {
  const NgramSet set = mixedNgrams(5000);
  std::vector<uint32_t> values;
  // 7919 and 60000 have no common factor, so the 5000 values all differ and an answer that belongs
  // to another entry is noticed. The largest product, 4999 × 7919, is about 39.6 million and fits
  // a 32-bit int.
  for (int k = 0; k < set.size(); k++) values.push_back(static_cast<uint32_t>(k * 7919) % 60000);
  // 6200 cells for 5000 entries is 1.24 per entry, just above the ratio of about 1.22 at which
  // peeling with three hashes starts to work for large sets. Values up to 65535 take two of the
  // six cell bytes and leave four for the fingerprint.
  Filter f(feBloomierCreate(6, 6200, 65535, 3, feNgramHasherCreate(3)));
  ASSERT_TRUE(feBloomierFill(f.get(), set.size(), set.data(), values.data()));
  for (int k = 0; k < set.size(); k++) {
    ASSERT_EQ(feBloomierQuery(f.get(), set.pointers[k]), values[k]) << "entry " << k;
  }
  // Four bytes of fingerprint: an n-gram never stored is (all but surely) absent.
  const NgramSet absent = mixedNgrams(5000, 100000);
  // The stored set uses ids 1 to 1009 and the absent one starts at 100000, so they share no
  // n-gram.
  int found = 0;
  for (const FeNgram* g : absent.pointers) found += feBloomierQuery(f.get(), g) != FE_BLOOMIER_ABSENT;
  EXPECT_EQ(found, 0);
  // Lengths outside 1..5 are absent, not an over-read of the parameters.
  Ngram six(feNgramCreate(6));
  EXPECT_EQ(feBloomierQuery(f.get(), six.get()), FE_BLOOMIER_ABSENT);
}

TEST(Bloomier, FillRefusesInputItCannotStore) {
  NgramSet set = mixedNgrams(20);
  std::vector<uint32_t> values(20, 3);
  struct Case {
    const char* name;
    // Must keep both lists at the same length, as the fill takes one value per n-gram; a row that
    // adds an n-gram therefore adds a value too.
    std::function<void(NgramSet&, std::vector<uint32_t>&)> spoil;
  };
  const Case cases[] = {
      {"value above maxValue", [](NgramSet&, std::vector<uint32_t>& v) { v[4] = 255; }},
      {"repeated n-gram",
       [](NgramSet& s, std::vector<uint32_t>& v) {
         s.add(makeNgram({1, 2}));  // entry 1 is {1, 2}
         v.push_back(5);
       }},
      {"empty n-gram",
       [](NgramSet& s, std::vector<uint32_t>& v) {
         s.add(Ngram(feNgramCreate(0)));
         v.push_back(1);
       }},
      {"n-gram of six words",
       [](NgramSet& s, std::vector<uint32_t>& v) {
         s.add(Ngram(feNgramCreate(6)));
         v.push_back(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NgramSet s = mixedNgrams(20);
    std::vector<uint32_t> v(20, 3);
    c.spoil(s, v);
    // 64 cells for at most 21 entries leaves ample room, so a refusal comes from the spoilt input
    // and not from a crowded table. The cells take 64 × 2 = 128 bytes, the length compared below.
    Filter f(feBloomierCreate(2, 64, 254, 3, feNgramHasherCreate(3)));
    EXPECT_FALSE(feBloomierFill(f.get(), s.size(), s.data(), v.data()));
    const std::vector<uint8_t> zero(128, 0);
    // A refused fill must leave the cells all zero, with nothing half written.
    EXPECT_EQ(0, memcmp(f->cells, zero.data(), zero.size()));
  }
  // A table far too small for its entries fails after its tries instead of aborting.
  Filter tiny(feBloomierCreate(2, 3, 254, 3, feNgramHasherCreate(3)));
  // Each entry needs a cell of its own to be peeled, so 20 entries can never fit 3 cells whatever
  // the hash parameters.
  EXPECT_FALSE(feBloomierFill(tiny.get(), set.size(), set.data(), values.data()));
}

// Writes a small valid filter under dir's prefix and answers its stored n-grams.
class BloomierFiles : public testing::Test {
 protected:
  void SetUp() override {
    set_ = mixedNgrams(300);
    for (int k = 0; k < set_.size(); k++) values_.push_back(static_cast<uint32_t>(k % 250));
    // 400 cells of 3 bytes make the 1200-byte bits file that the tests below depend on. The filter
    // is released when SetUp returns, so they work from the files alone.
    Filter f(feBloomierCreate(3, 400, 254, 3, feNgramHasherCreate(3)));
    ASSERT_TRUE(feBloomierFill(f.get(), set_.size(), set_.data(), values_.data()));
    int err = -1;
    feBloomierSerialize(f.get(), dir_.prefix().c_str(), &err);
    ASSERT_EQ(err, FE_OK);
  }

  std::string path(const char* suffix) const { return dir_.prefix() + suffix; }

  int loadError() const {
    int err = -1;
    // The loaded filter is released on return, before the caller rewrites the files it maps.
    Filter f(feBloomierMappedFromFile(dir_.prefix().c_str(), &err));
    EXPECT_EQ(f == nullptr, err != FE_OK) << "a filter comes with no error, and only then";
    return err;
  }

  TempDir dir_;
  NgramSet set_;
  std::vector<uint32_t> values_;
};

TEST_F(BloomierFiles, MappedFilterAnswersAsWritten) {
  EXPECT_EQ(readFile(path("bloom")), "cellBytes 3 maxValue 254 nCells 400 nHashes 3\n");
  EXPECT_EQ(readFile(path("bits")).size(), 1200u);
  int err = -1;
  Filter f(feBloomierMappedFromFile(dir_.prefix().c_str(), &err));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(err, FE_OK);
  EXPECT_TRUE(f->mmapped);
  for (int k = 0; k < set_.size(); k++) {
    ASSERT_EQ(feBloomierQuery(f.get(), set_.pointers[k]), values_[k]);
  }
}

TEST_F(BloomierFiles, HeaderReadsWithOrWithoutBlanks) {
  // A number ends at the first character that is not a digit, so "3maxValue" reads as 3 and then
  // the next name; newlines and tabs count as blanks.
  writeFile(path("bloom"), "cellBytes 3maxValue 254\n\tnCells   400nHashes 3");
  EXPECT_EQ(loadError(), FE_OK);
}

TEST_F(BloomierFiles, EachDamagedFileFailsWithItsCode) {
  const std::string bits = readFile(path("bits"));
  const std::string hasher = readFile(path("hasher"));
  const struct {
    const char* name;
    const char* file;                    // suffix of the file to replace
    std::optional<std::string> content;  // none: remove the file
    // Some sizes would look valid once cut short: 4294967696 is 2^32 + 400 and would become 400 in
    // 32 bits, and 259 is 256 + 3 and would become 3 in a byte. Others break the link between
    // files: 401 cells of 3 bytes need 1203 bytes, while the bits file holds 1200.
    int expected;
  } cases[] = {
      {"bloom missing", "bloom", std::nullopt, FE_ERR_OPEN_FILE},
      {"bloom empty", "bloom", "", FE_ERR_READ_FILE},
      {"bloom truncated", "bloom", "cellBytes 3 maxValue 254 nCells 400", FE_ERR_READ_FILE},
      {"no cells", "bloom", "cellBytes 3 maxValue 254 nCells 0 nHashes 3", FE_ERR_READ_FILE},
      {"negative cells", "bloom", "cellBytes 3 maxValue 254 nCells -400 nHashes 3", FE_ERR_READ_FILE},
      {"cells past int", "bloom", "cellBytes 3 maxValue 254 nCells 4294967696 nHashes 3", FE_ERR_READ_FILE},
      {"no cell bytes", "bloom", "cellBytes 0 maxValue 0 nCells 400 nHashes 3", FE_ERR_READ_FILE},
      {"cells over 16 bytes", "bloom", "cellBytes 17 maxValue 254 nCells 400 nHashes 3", FE_ERR_READ_FILE},
      {"cell bytes past a byte", "bloom", "cellBytes 259 maxValue 254 nCells 400 nHashes 3", FE_ERR_READ_FILE},
      {"no hashes", "bloom", "cellBytes 3 maxValue 254 nCells 400 nHashes 0", FE_ERR_READ_FILE},
      {"too many hashes", "bloom", "cellBytes 3 maxValue 254 nCells 400 nHashes 9", FE_ERR_READ_FILE},
      {"maxValue beyond the cell", "bloom", "cellBytes 1 maxValue 256 nCells 400 nHashes 3", FE_ERR_READ_FILE},
      {"maxValue the absent marker", "bloom", "cellBytes 5 maxValue 4294967295 nCells 400 nHashes 3", FE_ERR_READ_FILE},
      {"bits missing", "bits", std::nullopt, FE_ERR_OPEN_FILE},
      {"bits empty", "bits", "", FE_ERR_READ_FILE},
      {"bits truncated", "bits", bits.substr(0, bits.size() - 1), FE_ERR_READ_FILE},
      {"bits too long", "bits", bits + "x", FE_ERR_READ_FILE},
      {"header counts more cells than the bits hold", "bloom", "cellBytes 3 maxValue 254 nCells 401 nHashes 3",
       FE_ERR_READ_FILE},
      {"hasher missing", "hasher", std::nullopt, FE_ERR_OPEN_FILE},
      {"hasher empty", "hasher", "", FE_ERR_HASHER_MALFORMED},
      {"hasher truncated", "hasher", hasher.substr(0, hasher.size() / 2), FE_ERR_HASHER_MALFORMED},
      {"header and hasher disagree on the hashes", "bloom", "cellBytes 3 maxValue 254 nCells 400 nHashes 2",
       FE_ERR_HASHER_MALFORMED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = path(c.file);
    const std::string original = readFile(target);
    if (c.content) {
      writeFile(target, *c.content);
    } else {
      std::filesystem::remove(target);
    }
    EXPECT_EQ(loadError(), c.expected);
    writeFile(target, original);
    // The file is put back and must load again, so a row's error comes from its own damage. A
    // fatal assertion is used because later rows would mean nothing if this failed.
    ASSERT_EQ(loadError(), FE_OK);
  }
}

TEST_F(BloomierFiles, ADamagedFilterSaysWhyInTheSystemLog) {
  const std::string bits = readFile(path("bits"));
  const struct {
    const char* file;
    std::string content;
    // The three rows fail with the same code, so the logged text is what tells them apart.
    const char* logged;
  } cases[] = {
      {"bloom", "cellBytes 3 maxValue 254 nCells 400", "holds 3 of its 4 fields"},
      {"bloom", "cellBytes 0 maxValue 0 nCells 400 nHashes 3", "header is out of range"},
      {"bits", bits + "x", "does not hold the cells its header names"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    const std::string original = readFile(path(c.file));
    writeFile(path(c.file), c.content);
    // A new capture for each row, opened just before the load, so the text found was logged by
    // this row.
    platform::LogCapture log;
    EXPECT_EQ(loadError(), FE_ERR_READ_FILE);
    EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, c.logged));
    writeFile(path(c.file), original);
  }
}

TEST_F(BloomierFiles, HasherWithoutFingerprintParametersForTheCellFails) {
  // 3-byte cells need fingerprint word 0: parameters 0..4. A hasher with none is malformed;
  // one with only 5 suffices for cells of up to 4 bytes but not for 5.
  std::string hasher = readFile(path("hasher"));
  const size_t fa = hasher.find("nFingerprintParams");
  // Everything before that field is kept as written; the rest is replaced by five parameter pairs
  // and P.
  writeFile(path("hasher"),
            hasher.substr(0, fa) + "nFingerprintParams\t5\nfA\t1\t2\t3\t4\t5\t\nfB\t1\t2\t3\t4\t5\t\nP\t0\n");
  EXPECT_EQ(loadError(), FE_OK);
  // 240 cells of 5 bytes make 1200 bytes, just as 400 of 3 do, so the header still agrees with the
  // bits file and the failure has to come from the hasher.
  writeFile(path("bloom"), "cellBytes 5 maxValue 254 nCells 240 nHashes 3");
  EXPECT_EQ(readFile(path("bits")).size(), 240u * 5);
  EXPECT_EQ(loadError(), FE_ERR_HASHER_MALFORMED);
}

TEST_F(BloomierFiles, UnwritablePrefixIsOpenError) {
  Filter f(feBloomierCreate(2, 40, 254, 3, feNgramHasherCreate(3)));
  int err = 0;
  // The directory "absent" is never created, so no file can be opened under this prefix.
  feBloomierSerialize(f.get(), (dir_.path() / "absent" / "ngrams").c_str(), &err);
  EXPECT_EQ(err, FE_ERR_OPEN_FILE);
}

}  // namespace
