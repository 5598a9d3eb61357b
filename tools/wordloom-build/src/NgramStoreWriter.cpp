/*
 * Flattens the n-gram tables of the language data into engine keys and values, builds one hashed
 * store from them and serializes it under the given prefix. collectNgrams drops some entries and
 * counts the rest by order; writeNgramStore passes the engine pointers into that buffer, so the
 * collected input has to outlive the fill. Creating, filling and serializing run in that order,
 * and a failure in one of them throws BuildError.
 */
#include "tools/wordloom-build/src/NgramStoreWriter.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include "Wordloom/disambigtools/src/feerror.h"
#include "Wordloom/disambigtools/src/ngram.h"
#include "tools/wordloom-build/src/BuildError.h"

namespace wordloombuild {
namespace {

struct StoreFree {
  void operator()(FeNgramStore* s) const { feNgramStoreFree(&s); }
};

constexpr size_t kKeyStride = kMaxNgramOrder + 1;  // n, then up to kMaxNgramOrder ids

// The stored n-grams as engine keys, laid out one after another, and their values.
struct StoreInput {
  std::vector<uint32_t> keys;
  std::vector<float> values;
  std::vector<uint64_t> perOrder;
};

StoreInput collectNgrams(const LanguageData& data, const LexiconIds& ids) {
  StoreInput in;
  for (const NgramTable& table : data.ngrams.tables) {
    uint64_t stored = 0;
    for (const Ngram& ngram : table.entries) {
      const uint32_t last = ngram.words[table.order - 1];
      // An n-gram that ends in a sentence marker is left out of the keys and of its order's count.
      if (last == data.ngrams.sentenceStart || last == data.ngrams.sentenceEnd) continue;
      in.keys.push_back(static_cast<uint32_t>(table.order));
      // Unused places are padded with 0 to keep the stride fixed: were kMaxNgramOrder 3, the pair
      // (7, 9) would become 2, 7, 9, 0.
      for (int i = 0; i < kMaxNgramOrder; ++i)
        in.keys.push_back(i < table.order ? ngramKeyId(data, ids, ngram.words[i]) : 0);
      in.values.push_back(static_cast<float>(ngram.logProb));
      ++stored;
    }
    // Pushed even when 0, so index i here matches table i.
    in.perOrder.push_back(stored);
  }
  return in;
}

}  // namespace

uint32_t ngramKeyId(const LanguageData& data, const LexiconIds& ids, uint32_t word) {
  return word == data.ngrams.sentenceStart ? 0 : static_cast<uint32_t>(ids.at(word));
}

std::vector<uint64_t> writeNgramStore(const LanguageData& data, const LexiconIds& ids,
                                      const std::filesystem::path& prefix, int valueBytes, int errorBytes) {
  const StoreInput in = collectNgrams(data, ids);
  if (in.values.size() > static_cast<size_t>(INT_MAX / 2))
    throw BuildError::inFile(prefix, "too many n-grams for one store");
  // The bound above keeps this cast from overflowing.
  const int count = static_cast<int>(in.values.size());
  std::vector<const FeNgram*> keys(in.values.size());
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = in.keys.data() + i * kKeyStride;

  // The hash parameters come from the C library's generator: the same seed gives the same
  // files from the same input.
  std::srand(1);
  std::unique_ptr<FeNgramStore, StoreFree> store(feNgramStoreCreate(count, valueBytes, errorBytes));
  if (!store) throw BuildError::inFile(prefix, "n-gram store parameters out of range");
  if (!feNgramStoreFill(store.get(), count, keys.data(), in.values.data()))
    throw BuildError::inFile(prefix, "the n-gram table did not fill");
  int err = 0;
  feNgramStoreSerialize(store.get(), prefix.c_str(), &err);
  if (err != 0) throw BuildError::inFile(prefix, std::string("cannot write the n-gram store: ") + feErrorString(err));
  return in.perOrder;
}

}  // namespace wordloombuild
