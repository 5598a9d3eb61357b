// The n-gram hash family: the hash and fingerprint formulas (fixed by the file format) and the
// hasher file, which is read from language packs and so must never be trusted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Wordloom/disambigtools/src/feerror.h"
#include "Wordloom/disambigtools/src/hash.h"
#include "Wordloom/disambigtools/src/owners.h"
#include "support/NgramTestSupport.h"

namespace {

using namespace ngramtest;

using Hasher = fe::Owned<FeNgramHasher>;

// Function f takes its parameters from index 5 * f onwards, one pair per word. Function 0 gives 10
// * 3 + 1 = 31 and 20 * 5 + 2 = 102 for the bigram, and function 1 starts at index 5 and gives 7 *
// 2 + 0 = 14 for the unigram.
TEST(NgramHash, HashSumsAffineTermsReducedModP) {
  Hasher h(feNgramHasherCreate(2));
  FeNgramHasherData* d = h->data;
  d->a[0] = 3, d->b[0] = 1, d->a[1] = 5, d->b[1] = 2;
  d->a[5] = 2, d->b[5] = 0;
  const Ngram bigram = makeNgram({10, 20});
  const Ngram unigram = makeNgram({7});

  d->P = 0;  // no reduction
  EXPECT_EQ(feNgramHash(h.get(), bigram.get(), 0), 31u + 102u);
  EXPECT_EQ(feNgramHash(h.get(), unigram.get(), 1), 14u);
  // The sum of the reduced terms is not reduced again: 3 + 4 stays 7, where a final modulo would
  // give 0.
  d->P = 7;  // each term reduced on its own: 31 mod 7 + 102 mod 7
  EXPECT_EQ(feNgramHash(h.get(), bigram.get(), 0), 3u + 4u);

  // Products and sums wrap at 32 bits; 0xFFFFFFFF itself reduces to 0 modulo 0xFFFFFFFF.
  d->P = 0xFFFFFFFFu;
  // 0x80000000 * 2 is 2^32, which wraps to 0 in 32 bits, so only the 9 that is added remains.
  d->a[0] = 0x80000000u, d->b[0] = 9;
  EXPECT_EQ(feNgramHash(h.get(), makeNgram({2}).get(), 0), 9u);
  d->a[0] = 1, d->b[0] = 1;
  EXPECT_EQ(feNgramHash(h.get(), makeNgram({0xFFFFFFFEu}).get(), 0), 0u);
}

// Each word yields four bytes of the cell, lowest byte first. A six-byte cell takes all of
// 0x04030201 but only the bytes 5 and 6 of 0x08070605. The two bytes after it must keep their
// 0xAA, which shows that the write stops at the given length.
TEST(NgramHash, FingerprintFillsCellLittleEndianWordByWord) {
  Hasher h(feNgramHasherCreate(3));
  FeNgramHasherData* d = h->data;
  d->P = 0;
  // The word id is 0, so the product vanishes whatever fA holds and the additive parameter reaches
  // the cell unchanged.
  d->fB[0] = 0x04030201u;  // word 0: fA[0] * 0 + fB[0]
  d->fB[5] = 0x08070605u;  // word 1 uses the parameters from index 5
  uint8_t cell[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  feNgramFingerprint(h.get(), makeNgram({0}).get(), cell, 6);
  const uint8_t expected[8] = {1, 2, 3, 4, 5, 6, 0xAA, 0xAA};
  EXPECT_EQ(0, memcmp(cell, expected, sizeof(cell)));
}

TEST(NgramHash, InitializeDrawsEveryParameter) {
  Hasher h(feNgramHasherCreate(3));
  // The fixed seed makes the draw repeatable on a given C library, so the check for zeros below
  // does not vary from run to run.
  srand(7);
  feNgramHasherInitialize(h.get());
  const FeNgramHasherData* d = h->data;
  EXPECT_EQ(d->nHashParams, 15u);
  EXPECT_EQ(d->nFingerprintParams, 20u);
  EXPECT_EQ(d->P, 0xFFFFFFFFu);
  int zeros = 0;
  for (uint32_t k = 0; k < d->nHashParams; k++) zeros += (d->a[k] == 0) + (d->b[k] == 0);
  for (uint32_t k = 0; k < d->nFingerprintParams; k++) zeros += (d->fA[k] == 0) + (d->fB[k] == 0);
  EXPECT_EQ(zeros, 0);
  // Drawing with P = 0 (no reduction) must not divide by it.
  h->data->P = 0;
  feNgramHasherInitialize(h.get());
}

TEST(NgramHasherFile, RoundTripsEveryParameter) {
  TempDir dir;
  const std::string path = dir.prefix() + "hasher";
  Hasher h(feNgramHasherCreate(3));
  srand(11);
  feNgramHasherInitialize(h.get());
  int err = -1;
  feNgramHasherSerialize(h.get(), path.c_str(), &err);
  ASSERT_EQ(err, FE_OK);
  Hasher back(feNgramHasherDeserialize(path.c_str(), &err));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(err, FE_OK);
  // The comparison covers the whole structure, so the counts, P and whatever is stored beyond the
  // counts in use have to agree as well.
  EXPECT_EQ(0, memcmp(h->data, back->data, sizeof(FeNgramHasherData)));
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // prefix of the file: class line, counts, then the first array.
  EXPECT_EQ(readFile(path).rfind("CWNGRAM\nnHashes\t3\nnHashParams\t15\na\t", 0), 0u);
}

// A well-formed hasher file of 1 hash function, 5 hash and 10 fingerprint parameters.
std::string hasherText() {
  // Each count stands before the arrays it sizes. The cases below edit this text by exact match,
  // so a change of spacing or values here has to be carried over to them.
  return "CWNGRAM\n"
         "nHashes\t1\n"
         "nHashParams\t5\n"
         "a\t1\t2\t3\t4\t5\t\n"
         "b\t6\t7\t8\t9\t10\t\n"
         "nFingerprintParams\t10\n"
         "fA\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t\n"
         "fB\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t\n"
         "P\t4294967295\n";
}

// Only the first occurrence is replaced. A pattern that is not found aborts the run, since
// otherwise a mistyped case would quietly test the unedited text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) std::abort();
  return text.replace(at, from.size(), to);
}

TEST(NgramHasherFile, ReadsTolerableVariants) {
  const struct {
    const char* name;
    std::string text;
    uint32_t expectedP;
  } cases[] = {
      {"as written", hasherText(), 0xFFFFFFFFu},
      {"no P line means no reduction", replaced(hasherText(), "P\t4294967295\n", ""), 0},
      {"unknown keys are skipped", replaced(hasherText(), "P\t", "comment\tanything\nP\t"), 0xFFFFFFFFu},
      {"values without a trailing tab", replaced(hasherText(), "5\t\nb", "5\nb"), 0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.prefix() + "hasher";
    writeFile(path, c.text);
    int err = -1;
    Hasher h(feNgramHasherDeserialize(path.c_str(), &err));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(err, FE_OK);
    EXPECT_EQ(h->data->P, c.expectedP);
    // Index 4 and index 9 are the last entries of their arrays, so a reader that stops one value
    // early shows here.
    EXPECT_EQ(h->data->a[4], 5u);
    EXPECT_EQ(h->data->fB[9], 10u);
  }
}

// Each case spoils one aspect of a good file. The count 4000000000 fits in 32 bits and so must be
// checked against the capacity, 4294967296 is 2^32 and would wrap to 0, and the 66-character
// number has the harmless value 1 and is refused for its length alone. Two hash functions need ten
// parameters, so a count of five contradicts them.
TEST(NgramHasherFile, RejectsMalformedFiles) {
  const std::string good = hasherText();
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"wrong class line", replaced(good, "CWNGRAM", "CWNGRAMX")},
      {"class line only", "CWNGRAM\n"},
      {"one value short", replaced(good, "a\t1\t2\t3\t4\t5\t", "a\t1\t2\t3\t4\t")},
      {"one value too many", replaced(good, "a\t1\t2\t3\t4\t5\t", "a\t1\t2\t3\t4\t5\t6\t")},
      {"array before its count", replaced(good, "nHashParams\t5\n", "") + "nHashParams\t5\n"},
      {"array line missing", replaced(good, "b\t6\t7\t8\t9\t10\t\n", "")},
      {"fingerprint array missing", replaced(good, "fB\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t\n", "")},
      {"nHashes missing", replaced(good, "nHashes\t1\n", "")},
      {"nHashParams disagrees with nHashes", replaced(good, "nHashes\t1", "nHashes\t2")},
      {"no hash functions",
       replaced(replaced(replaced(replaced(good, "nHashes\t1", "nHashes\t0"), "nHashParams\t5", "nHashParams\t0"),
                         "a\t1\t2\t3\t4\t5\t", "a\t"),
                "b\t6\t7\t8\t9\t10\t", "b\t")},
      {"count beyond the largest family", replaced(good, "nHashParams\t5", "nHashParams\t4000000000")},
      {"count repeated", replaced(good, "nHashes\t1\n", "nHashes\t1\nnHashes\t1\n")},
      {"non-numeric value", replaced(good, "a\t1\t", "a\tx\t")},
      {"negative value", replaced(good, "a\t1\t", "a\t-1\t")},
      {"value above 32 bits", replaced(good, "a\t1\t", "a\t4294967296\t")},
      {"value over 64 characters", replaced(good, "a\t1\t", "a\t" + std::string(65, '0') + "1\t")},
      {"line without a tab", replaced(good, "P\t4294967295", "P 4294967295")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.prefix() + "hasher";
    writeFile(path, c.text);
    int err = 0;
    EXPECT_EQ(feNgramHasherDeserialize(path.c_str(), &err), nullptr);
    EXPECT_EQ(err, FE_ERR_HASHER_MALFORMED);
  }
}

// Reading fails because nothing was written to the fresh directory, and writing fails because the
// parent directory "absent" does not exist. Both must report the open error, not the malformed
// one.
TEST(NgramHasherFile, MissingFileOrUnwritablePathIsOpenError) {
  TempDir dir;
  int err = 0;
  EXPECT_EQ(feNgramHasherDeserialize((dir.prefix() + "hasher").c_str(), &err), nullptr);
  EXPECT_EQ(err, FE_ERR_OPEN_FILE);
  Hasher h(feNgramHasherCreate(3));
  feNgramHasherSerialize(h.get(), (dir.path() / "absent" / "hasher").c_str(), &err);
  EXPECT_EQ(err, FE_ERR_OPEN_FILE);
}

}  // namespace
