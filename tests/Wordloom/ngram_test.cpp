// The quantised n-gram store: round trips within one quantisation step, the false-positive rate
// its error bytes promise, small stores, and reading its four files without trusting them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Wordloom/disambigtools/src/feerror.h"
#include "Wordloom/disambigtools/src/ngram.h"
#include "support/NgramTestSupport.h"

namespace {

using namespace ngramtest;

// Random distinct n-grams of 1..5 words over a lexicon of `vocabulary` ids, with log-probabilities
// in [-20, 0], and n-grams that share all but their last word with a stored one but are not stored.
struct Corpus {
  NgramSet stored;
  std::vector<float> values;
  NgramSet neighbours;
  NgramSet random;
};

Corpus makeCorpus(int count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::set<std::vector<uint32_t>> seen;
  Corpus c;
  auto draw = [&](uint32_t n) {
    std::vector<uint32_t> ids(n);
    for (uint32_t& id : ids) id = 1 + rng() % 5000;
    return ids;
  };
  auto toNgram = [](const std::vector<uint32_t>& ids) {
    Ngram g(feNgramCreate(static_cast<uint32_t>(ids.size())));
    std::copy(ids.begin(), ids.end(), g.get() + 1);
    return g;
  };
  std::vector<std::vector<uint32_t>> keys;
  while (c.stored.size() < count) {
    std::vector<uint32_t> ids = draw(1 + rng() % 5);
    if (seen.insert(ids).second) {
      keys.push_back(ids);
      c.stored.add(toNgram(ids));
      c.values.push_back(-20.0f * std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
    }
  }
  c.values[0] = 0.0f;  // both ends of the range
  c.values[1] = -20.0f;
  for (const auto& key : keys) {
    std::vector<uint32_t> next = key;
    next.back() += 5000;  // outside the stored vocabulary: never stored
    c.neighbours.add(toNgram(next));
    std::vector<uint32_t> other = draw(1 + rng() % 5);
    for (uint32_t& id : other) id += 10000;
    c.random.add(toNgram(other));
  }
  return c;
}

Store filledStore(const Corpus& c, int valueBytes, int errorBytes) {
  Store s(feNgramStoreCreate(c.stored.size(), valueBytes, errorBytes));
  EXPECT_NE(s, nullptr);
  EXPECT_TRUE(feNgramStoreFill(s.get(), c.stored.size(), c.stored.data(), c.values.data()));
  return s;
}

void expectRoundTrip(const FeNgramStore* s, const Corpus& c) {
  int misses = 0;
  for (int k = 0; k < c.stored.size(); k++) {
    bool found = false;
    const float v = feNgramQuery(s, c.stored.pointers[k], &found);
    // Truncation loses up to one step, downwards; float rounding a little either way.
    const bool ok = found && v <= c.values[k] + 1e-5f && v > c.values[k] - s->scale - 1e-5f;
    if (!ok && ++misses <= 5) {
      ADD_FAILURE() << "entry " << k << ": stored " << c.values[k] << ", read " << v << (found ? "" : " (not found)")
                    << ", step " << s->scale;
    }
  }
  EXPECT_EQ(misses, 0);
}

double falsePositiveRate(const FeNgramStore* s, const NgramSet& absent) {
  int found = 0;
  for (const FeNgram* g : absent.pointers) {
    bool f = false;
    const float v = feNgramQuery(s, g, &f);
    found += f;
    EXPECT_LE(v, 1e-5f) << "an absent n-gram decoded above probability 1";
  }
  return static_cast<double>(found) / absent.size();
}

TEST(NgramStore, QuantisesTheRangeOntoTheCodes) {
  NgramSet set;
  set.add(makeNgram({1}));
  set.add(makeNgram({2, 3}));
  const float values[] = {-12.5f, 0.0f};
  Store s(feNgramStoreCreate(2, 1, 1));
  ASSERT_TRUE(feNgramStoreFill(s.get(), 2, set.data(), values));
  EXPECT_FLOAT_EQ(s->shift, -12.5f);
  EXPECT_FLOAT_EQ(s->scale, 12.5f / 254);
  EXPECT_EQ(feBloomierQuery(s->filter, set.pointers[0]), 0u);
  EXPECT_EQ(feBloomierQuery(s->filter, set.pointers[1]), 254u);
  bool found = false;
  EXPECT_FLOAT_EQ(feNgramQuery(s.get(), set.pointers[1], &found), 0.0f);
  EXPECT_TRUE(found);
  EXPECT_EQ(feNgramStoreMaxCode(1), 254u);
  EXPECT_EQ(feNgramStoreMaxCode(3), 16777214u);
}

TEST(NgramStore, TenThousandNgramsRoundTripThroughTheFiles) {
  const Corpus c = makeCorpus(12000, 1);
  for (const auto& [valueBytes, errorBytes] : {std::pair{1, 1}, {2, 1}, {3, 2}}) {
    SCOPED_TRACE(testing::Message() << "valueBytes " << valueBytes << " errorBytes " << errorBytes);
    Store built = filledStore(c, valueBytes, errorBytes);
    expectRoundTrip(built.get(), c);
    TempDir dir;
    int err = -1;
    feNgramStoreSerialize(built.get(), dir.prefix().c_str(), &err);
    ASSERT_EQ(err, FE_OK);
    Store read(feNgramStoreDeserialize(dir.prefix().c_str(), &err));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(err, FE_OK);
    EXPECT_TRUE(read->filter->mmapped);
    EXPECT_EQ(read->valueBytes, valueBytes);
    expectRoundTrip(read.get(), c);
  }
}

// A query that finishes a prefix's sums with the last word answers exactly what the whole query
// answers, found or not, for cells of up to four bytes (read as one number) and longer ones, and
// for every modulus the hash family allows.
TEST(NgramStore, PrefixQueriesAnswerAsWholeQueries) {
  const Corpus c = makeCorpus(3000, 3);
  for (const auto& [valueBytes, errorBytes] : {std::pair{1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 13}}) {
    Store s = filledStore(c, valueBytes, errorBytes);
    for (uint32_t P : {0xFFFFFFFFu, 0u, 65521u}) {
      SCOPED_TRACE(testing::Message() << "valueBytes " << valueBytes << " errorBytes " << errorBytes << " P " << P);
      s->filter->hasher->data->P = P;  // the stored n-grams no longer decode, but both ways alike
      int differences = 0;
      for (const NgramSet* set : {&c.stored, &c.neighbours, &c.random}) {
        for (const FeNgram* g : set->pointers) {
          FeNgramHashPrefix prefix;
          ASSERT_TRUE(feNgramQueryPrefix(s.get(), g, &prefix));
          bool wholeFound = false;
          bool lastFound = false;
          const float whole = feNgramQuery(s.get(), g, &wholeFound);
          const float last = feNgramQueryLast(s.get(), &prefix, g[feNgramLength(g)], &lastFound);
          if ((whole != last || wholeFound != lastFound) && ++differences <= 3) {
            ADD_FAILURE() << "n-gram of " << feNgramLength(g) << ": " << whole << (wholeFound ? "" : " (absent)")
                          << " whole, " << last << (lastFound ? "" : " (absent)") << " by prefix";
          }
        }
      }
      EXPECT_EQ(differences, 0);
    }
  }
}

TEST(NgramStore, FalsePositiveRateIsWhatTheErrorBytesPromise) {
  // An absent n-gram decodes to a uniformly random cell; it is found when the value bytes hold
  // one of the 2^(8v) - 1 codes and the error bytes are zero: (2^(8v) - 1) / 2^(8(v + e)).
  const Corpus c = makeCorpus(50000, 2);
  for (const auto& [valueBytes, errorBytes] : {std::pair{1, 1}, {2, 1}}) {
    SCOPED_TRACE(testing::Message() << "valueBytes " << valueBytes << " errorBytes " << errorBytes);
    Store s = filledStore(c, valueBytes, errorBytes);
    const double promised = (std::ldexp(1.0, 8 * valueBytes) - 1) / std::ldexp(1.0, 8 * (valueBytes + errorBytes));
    // 50,000 trials at p = 0.0039 have a standard deviation of about 7% of the mean; allow 25%.
    for (const NgramSet* absent : {&c.neighbours, &c.random}) {
      const double rate = falsePositiveRate(s.get(), *absent);
      EXPECT_NEAR(rate, promised, 0.25 * promised) << (absent == &c.random ? "random" : "neighbours");
    }
  }
  // Two error bytes: about 1.5e-5, so at most a handful of 50,000.
  Store s = filledStore(c, 1, 2);
  EXPECT_LT(falsePositiveRate(s.get(), c.random), 1e-4);
}

TEST(NgramStore, SmallStoresFill) {
  for (int count : {0, 1, 2, 3, 7}) {
    for (int valueBytes : {1, 3}) {
      SCOPED_TRACE(testing::Message() << count << " n-grams, valueBytes " << valueBytes);
      NgramSet set;
      std::vector<float> values;
      for (int k = 0; k < count; k++) {
        set.add(makeNgram({static_cast<uint32_t>(k + 1), 9}));
        values.push_back(-0.5f * k);
      }
      Store s(feNgramStoreCreate(count, valueBytes, 1));
      ASSERT_TRUE(feNgramStoreFill(s.get(), count, set.data(), values.data()));
      for (int k = 0; k < count; k++) {
        bool found = false;
        EXPECT_NEAR(feNgramQuery(s.get(), set.pointers[k], &found), values[k], s->scale + 1e-5f);
        EXPECT_TRUE(found);
      }
    }
  }
}

TEST(NgramStore, EqualValuesAndOnlyZerosKeepAPositiveScale) {
  NgramSet set;
  set.add(makeNgram({1}));
  set.add(makeNgram({2}));
  const float zeros[] = {0.0f, 0.0f};
  Store s(feNgramStoreCreate(2, 1, 1));
  ASSERT_TRUE(feNgramStoreFill(s.get(), 2, set.data(), zeros));
  EXPECT_GT(s->scale, 0.0f);
  bool found = false;
  EXPECT_FLOAT_EQ(feNgramQuery(s.get(), set.pointers[0], &found), 0.0f);
  EXPECT_TRUE(found);
}

TEST(NgramStore, RefusesValuesThatAreNotLogProbabilities) {
  const Corpus c = makeCorpus(2000, 3);
  for (float bad : {0.5f, NAN, INFINITY, -INFINITY}) {
    SCOPED_TRACE(bad);
    std::vector<float> values = c.values;
    values[17] = bad;
    Store s(feNgramStoreCreate(c.stored.size(), 1, 1));
    EXPECT_FALSE(feNgramStoreFill(s.get(), c.stored.size(), c.stored.data(), values.data()));
    // The refused store holds nothing: its n-grams are found only at the false-positive rate.
    EXPECT_LT(falsePositiveRate(s.get(), c.stored), 0.02);
  }
}

TEST(NgramStore, CreateRefusesImpossibleSizes) {
  const struct {
    int entries, valueBytes, errorBytes;
  } cases[] = {
      {-1, 1, 1}, {10, 0, 1}, {10, 4, 1}, {10, 1, 0}, {10, 3, 14}, {2000000000, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " " << c.valueBytes << " " << c.errorBytes);
    EXPECT_EQ(feNgramStoreCreate(c.entries, c.valueBytes, c.errorBytes), nullptr);
  }
  Store largest(feNgramStoreCreate(10, 3, 13));
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->filter->cellBytes, 16);
}

// A valid store on disk whose files the cases below damage one at a time.
class NgramStoreFiles : public testing::Test {
 protected:
  void SetUp() override {
    for (uint32_t k = 1; k <= 200; k++) {
      set_.add(makeNgram({k, k + 1}));
      values_.push_back(-0.05f * k);
    }
    Store s(feNgramStoreCreate(set_.size(), 1, 1));
    ASSERT_TRUE(feNgramStoreFill(s.get(), set_.size(), set_.data(), values_.data()));
    int err = -1;
    feNgramStoreSerialize(s.get(), dir_.prefix().c_str(), &err);
    ASSERT_EQ(err, FE_OK);
  }

