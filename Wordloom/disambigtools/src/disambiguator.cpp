/*
 * Owns the engine's life and everything around the tap search. An engine holds language modules in
 * the order they were added, and each module ties one database to a vocabulary, a word-shape index
 * and perhaps an n-gram store. Learning and forgetting go through the vocabulary, while
 * predictions read it and return a new result list that the caller frees. The modules share the
 * engine's cache database, so they are built after it opens and freed before it closes. A
 * prediction clears `terminate` as it starts, so a stop request counts from that moment on.
 */
#include "disambiguator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include "Platform/foundation/Log.h"
#include "emoji.h"
#include "feerror.h"
#include "layout.h"
#include "ngram.h"
#include "recents.h"
#include "schema.h"
#include "scoring.h"
#include "unigram.h"
#include "userdata.h"
#include "util.h"
#include "vocab.h"

// ---------------------------------------------------------------------------------------------
// Search parameters

namespace {
// The loop fills every slot with d first, so the assignments after it must stay after it. With d =
// 0.1 and keyWidth = 0.2, p4 becomes 0.01, p13 0.2 and p14 0.02, while untouched slots keep 0.1.
FeHMMParams simpleHMMParams(float d, float keyWidth) {
  FeHMMParams p = {};
  for (float& v : p.p) v = d;
  p.p[2] = 1.0f;
  p.p[4] = d * d;
  p.p[8] = 1.0f;
  p.p[13] = keyWidth;
  p.p[14] = keyWidth * 0.1f;
  p.p[15] = 0.01f;
  return p;
}
}  // namespace

FeDisambiguateParams feInitializeSimpleDisambiguateParams(float keyWidth1, float keyWidth2, float aspectRatio, float p,
                                                          float q, float smartSpaceWeight, float tightWeight) {
  FE_ASSERT(tightWeight >= 0);
  FE_ASSERT(tightWeight <= 1);
  // Value-initialisation zeroes the record first, so a field added later starts at 0 or false
  // until it is set here.
  FeDisambiguateParams params = {};
  params.nResults = 10;
  // About 0.158, in the same units as the tap coordinates the shape queries use.
  params.radius = 4.1f / 26.0f;
  params.userWeight = 0.5f;
  params.userTotalFloor = 1000.0f;
  params.backoff = 0.4f;
  params.aspectRatio = aspectRatio;
  params.smartSpaceWeight = smartSpaceWeight;
  params.tightWeight = tightWeight;
  params.hmm1 = simpleHMMParams(p, keyWidth1);
  params.hmm2 = simpleHMMParams(q, keyWidth2);
  params.includeEmoji = true;
  return params;
}

// ---------------------------------------------------------------------------------------------
// Results

namespace {
// NULL stays NULL, so an absent language remains distinct from an empty one; failing to allocate
// is fatal.
char* copyString(const char* s) {
  if (s == nullptr) return nullptr;
  char* copy = strdup(s);
  FE_ASSERT(copy != nullptr);
  return copy;
}

// Gives strcmp a valid string even for a result without entry or text. Two such results therefore
// count as having the same text and cannot both stay in a sorted list.
const char* resultText(const FeDisambiguatorResult* r) {
  return r->entry != nullptr && r->entry->text != nullptr ? r->entry->text : "";
}
}  // namespace

// Takes over `entry` but copies `language`, so the caller must not free the entry afterwards and
// may free its own language string. calloc leaves the likelihoods 0 and isEmoji false.
FeDisambiguatorResult* feDisambiguatorResultCreate(FeVocabEntry* entry, float score, const char* language) {
  auto* r = static_cast<FeDisambiguatorResult*>(calloc(1, sizeof(FeDisambiguatorResult)));
  FE_ASSERT(r != nullptr);
  r->score = score;
  r->entry = entry;
  r->language = copyString(language);
  return r;
}

