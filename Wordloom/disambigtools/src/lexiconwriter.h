// Building a reference database, apart from the query path: only the language-data tool (and tests
// and benchmarks that make lexicons) write one.
#pragma once

#include <cstddef>

#include "feerror.h"

// ---------------------------------------------------------------------------------------------
// Writing a reference database (used by the language-data tool)
//
// A writer creates a new, empty schema-3 database and fills it inside one transaction:
//   FeLexiconWriter *w = feLexiconWriterCreate("out/reference.db", &err);
//   int the = feLexiconWriterAddWord(w, "the", 5000, 0, &err);
//   ...                                   // add every word first, then link them
//   feLexiconWriterSetNextWords(w, the, idOfFirst, idOfSecond, 0, &err);
//   feLexiconWriterSetEmoji(w, idOfPizza, blob, blobLength, "🍕", &err);
//   feLexiconWriterFinish(w, &err);       // totals, triggers, index; commits
//   feLexiconWriterFree(&w);
// then feWriteVersion({FE_SCHEMA_CURRENT, vocabNumber, ngramNumber}, "out/reference.ver").
// A writer freed before it finished leaves no database behind.

struct FeLexiconWriter;

// Creates the database at `path`, replacing any file there. NULL with FE_ERR_DB_NOT_FOUND or
// FE_ERR_DB_BROKEN when it cannot be created.
FeLexiconWriter* feLexiconWriterCreate(const char* path, int* err);

// Adds a word (stored in NFC) with its reference frequency and flags (FE_VOCAB_FLAG_…). Answers
// its word id (1, 2, … in the order added), or -1 when the text is empty, not valid UTF-8 or
// already added (no error code: the caller's input is at fault), or on a write error (code set).
int feLexiconWriterAddWord(FeLexiconWriter* writer, const char* text, int staticFreq, int flags, int* err);

// The ids of the three most likely next words of `wordID` (0 for none). False when `wordID` or a
// non-zero next id is not a word of this writer.
bool feLexiconWriterSetNextWords(FeLexiconWriter* writer, int wordID, int next1, int next2, int next3, int* err);

// The word's emoji scores (the blob, stored as given; NULL for none) and the emoji that the word
// itself stands for (UTF-8; NULL for none). False when `wordID` is not a word of this writer.
bool feLexiconWriterSetEmoji(FeLexiconWriter* writer, int wordID, const void* emojiBlob, size_t emojiBlobLength,
                             const char* emojiSynonym, int* err);

// Stores the live static total, creates the triggers and the case-insensitive index, commits and
// closes. True on success; the writer accepts nothing more afterwards.
bool feLexiconWriterFinish(FeLexiconWriter* writer, int* err);

// Frees the writer; one that did not finish rolls back and deletes its file.
void feLexiconWriterFree(FeLexiconWriter** writer);
