// Engine error codes, their fixed messages, and the fatal assertion used for programming errors.
//
// Every fallible engine operation takes `int *err`, sets it to FE_OK on entry (`_feSetErr`) and to
// one of the codes below on failure. A result returned together with a non-zero code is a warning.
// Conditions that can only come from a bug (allocation failure, a failed SQL statement or ICU call)
// are not reported through codes: they stop the program with FE_ASSERT, which names the condition.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

enum FeErrorCode {
  FE_OK = 0,
  FE_ERR_OPEN_FILE = 1,
  FE_ERR_WRITE_FILE = 2,
  FE_ERR_READ_FILE = 3,
  FE_ERR_DB_BROKEN = 4,
  FE_ERR_DB_NOT_FOUND = 5,
  FE_ERR_BACKUP_MALFORMED = 6,
  FE_ERR_SCHEMA_UPDATE = 7,
  FE_ERR_VERSION_MALFORMED = 8,
  FE_ERR_VERSION_UNSUPPORTED = 9,
  FE_ERR_HASHER_MALFORMED = 10,
  FE_ERR_NGRAM_STORE_MALFORMED = 11,
  FE_ERR_DB_LOCKED = 12,      // another process holds the database's lock
  FE_ERR_DB_UNWRITABLE = 13,  // the database is sound but cannot be written (a full disk)
};

// The fixed message of a code; any value outside the table answers
// "Unknown error. Did you initialize your error?". Never NULL; the text is static.
const char* feErrorString(int code);

// Stores `code` into an error out-parameter; a NULL `err` is allowed and ignored.
inline void _feSetErr(int* err, int code) {
  if (err != nullptr) {
    *err = code;
  }
}

// Fatal assertion for programming errors. Unlike assert() it is never compiled out, and the
// message is the condition's text (for example "U_SUCCESS(uErr)"), as the engine's callers expect.
[[noreturn]] void feAssertFailed(const char* condition, const char* file, int line);
#define FE_ASSERT(cond)                          \
  do {                                           \
    if (!(cond)) {                               \
      feAssertFailed(#cond, __FILE__, __LINE__); \
    }                                            \
  } while (0)

// Allocation that treats failure as fatal, as everywhere in the engine. feStrdup(NULL) is NULL.
void* feMalloc(size_t size);
void* feCalloc(size_t count, size_t size);
void* feRealloc(void* pointer, size_t size);
char* feStrdup(const char* text);