void feDisambiguatorResultFree(FeDisambiguatorResult** result) {
  if (result == nullptr || *result == nullptr) return;
  feVocabEntryFree(&(*result)->entry);
  free((*result)->language);
  free(*result);
  *result = nullptr;
}

FeDisambiguatorResults* feDisambiguatorResultsCreate(int capacity) {
  FE_ASSERT(capacity >= 0);
  auto* list = static_cast<FeDisambiguatorResults*>(calloc(1, sizeof(FeDisambiguatorResults)));
  FE_ASSERT(list != nullptr);
  list->capacity = capacity;
  // A capacity of 0 still allocates one slot, because calloc may answer NULL for zero elements and
  // the assertion would then take that for a failure.
  list->results =
      static_cast<FeDisambiguatorResult**>(calloc(capacity > 0 ? capacity : 1, sizeof(FeDisambiguatorResult*)));
  FE_ASSERT(list->results != nullptr);
  list->literalScore = -1.0f;
  return list;
}

void feDisambiguatorResultsFree(FeDisambiguatorResults** results) {
  if (results == nullptr || *results == nullptr) return;
  FeDisambiguatorResults* list = *results;
  // The list owns its results; one handed back by feInsertSortedDisambiguatorResult is no longer
  // in it and is freed by whoever inserted.
  for (int i = 0; i < list->count; ++i) feDisambiguatorResultFree(&list->results[i]);
  free(list->results);
  free(list->literalText);
  free(list->language);
  free(list);
  *results = nullptr;
}

