// The framework's version, as the library exports it: a number for comparisons and a text for
// people (logs, about screens).
#pragma once

// 1.0 for this release.
extern const double WordloomVersionNumber;
// "Wordloom 1.0", NUL-terminated.
extern const unsigned char WordloomVersionString[];
