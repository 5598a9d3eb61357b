// Sole owners of the engine core's objects: `fe::Owned<T>` is a std::unique_ptr that releases its
// object with the object's own `…Free` function, and `fe::Malloced<T>` one for the strings and
// arrays that the core hands out to be released with free(). For C++ callers of the core (the
// object interface, tools, tests, benchmarks); the core itself frees explicitly.
//   fe::Owned<FeUserInputGroup> group(feUserInputGroupCreate(n, context));
//   fe::Owned<FeDisambiguatorResults> found(feDisambiguate(engine, group.get(), params, budget));
#pragma once

#include <cstdlib>
#include <memory>

#include "bloomier.h"
#include "bpgraph.h"
#include "disambiguator.h"
#include "emoji.h"
#include "fetypes.h"
#include "hash.h"
#include "hmm.h"
#include "kdtree.h"
#include "layout.h"
#include "lexiconwriter.h"
#include "ngram.h"
#include "recents.h"
#include "unigram.h"
#include "userdata.h"
#include "util.h"
#include "version.h"
#include "vocab.h"

namespace fe {

// Calls `Free(&object)`.
template <typename T, void (*Free)(T**)>
struct FreeWith {
  void operator()(T* object) const noexcept { Free(&object); }
};

// The deleter of each type the core creates; a type without one does not compile.
template <typename T>
struct FreeOf;

template <typename T>
using Owned = std::unique_ptr<T, FreeOf<T>>;

struct FreeMalloced {
  void operator()(void* memory) const noexcept { std::free(memory); }
};

template <typename T>
using Malloced = std::unique_ptr<T, FreeMalloced>;

template <>
struct FreeOf<FeBloomier> : FreeWith<FeBloomier, feBloomierFree> {};
template <>
struct FreeOf<FeBPGraph> : FreeWith<FeBPGraph, feBPGraphFree> {};
template <>
struct FreeOf<FeDisambiguatorResult> : FreeWith<FeDisambiguatorResult, feDisambiguatorResultFree> {};
template <>
struct FreeOf<FeDisambiguatorResults> : FreeWith<FeDisambiguatorResults, feDisambiguatorResultsFree> {};
template <>
struct FreeOf<FeDisambiguator> : FreeWith<FeDisambiguator, feDisambiguatorFree> {};
template <>
struct FreeOf<FeLanguageModule> : FreeWith<FeLanguageModule, feLanguageModuleFree> {};
template <>
struct FreeOf<FeScoredEmojiGroup> : FreeWith<FeScoredEmojiGroup, feScoredEmojiGroupFree> {};
template <>
struct FreeOf<FeEmojiLearner> : FreeWith<FeEmojiLearner, feEmojiLearnerFree> {};
template <>
struct FreeOf<FeUserInputGroup> : FreeWith<FeUserInputGroup, feUserInputGroupFree> {};
template <>
struct FreeOf<FeNgram> : FreeWith<FeNgram, feNgramFree> {};
template <>
struct FreeOf<FeByteArray> : FreeWith<FeByteArray, feByteArrayFree> {};
template <>
struct FreeOf<FeUnigramResult> : FreeWith<FeUnigramResult, feUnigramResultFree> {};
template <>
struct FreeOf<FeNgramHasher> : FreeWith<FeNgramHasher, feHasherFree> {};
template <>
struct FreeOf<FeNgramHasherData> : FreeWith<FeNgramHasherData, feNgramHasherDataFree> {};
template <>
struct FreeOf<FeHMMWorkspace> : FreeWith<FeHMMWorkspace, feHMMWorkspaceFree> {};
template <>
struct FreeOf<FeKdValue> : FreeWith<FeKdValue, feKdValueFree> {};
template <>
struct FreeOf<FeKdBox> : FreeWith<FeKdBox, feKdBoxFree> {};
template <>
struct FreeOf<FeValuePool> : FreeWith<FeValuePool, feValuePoolFree> {};
template <>
struct FreeOf<FeNodePool> : FreeWith<FeNodePool, feNodePoolFree> {};
template <>
struct FreeOf<FeQueryResult> : FreeWith<FeQueryResult, feQueryResultFree> {};
template <>
struct FreeOf<FeKdTree> : FreeWith<FeKdTree, feKdTreeFree> {};
template <>
struct FreeOf<FeKeyboardLayout> : FreeWith<FeKeyboardLayout, feKeyboardLayoutFree> {};
template <>
struct FreeOf<FeNgramStore> : FreeWith<FeNgramStore, feNgramStoreFree> {};
template <>
struct FreeOf<FeRecentBuffer> : FreeWith<FeRecentBuffer, feRecentBufferFree> {};
template <>
struct FreeOf<FeRecentsArray> : FreeWith<FeRecentsArray, feRecentsArrayFree> {};
template <>
struct FreeOf<FeVersion> : FreeWith<FeVersion, feVersionFree> {};
template <>
struct FreeOf<FeLexiconWriter> : FreeWith<FeLexiconWriter, feLexiconWriterFree> {};
template <>
struct FreeOf<FeUnigramStore> : FreeWith<FeUnigramStore, feUnigramStoreFree> {};
template <>
struct FreeOf<FeUserNgramStore> : FreeWith<FeUserNgramStore, feUserNgramStoreFree> {};
template <>
struct FreeOf<FeUserNgram> : FreeWith<FeUserNgram, feUserNgramFree> {};
template <>
struct FreeOf<FeChunkedString> : FreeWith<FeChunkedString, feChunkedStringFree> {};
template <>
struct FreeOf<FePositionedChunkedString> : FreeWith<FePositionedChunkedString, fePositionedChunkedStringFree> {};
template <>
struct FreeOf<FeBufferWriteInfo> : FreeWith<FeBufferWriteInfo, feBufferWriteInfoFree> {};
template <>
struct FreeOf<FeVocabEntry> : FreeWith<FeVocabEntry, feVocabEntryFree> {};
template <>
struct FreeOf<FeVocab> : FreeWith<FeVocab, feVocabFree> {};

}  // namespace fe