// One pass finds the insertion point and any entry with the same text. For scores 0.9, 0.5, 0.3,
// where the 0.5 entry is "an", inserting "an" at 0.7 sets position to 1, removes the old "an" and
// leaves 0.9, 0.7, 0.3, with the old entry handed back. The list must already be sorted and unique
// by text.
FeDisambiguatorResult* feInsertSortedDisambiguatorResult(FeDisambiguatorResults* list, FeDisambiguatorResult* result) {
  const char* text = resultText(result);
  FeDisambiguatorResult* out = nullptr;
  int position = -1;  // first entry that scores lower than the new result
  for (int i = 0; i < list->count; ++i) {
    FeDisambiguatorResult* r = list->results[i];
    // The strict comparison puts a new result behind those of equal score, so equal scores keep
    // their order of insertion.
    if (position < 0 && r->score < result->score) position = i;
    if (strcmp(resultText(r), text) == 0) {
      // Nothing has been moved yet at this point: texts are unique, so no earlier entry can have
      // been removed. The list is unchanged and the caller gets its own result back.
      if (r->score >= result->score) return result;
      // A weaker entry of the same text makes way; it scores lower, so it lies at or
      // after `position` and removing it does not move the insertion point.
      out = r;
      memmove(&list->results[i], &list->results[i + 1], sizeof(FeDisambiguatorResult*) * (list->count - i - 1));
      --list->count;
      // Steps back so that the entry just shifted into slot i is looked at too.
      --i;
    }
  }
  if (position >= 0) {
    if (position > list->count) position = list->count;
    // Cannot hold after a weaker duplicate was removed, since that freed a slot. `out` is
    // therefore not overwritten, and one insertion displaces at most one result.
    if (list->count == list->capacity) {
      out = list->results[list->count - 1];
      --list->count;
    }
    memmove(&list->results[position + 1], &list->results[position],
            sizeof(FeDisambiguatorResult*) * (list->count - position));
    list->results[position] = result;
    ++list->count;
    return out;
  }
  // Nothing scores lower, so the result belongs at the end if there is room. A capacity of 0 falls
  // through and hands the result straight back.
  if (list->count < list->capacity) {
    list->results[list->count++] = result;
    return out;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Engine life

namespace {

// The longest word, in UTF-8 bytes, that may be learned.
constexpr size_t kMaxLearnedWordBytes = 128;

std::string joinPath(const char* dir, const char* name) {
  std::string path = dir != nullptr ? dir : "";
  path += "/";
  path += name;
  return path;
}

// sqlite3_close refuses while prepared statements are open, and the assertion makes that fatal.
// Whoever holds statements on this database must finalise them before calling this.
void closeDatabase(sqlite3** db) {
  if (*db == nullptr) return;
  const int sqliteErr = sqlite3_close(*db);
  FE_ASSERT(sqliteErr == 0);
  *db = nullptr;
}

// SQLite opens any file lazily, so a file that is not a database only shows on the first read.
bool databaseIsBroken(sqlite3* db) {
  const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  // Other errors, such as a locked database, do not count as broken, so a file that is merely busy
  // is not deleted.
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// The cache database: opened as it is, or deleted and made again when it cannot be opened or is
// no database (it only holds what can be rebuilt). NULL when even a new file cannot be made.
sqlite3* openCacheDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  // Without the CREATE flag a missing file fails to open and takes the same path as a broken one.
  const bool opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (opened) feUseBusyTimeout(db);
  if (!opened || databaseIsBroken(db)) {
    // Needed even when opening failed, because SQLite usually hands back a handle along with the
    // error; closing NULL does nothing. The file is unlinked only once the handle is gone.
    sqlite3_close(db);
    db = nullptr;
    unlink(path.c_str());
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return nullptr;
    }
    feUseBusyTimeout(db);
  }
  // A negative cache_size is in KiB, so this limits the page cache to about 500 KiB.
  feLazyExec(db, "PRAGMA cache_size=-500");
  return db;
}

// Each space-separated word of `text` (runs of spaces give no empty words).
std::vector<std::string> splitAtSpaces(const char* text) {
  // The space character is the one separator: " ab  cd" gives "ab" and "cd", while tabs, line
  // breaks and punctuation stay inside the words.
  std::vector<std::string> words;
  if (text == nullptr) return words;
  std::string current;
  for (const char* p = text; *p != 0; ++p) {
    if (*p == ' ') {
      if (!current.empty()) words.push_back(current);
      current.clear();
    } else {
      current += *p;
    }
  }
  if (!current.empty()) words.push_back(current);
  return words;
}

// Takes over a malloc'ed string and frees it. NULL becomes "", so callers test empty() to catch a
// failed conversion as well as empty text.
std::string takeString(char* text) {
  std::string out = text != nullptr ? text : "";
  free(text);
  return out;
}

}  // namespace

FeDisambiguator* feDisambiguatorCreate(const char* mutableDir, int* err) {
  _feSetErr(err, FE_OK);
  auto* engine = static_cast<FeDisambiguator*>(feCalloc(1, sizeof(FeDisambiguator)));
  // The engine's memory comes from an allocation that runs no constructors, so the atomic is
  // constructed in place; feDisambiguatorFree destroys it by hand before freeing.
  new (&engine->terminate) std::atomic<bool>(false);
  engine->cache = openCacheDatabase(joinPath(mutableDir, "cache.db"));

  int recentsErr = FE_OK;
  bool existed = false;
  engine->recents =
      feRecentBufferCreate(joinPath(mutableDir, "emojirecents.db").c_str(), FE_RECENT_CAPACITY, &recentsErr, &existed);
  if (engine->recents == nullptr) {
    // A store that failed without giving a code still has to report an error, hence the fallback.
    // The engine is returned either way.
    _feSetErr(err, recentsErr != FE_OK ? recentsErr : FE_ERR_DB_NOT_FOUND);
  } else if (!existed) {
    // Seeds go into a newly made store alone, so reopening does not mix them again into the emoji
    // a user has collected.
    feRecentAddSeeds(engine->recents);
  }
  return engine;
}

// Also cleans up the half-built modules of feDisambiguatorAddLanguageModule, whose later fields
// are still NULL. The order of the calls matters: what refers to the vocabulary goes before it,
// and the database closes after both.
void feLanguageModuleFree(FeLanguageModule** module) {
  if (module == nullptr || *module == nullptr) return;
  FeLanguageModule* m = *module;
  feUnigramStoreFree(&m->unigrams);  // refers to the vocabulary
  feNgramStoreFree(&m->ngrams);
  feVocabFree(&m->vocab);  // finalises its statements before the database closes
  closeDatabase(&m->database);
  feKeyboardLayoutFree(&m->layout);
  free(m);
  *module = nullptr;
}

void feDisambiguatorFree(FeDisambiguator** engine) {
  if (engine == nullptr || *engine == nullptr) return;
  FeDisambiguator* e = *engine;
  // Must come before the cache closes, since each module's word-shape store was created with that
  // database handle.
  for (int i = 0; i < e->nLanguageModules; ++i) feLanguageModuleFree(&e->languageModules[i]);
  free(e->languageModules);
  feRecentBufferFree(&e->recents);
  closeDatabase(&e->cache);
  e->terminate.~atomic();
  free(e);
  *engine = nullptr;
}

// Answers "" instead of NULL, so callers can pass the result straight to strcmp. The pointer
// belongs to the module's layout and is valid as long as the module is.
const char* feLanguageModuleLanguage(const FeLanguageModule* module) {
  return module != nullptr && module->layout != nullptr && module->layout->language != nullptr
             ? module->layout->language
             : "";
}

// Builds the module completely before linking it into the engine, so every early return frees it
// and leaves the engine's list as it was. *err alone does not tell whether the module was added,
// because a recoverable database error stays set on success.
void feDisambiguatorAddLanguageModule(FeDisambiguator* engine, const FeKeyboardLayout* layout, const char* mainVerPath,
                                      const char* mainDbPath, const char* referenceVerPath, const char* referenceDbPath,
                                      const char* ngramPrefix, int* err) {
  _feSetErr(err, FE_OK);
  auto* module = static_cast<FeLanguageModule*>(feCalloc(1, sizeof(FeLanguageModule)));
  module->layout = feKeyboardLayoutClone(layout);

  int dbErr = FE_OK;
  module->database =
      feInitializeDatabase(mainVerPath, mainDbPath, referenceVerPath, referenceDbPath, engine->cache, &dbErr);
  if (dbErr != FE_OK) {
    _feSetErr(err, dbErr);
    // The pointer decides, not the code: with a database in hand the error is logged and the build
    // goes on.
    if (module->database == nullptr) {
      feLanguageModuleFree(&module);
      return;
    }
    platform::systemLog(std::string("Wordloom: the language database opened with a recoverable error: ") +
                        feErrorString(dbErr));
  }
  module->vocab = feVocabCreate(module->database);

  // A language without n-gram files scores from its unigram frequencies alone.
  if (ngramPrefix != nullptr && feNgramFilesExist(ngramPrefix)) {
    int ngramErr = FE_OK;
    module->ngrams = feNgramStoreDeserialize(ngramPrefix, &ngramErr);
    if (module->ngrams == nullptr || ngramErr != FE_OK) {
      // A missing store with no code would otherwise look like success to the caller.
      if (ngramErr == FE_OK) ngramErr = FE_ERR_NGRAM_STORE_MALFORMED;
      _feSetErr(err, ngramErr);
      platform::systemLog(std::string("Wordloom: the n-gram store could not be read: ") + feErrorString(ngramErr));
      feLanguageModuleFree(&module);
      return;
    }
  }

  module->unigrams = feUnigramStoreCreate(module->vocab, module->layout, engine->cache);
  // Makes feDisambiguatorUpdateCaches skip this store until something marks it dirty again.
  module->unigrams->dirty = false;

  // Appending keeps the order of addition, which matters because the first module supplies the
  // literal reading and wins ties between modules.
  auto** grown = static_cast<FeLanguageModule**>(
      realloc(engine->languageModules, sizeof(FeLanguageModule*) * (engine->nLanguageModules + 1)));
  FE_ASSERT(grown != nullptr);
  engine->languageModules = grown;
  engine->languageModules[engine->nLanguageModules++] = module;
}

bool feDisambiguatorRemoveLanguageModule(FeDisambiguator* engine, const char* language) {
  if (engine == nullptr || language == nullptr) return false;
  for (int i = 0; i < engine->nLanguageModules; ++i) {
    // The codes must match exactly, so "en" does not remove an "en_GB" module.
    if (strcmp(feLanguageModuleLanguage(engine->languageModules[i]), language) != 0) continue;
    feLanguageModuleFree(&engine->languageModules[i]);
    // Closes the gap and keeps the order: removing index 0 of 3 moves two pointers. The array
    // keeps its size until the next module is added.
    memmove(&engine->languageModules[i], &engine->languageModules[i + 1],
            sizeof(FeLanguageModule*) * (engine->nLanguageModules - i - 1));
    --engine->nLanguageModules;
    return true;
  }
  return false;
}

void feDisambiguatorRequestTermination(FeDisambiguator* engine) {
  if (engine != nullptr) engine->terminate.store(true);
}

// ---------------------------------------------------------------------------------------------
// Learning and forgetting

namespace {

// Dividing by the module's own total makes lexicons of different size comparable: 50 in 1,000,000
// (0.00005) beats 100 in 10,000,000 (0.00001). An empty total gives 0 instead of a division by
// zero.
double referenceProbability(const FeVocab* vocab, const FeVocabEntry* entry) {
  if (vocab->staticTotal <= 0) return 0.0;
  return static_cast<double>(entry->staticFreq) / static_cast<double>(vocab->staticTotal);
}

// Learns `text` in one module; a word new to it (or undeleted) joins its word-shape index.
// True when the module now holds the word (it was added, undeleted or its frequency moved).
bool learnInModule(FeLanguageModule* module, const char* text, int delta, bool known) {
  // An id of 0 or more means there is an entry to index. A negative id leaves nothing to index,
  // and whether the word counts as held then rests on `known`, which the caller found out
  // beforehand.
  const int id = feVocabLearn(module->vocab, text, delta);
  if (id >= 0) {
    feUnigramInsertEntry(module->unigrams, module->layout, text, id);
    return true;
  }
  return known;
}

}  // namespace

// Looks for the one module whose reference knows the word best, and falls back to all modules when
// none does. If "Hello" has no exact entry but "hello" does, "hello" is learned; a name with its
// own capitalised entry keeps its capital.
bool learnWord(FeDisambiguator* engine, const char* word, int delta, bool preservingCase) {
  if (engine == nullptr || engine->nLanguageModules == 0 || word == nullptr) return false;
  const std::string nfc = takeString(feUTF8ToUTF8NFC(word));
  // The length is checked in bytes after composition, so 64 two-byte letters just fit.
  if (nfc.empty() || nfc.size() > kMaxLearnedWordBytes) return false;

  int best = -1;
  double bestProbability = 0.0;
  std::string bestForm;
  for (int i = 0; i < engine->nLanguageModules; ++i) {
    FeLanguageModule* module = engine->languageModules[i];
    std::string form = nfc;
    FeVocabEntry* entry = feVocabMatch(module->vocab, form.c_str(), true);
    // The lower-cased form is tried only when the exact one has no entry at all. The size test
    // leaves a one-byte word such as "I" as it is, but lets a single two-byte letter such as "É"
    // through.
    if (entry == nullptr && !preservingCase && nfc.size() >= 2) {
      const std::string lowered = takeString(feUTF8LowerFirstCharacter(nfc.c_str(), feLanguageModuleLanguage(module)));
      if (!lowered.empty() && lowered != nfc) {
        entry = feVocabMatch(module->vocab, lowered.c_str(), true);
        form = lowered;
      }
    }
    if (entry == nullptr) continue;
    const double probability = referenceProbability(module->vocab, entry);
    feVocabEntryFree(&entry);
    // Starting from 0 with a strict comparison rules out entries without a reference frequency,
    // such as words that were merely learned. On a tie the module added earlier wins.
    if (probability > bestProbability) {
      best = i;
      bestProbability = probability;
      bestForm = form;
    }
  }

  if (best >= 0) {
    return learnInModule(engine->languageModules[best], bestForm.c_str(), delta, true);
  }
  // No module knows the word from its reference: every module learns it as given.
  bool any = false;
  for (int i = 0; i < engine->nLanguageModules; ++i) {
    FeLanguageModule* module = engine->languageModules[i];
    FeVocabEntry* entry = feVocabMatch(module->vocab, nfc.c_str(), true);
    // Has to be found out before learning, which may itself add the word and make it look known.
    const bool known = entry != nullptr;
    feVocabEntryFree(&entry);
    // The call comes first and sets `any` afterwards, so every module learns the word even after
    // one has succeeded.
    if (learnInModule(module, nfc.c_str(), delta, known)) any = true;
  }
  return any;
}

bool feDisambiguatorLearn(FeDisambiguator* engine, const char* text, int delta, bool preservingCase) {
  bool any = false;
  // A word that cannot be learned does not stop the ones after it.
  for (const std::string& word : splitAtSpaces(text)) {
    if (learnWord(engine, word.c_str(), delta, preservingCase)) any = true;
  }
  return any;
}

bool forgetWord(FeDisambiguator* engine, const char* word) {
  if (engine == nullptr || word == nullptr) return false;
  const std::string nfc = takeString(feUTF8ToUTF8NFC(word));
  if (nfc.empty()) return false;
  bool any = false;
  for (int i = 0; i < engine->nLanguageModules; ++i) {
    FeLanguageModule* module = engine->languageModules[i];
    const char* language = feLanguageModuleLanguage(module);
    // Tries the given form, then all lower case, then that with a capital, stopping at the first
    // hit: "PARIS" goes on to "paris" and "Paris". Inner capitals are found only if given, so
    // "ebook" does not reach "eBook". The word-shape index is not touched here;
    // evaluateAndMergeTopResults is documented to skip entries that are not live.
    int id = feVocabForget(module->vocab, nfc.c_str());
    if (id < 0) {
      // Lower-cased inside the loop because the rules for case depend on the module's language.
      const std::string lower = takeString(feUTF8ToLower(nfc.c_str(), language));
      id = feVocabForget(module->vocab, lower.c_str());
      if (id < 0) {
        const std::string capitalised = takeString(feUTF8UpperFirstCharacter(lower.c_str(), language));
        id = feVocabForget(module->vocab, capitalised.c_str());
      }
    }
    if (id >= 0) any = true;
  }
  return any;
}

bool feDisambiguatorForget(FeDisambiguator* engine, const char* text) {
  bool any = false;
  for (const std::string& word : splitAtSpaces(text)) {
    if (forgetWord(engine, word.c_str())) any = true;
  }
  return any;
}

// ---------------------------------------------------------------------------------------------
// Next-word prediction

FeDisambiguatorResults* feDisambiguatorPredict(FeDisambiguator* engine, const FeDisambiguateParams* params,
                                               const char* context) {
  if (engine == nullptr) return nullptr;
  // Drops a stop request left over from earlier work, which would otherwise cut this prediction
  // short.
  engine->terminate.store(false);
  if (engine->nLanguageModules == 0) return nullptr;

  char** tokens = nullptr;
  const int nTokens = feTokenizeString(context != nullptr ? context : "", &tokens, true);
  float* weights = evaluateNextLangProb(engine, params, tokens, nTokens);
  int chosen = 0;
  for (int i = 1; i < engine->nLanguageModules; ++i) {
    // A later module must weigh strictly more, so on equal weights the one added first is chosen.
    if (weights[i] > weights[chosen]) chosen = i;
  }
  free(weights);
  FeLanguageModule* module = engine->languageModules[chosen];

  // The fallback when there is no context, when its last token is unknown, or when that token has
  // no stored next word.
  int candidates[3] = {module->vocab->top[0], module->vocab->top[1], module->vocab->top[2]};
  if (nTokens > 0) {
    FeVocabEntry* last = feVocabMatch(module->vocab, tokens[nTokens - 1], false);
    // One stored next word is enough to replace all three defaults. With next1 = 42 and the others
    // 0, the list has at most one result and is not topped up with frequent words.
    if (last != nullptr && (last->next1 != 0 || last->next2 != 0 || last->next3 != 0)) {
      candidates[0] = last->next1;
      candidates[1] = last->next2;
      candidates[2] = last->next3;
    }
    feVocabEntryFree(&last);
  }
  feTokenArrayFree(&tokens, nTokens);

  FeDisambiguatorResults* results = feDisambiguatorResultsCreate(3);
  results->language = feStrdup(feLanguageModuleLanguage(module));
  for (int id : candidates) {
    // An id of 0 marks an empty slot.
    if (id == 0) continue;
    FeVocabEntry* entry = feVocabLookup(module->vocab, id);
    if (entry == nullptr) continue;
    // All scores are equal, so the sorted insertion keeps the candidates' order and turns away a
    // repeated text, which is then freed as `dropped`.
    FeDisambiguatorResult* result = feDisambiguatorResultCreate(entry, 1.0f, feLanguageModuleLanguage(module));
    result->pW = 1.0f;
    result->pEgivenW = 1.0f;
    result->pEgivenW2 = 1.0f;
    FeDisambiguatorResult* dropped = feInsertSortedDisambiguatorResult(results, result);
    feDisambiguatorResultFree(&dropped);
  }
  return results;
}

// ---------------------------------------------------------------------------------------------
// Emoji prediction

namespace {
// Only the exact code "en" counts, so a module for "en_GB" is passed over.
FeLanguageModule* firstEnglishModule(FeDisambiguator* engine) {
  for (int i = 0; i < engine->nLanguageModules; ++i) {
    if (strcmp(feLanguageModuleLanguage(engine->languageModules[i]), "en") == 0) {
      return engine->languageModules[i];
    }
  }
  return nullptr;
}
}  // namespace

FeDisambiguatorResults* feDisambiguatorPredictEmoji(FeDisambiguator* engine, const char* text, int count) {
  if (engine == nullptr) return nullptr;
  engine->terminate.store(false);
  // A negative count is treated as 0, which keeps the capacity assertion in
  // feDisambiguatorResultsCreate from failing.
  const int capacity = std::max(count, 0);
  FeLanguageModule* english = firstEnglishModule(engine);
  FeScoredEmojiGroup* emoji = fePredictEmojiWithRecents(english != nullptr ? english->vocab : nullptr, engine->recents,
                                                        text != nullptr ? text : "", capacity);
  FeDisambiguatorResults* results = feDisambiguatorResultsCreate(capacity);
  results->language = feStrdup("en");
  // The prediction's own order stands (recent emoji fill the unsupported places in theirs).
  for (int i = 0; emoji != nullptr && i < emoji->count && results->count < capacity; ++i) {
    FeDisambiguatorResult* result =
        feDisambiguatorResultCreate(feVocabEntryFromText(emoji->items[i].emoji), emoji->items[i].score, "en");
    result->isEmoji = true;
    // Appended directly, not through feInsertSortedDisambiguatorResult, so this list need not be
    // sorted by score and repeated texts are not filtered here.
    results->results[results->count++] = result;
  }
  feScoredEmojiGroupFree(&emoji);
  // Checked after the emoji group is freed, so a stopped prediction has just the result list left
  // to release.
  if (engine->terminate.load()) {
    feDisambiguatorResultsFree(&results);
    return nullptr;
  }
  return results;
}

bool sqlLookupEmojiBlob(FeDisambiguator* engine, const char* word, uint8_t** outBlob, int* outLength) {
  *outBlob = nullptr;
  *outLength = 0;
  if (engine == nullptr || word == nullptr) return false;
  for (int i = 0; i < engine->nLanguageModules; ++i) {
    FeLanguageModule* module = engine->languageModules[i];
    if (strcmp(feLanguageModuleLanguage(module), "en") != 0) continue;
    // A miss moves on to the next "en" module, unlike feDisambiguatorPredictEmoji, which uses the
    // first one alone. If none has the word, the outputs keep the NULL and 0 set at the start.
    if (feVocabEmojiBlobForWord(module->vocab, word, outBlob, outLength)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Recent emoji

FeRecentsArray* feDisambiguateEmojiRecentTopN(FeDisambiguator* engine, int n) {
  if (engine == nullptr || engine->recents == nullptr) return nullptr;
  return feRecentTopN(engine->recents, n);
}

bool feDisambiguatorEmojiRecentAdd(FeDisambiguator* engine, const char* emoji) {
  if (engine == nullptr || engine->recents == nullptr) return false;
  return feRecentAdd(engine->recents, emoji);
}

// ---------------------------------------------------------------------------------------------
// The user's data

bool feDisambiguatorResetMutable(const char* dbPath, int* err) {
  // Like the export and import below, this takes file paths and no engine, so it does not refresh
  // a vocabulary or word-shape index that is already loaded.
  _feSetErr(err, FE_OK);
  return feResetMutable(dbPath, err);
}

bool feDisambiguatorExportMutable(const char* dbPath, const char* versionPath, const char* exportPath, int* err) {
  _feSetErr(err, FE_OK);
  return feExportMutable(dbPath, versionPath, exportPath, err);
}

bool feDisambiguatorImportMutable(const char* dbPath, const char* versionPath, const char* exportPath, int* err) {
  _feSetErr(err, FE_OK);
  return feImportMutable(dbPath, versionPath, exportPath, err);
}

// ---------------------------------------------------------------------------------------------
// Word-shape caches

void feRebuildUnigram(FeDisambiguator* engine) {
  if (engine == nullptr) return;
  for (int i = 0; i < engine->nLanguageModules; ++i) {
    FeLanguageModule* module = engine->languageModules[i];
    feLoadVocabSize(module->vocab);
    // The tables are dropped before the new store is created, so that it cannot read the old trees
    // back, and before the old store is freed, because the handle is taken from it. Without a
    // cache there is nothing to drop.
    if (module->unigrams != nullptr && module->unigrams->cacheDatabase != nullptr) {
      feLazyExec(module->unigrams->cacheDatabase, "DROP TABLE IF EXISTS trees");
      feLazyExec(module->unigrams->cacheDatabase, "DROP TABLE IF EXISTS stores");
    }
    feUnigramStoreFree(&module->unigrams);
    module->unigrams = feUnigramStoreCreate(module->vocab, module->layout, engine->cache);
  }
}

void feDisambiguatorUpdateCaches(FeDisambiguator* engine) {
  if (engine == nullptr) return;
  for (int i = 0; i < engine->nLanguageModules; ++i) {
    FeUnigramStore* store = engine->languageModules[i]->unigrams;
    if (store != nullptr && store->dirty) feUnigramStoreSerialize(store);
  }
}

void fePurgeCaches(const char* cachePath, const char* layoutName, const char* language, bool is2d) {
  sqlite3* db = nullptr;
  // Opens its own connection and creates a missing file, so purging where no cache exists yet
  // simply runs on an empty database.
  if (sqlite3_open_v2(cachePath, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    unlink(cachePath);
    return;
  }
  feUseBusyTimeout(db);
  // A file that is no database is dropped: the cache only holds trees that can be rebuilt.
  if (databaseIsBroken(db)) {
    closeDatabase(&db);
    unlink(cachePath);
    return;
  }
  feUnigramSerializePurge(db, layoutName, language, is2d);
  closeDatabase(&db);
}