  std::string path(const char* suffix) const { return dir_.prefix() + suffix; }

  int loadError() const {
    int err = -1;
    Store s(feNgramStoreDeserialize(dir_.prefix().c_str(), &err));
    EXPECT_EQ(s == nullptr, err != FE_OK) << "a store comes with no error, and only then";
    return err;
  }

  TempDir dir_;
  NgramSet set_;
  std::vector<float> values_;
};

TEST_F(NgramStoreFiles, HeaderIsWrittenAsText) {
  EXPECT_THAT(readFile(path("ngram")),
              testing::MatchesRegex("shift -10\\.0000[0-9]{12} scaleinv 25\\.4[0-9]{15} valb 1\n"));
  EXPECT_EQ(readFile(path("bloom")), "cellBytes 2 maxValue 254 nCells 278 nHashes 3\n");
}

TEST_F(NgramStoreFiles, TruncatedEmptyAndInconsistentFilesFailWithACode) {
  const std::string bits = readFile(path("bits"));
  const struct {
    const char* name;
    const char* file;
    std::optional<std::string> content;  // none: remove the file
    int expected;
  } cases[] = {
      {"ngram missing", "ngram", std::nullopt, FE_ERR_OPEN_FILE},
      {"ngram empty", "ngram", "", FE_ERR_NGRAM_STORE_MALFORMED},
      {"ngram truncated", "ngram", "shift -10.0 scaleinv 25.4", FE_ERR_NGRAM_STORE_MALFORMED},
      {"valb 0", "ngram", "shift -10.0 scaleinv 25.4 valb 0", FE_ERR_NGRAM_STORE_MALFORMED},
      {"valb 4", "ngram", "shift -10.0 scaleinv 25.4 valb 4", FE_ERR_NGRAM_STORE_MALFORMED},
      {"scaleinv 0", "ngram", "shift -10.0 scaleinv 0 valb 1", FE_ERR_NGRAM_STORE_MALFORMED},
      {"scaleinv negative", "ngram", "shift -10.0 scaleinv -25.4 valb 1", FE_ERR_NGRAM_STORE_MALFORMED},
      {"scaleinv tiny", "ngram", "shift -10.0 scaleinv 1e-45 valb 1", FE_ERR_NGRAM_STORE_MALFORMED},
      {"shift nan", "ngram", "shift nan scaleinv 25.4 valb 1", FE_ERR_NGRAM_STORE_MALFORMED},
      {"shift infinite", "ngram", "shift -inf scaleinv 25.4 valb 1", FE_ERR_NGRAM_STORE_MALFORMED},
      {"no room for the fingerprint", "ngram", "shift -10.0 scaleinv 25.4 valb 2", FE_ERR_NGRAM_STORE_MALFORMED},
      {"bloom empty", "bloom", "", FE_ERR_READ_FILE},
      {"bits truncated", "bits", bits.substr(0, bits.size() - 2), FE_ERR_READ_FILE},
      {"bits empty", "bits", "", FE_ERR_READ_FILE},
      {"bits missing", "bits", std::nullopt, FE_ERR_OPEN_FILE},
      {"no cells", "bloom", "cellBytes 2 maxValue 254 nCells 0 nHashes 3", FE_ERR_READ_FILE},
      {"hasher empty", "hasher", "", FE_ERR_HASHER_MALFORMED},
      {"hasher missing", "hasher", std::nullopt, FE_ERR_OPEN_FILE},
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
    ASSERT_EQ(loadError(), FE_OK);
  }
}

TEST_F(NgramStoreFiles, CodesAboveTheQuantiserTopAreAbsent) {
  // A file written with the bound 2^8 lets cells decode to 255, one step above log-probability 0.
  // The store answers such codes as absent, whatever maxValue the bloom header claims.
  writeFile(path("bloom"), "cellBytes 2 maxValue 255 nCells 278 nHashes 3");
  writeFile(path("hasher"),
            std::string("CWNGRAM\nnHashes\t3\nnHashParams\t15\na\t") +
                "0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\nb\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\n"
                "nFingerprintParams\t5\nfA\t0\t0\t0\t0\t0\t\nfB\t0\t0\t0\t0\t0\t\nP\t0\n");
  // Zero parameters: every n-gram decodes cell 0.
  std::string bits(278 * 2, '\0');
  for (const auto& [byte, expectFound] : {std::pair{'\xFF', false}, {'\xFE', true}}) {
    bits[0] = byte;
    writeFile(path("bits"), bits);
    int err = -1;
    Store s(feNgramStoreDeserialize(dir_.prefix().c_str(), &err));
    ASSERT_NE(s, nullptr);
    bool found = !expectFound;
    const Ngram g = makeNgram({5, 6});
    const float v = feNgramQuery(s.get(), g.get(), &found);
    EXPECT_EQ(found, expectFound) << "code " << (static_cast<int>(byte) & 0xFF);
    EXPECT_LE(v, 1e-5f);
    EXPECT_EQ(feBloomierQuery(s->filter, g.get()), expectFound ? 254u : FE_BLOOMIER_ABSENT);
  }
}

}  // namespace
