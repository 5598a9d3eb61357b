// Fuzzes the n-gram store reader with all four of its files at once. The input is the text of
// "ngram", "bloom", "bits" and "hasher", in that order, separated by kSeparator; missing parts
// leave their file absent. A store that loads is queried with n-grams drawn from the input.
//
//   cmake --preset fuzz && cmake --build --preset fuzz --target ngram_store_fuzz
//   build/fuzz/fuzz/ngram_store_fuzz -max_total_time=60 -close_fd_mask=2 \
//       -dict=fuzz/ngram_store.dict fuzz/corpus/ngram_store
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/disambigtools/src/feerror.h"
#include "Wordloom/disambigtools/src/ngram.h"

namespace {

constexpr std::string_view kSeparator = "#~#~#";
const char* const kSuffixes[] = {"ngram", "bloom", "bits", "hasher"};

const std::string& prefix() {
  static const platform::TemporaryDirectory folder("ngram-fuzz");
  static const std::string p = [] {
    if (!folder.valid()) std::abort();
    return (folder / "ngrams").string();
  }();
  return p;
}

void writeFiles(std::string_view input) {
  for (const char* suffix : kSuffixes) {
    const std::string path = prefix() + suffix;
    if (input.data() == nullptr) {
      std::filesystem::remove(path);
      continue;
    }
    const size_t end = input.find(kSeparator);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + kSeparator.size());
  }
}

void queryFrom(const FeNgramStore* store, const uint8_t* data, size_t size) {
  for (size_t at = 0; at + 1 < size && at < 64; at += 3) {
    const uint32_t n = data[at] % 7;  // 0 and 6 are invalid lengths: they must answer absent
    FeNgram* g = feNgramCreate(n);
    for (uint32_t j = 1; j <= n; j++) g[j] = static_cast<uint32_t>(data[(at + j) % size]) * 2654435761u;
    bool found = false;
    const float v = feNgramQuery(store, g, &found);
    if (!found && v != 0.0f) std::abort();
    feNgramFree(&g);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  writeFiles(std::string_view(reinterpret_cast<const char*>(data), size));
  int err = -1;
  FeNgramStore* store = feNgramStoreDeserialize(prefix().c_str(), &err);
  if ((store == nullptr) != (err != FE_OK)) std::abort();
  if (store != nullptr) {
    queryFrom(store, data, size);
    feNgramStoreFree(&store);
  }
  return 0;
}
