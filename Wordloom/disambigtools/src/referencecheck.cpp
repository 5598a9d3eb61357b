/*
 * Checks the version file, then the reference database, then any n-gram store, stopping at the
 * first fault; the database check needs the schema number read from the version file.
 */
#include "referencecheck.h"

#include <string>

#include "Platform/foundation/Log.h"
#include "feerror.h"
#include "ngram.h"
#include "owners.h"
#include "schema_internal.h"
#include "version.h"

int feCheckReferenceFiles(const char* referenceVerPath, const char* referenceDbPath, const char* ngramPrefix) {
  int err = FE_OK;
  fe::Owned<FeVersion> version(feReadVersion(referenceVerPath, &err));
  if (err != FE_OK) {
    platform::systemLog(std::string("Wordloom: the reference version file ") + referenceVerPath +
                        " cannot be read: " + feErrorString(err));
    return err;
  }
  // referenceIsSound logs its own faults and sets err, so this returns without logging.
  if (!lexicon::referenceIsSound(referenceDbPath, version->schema, &err)) return err;
  if (ngramPrefix != nullptr && feNgramFilesExist(ngramPrefix)) {
    FeNgramStore* store = feNgramStoreDeserialize(ngramPrefix, &err);
    // Without this, a null store that left err at FE_OK would count as a pass below.
    if (store == nullptr && err == FE_OK) err = FE_ERR_NGRAM_STORE_MALFORMED;
    feNgramStoreFree(&store);
    if (err != FE_OK) {
      platform::systemLog(std::string("Wordloom: the n-gram store ") + ngramPrefix +
                          " could not be read: " + feErrorString(err));
      return err;
    }
  }
  return FE_OK;
}
