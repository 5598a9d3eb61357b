// The lexicon's version files ("main.ver", "reference.ver"): which schema, vocabulary and n-gram
// data a database holds.
#pragma once

#include "feerror.h"

// ---------------------------------------------------------------------------------------------
// Version files: text lines "<key>\t<decimal>\n" with the keys "schema", "vocab" and "ngram".

struct FeVersion {
  int schema;
  int vocab;
  int ngram;
};

// A new version (free with feVersionFree).
FeVersion* feVersionCreate(int schema, int vocab, int ngram);
void feVersionFree(FeVersion** version);

// Reads a version file. Each number is 0 when its key is absent; a key given several times keeps
// its largest value; unknown keys are ignored. Never NULL. A missing or unreadable file answers
// all zeros with *err = FE_ERR_OPEN_FILE; an empty file all zeros and 0; a line that does not hold
// a key, white space and a decimal number sets FE_ERR_VERSION_MALFORMED but what could be read is kept.
FeVersion* feReadVersion(const char* path, int* err);

// Writes the lines schema, vocab, ngram (only those greater than 0), atomically: a temporary file
// beside `path` is written, flushed to disk and renamed over it, so a crash leaves either the old
// file or the new one. FE_ERR_WRITE_FILE when it cannot be written. Answers true on success.
bool feWriteVersion(const FeVersion* version, const char* path, int* err);

// True when all three numbers agree.
bool feVersionEquals(const FeVersion* a, const FeVersion* b);
