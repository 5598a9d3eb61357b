// The per-thread ICU break iterators that the chunking and tokenising files share (internal to
// the util_*.cpp files). Each thread has one of each, opened on first use, so no two calls ever
// share an iterator's state; an iterator is valid until the next call on the same thread.
#pragma once

#include <cstdint>

#include <unicode/ubrk.h>
#include <unicode/utypes.h>

namespace feutil {

// The thread's character-break iterator, set to text[0, length).
UBreakIterator* characterIterator(const UChar* text, int32_t length);
// The thread's word-break iterator; the caller sets its text.
UBreakIterator* wordIterator();

}  // namespace feutil
