// Whether a language's reference files can be loaded, checked as a load reads them but without
// a user database: for an installer, before a downloaded pack counts as installed.
#pragma once

// FE_OK when "reference.ver" reads, "reference.db" opens, passes quick_check and holds the lexicon
// of the schema that file names, and the n-gram files at `ngramPrefix` (when any is there) read
// as a store. Otherwise the code of the first fault, as a load would report it (and log it).
int feCheckReferenceFiles(const char* referenceVerPath, const char* referenceDbPath, const char* ngramPrefix);
