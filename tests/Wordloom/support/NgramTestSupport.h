// Fixtures for the n-gram store tests: a fresh temporary directory, owned n-grams and stores,
// and reading and writing the store's small files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/disambigtools/src/fetypes.h"
#include "Wordloom/disambigtools/src/ngram.h"
#include "Wordloom/disambigtools/src/owners.h"

namespace ngramtest {

// A directory of its own for one test, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    if (!dir_.valid()) std::abort();
  }

  const std::filesystem::path& path() const { return dir_.path(); }
  // The engine's file prefix inside this directory: "<dir>/ngrams".
  std::string prefix() const { return (dir_ / "ngrams").string(); }

 private:
  platform::TemporaryDirectory dir_{"ngram-test"};
};

using Ngram = fe::Owned<FeNgram>;

using Store = fe::Owned<FeNgramStore>;

inline Ngram makeNgram(std::initializer_list<uint32_t> ids) {
  Ngram g(feNgramCreate(static_cast<uint32_t>(ids.size())));
  uint32_t k = 1;
  for (uint32_t id : ids) {
    g.get()[k++] = id;
  }
  return g;
}

// A set of n-grams with the raw pointers the engine's fill functions take.
struct NgramSet {
  std::vector<Ngram> owned;
  std::vector<const FeNgram*> pointers;

  void add(Ngram g) {
    pointers.push_back(g.get());
    owned.push_back(std::move(g));
  }
  int size() const { return static_cast<int>(pointers.size()); }
  const FeNgram* const* data() const { return pointers.data(); }
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace ngramtest
