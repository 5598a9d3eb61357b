#include "disambiguator.h"

#include <cstdlib>
#include <cstring>

#include "feerror.h"
#include "vocab.h"

// ---------------------------------------------------------------------------------------------
// Search parameters

namespace {
FeHMMParams simpleHMMParams(float d, float keyWidth) {
    FeHMMParams p = {};
    for (float &v : p.p) v = d;
    p.p[2] = 1.0f;
    p.p[4] = d * d;
    p.p[8] = 1.0f;
    p.p[13] = keyWidth;
    p.p[14] = keyWidth * 0.1f;
    p.p[15] = 0.01f;
    return p;
}
} // namespace

FeDisambiguateParams feInitializeSimpleDisambiguateParams(float keyWidth1, float keyWidth2,
                                                          float aspectRatio, float p, float q,
                                                          float smartSpaceWeight,
                                                          float tightWeight) {
    FE_ASSERT(tightWeight >= 0);
    FE_ASSERT(tightWeight <= 1);
    FeDisambiguateParams params = {};
    params.nResults = 10;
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
char *copyString(const char *s) {
    if (s == nullptr) return nullptr;
    char *copy = strdup(s);
    FE_ASSERT(copy != nullptr);
    return copy;
}

const char *resultText(const FeDisambiguatorResult *r) {
    return r->entry != nullptr && r->entry->text != nullptr ? r->entry->text : "";
}
} // namespace

FeDisambiguatorResult *feDisambiguatorResultCreate(FeVocabEntry *entry, float score,
                                                   const char *language) {
    auto *r = static_cast<FeDisambiguatorResult *>(calloc(1, sizeof(FeDisambiguatorResult)));
    FE_ASSERT(r != nullptr);
    r->score = score;
    r->entry = entry;
    r->language = copyString(language);
    return r;
}

void feDisambiguatorResultFree(FeDisambiguatorResult **result) {
    if (result == nullptr || *result == nullptr) return;
    feVocabEntryFree(&(*result)->entry);
    free((*result)->language);
    free(*result);
    *result = nullptr;
}

FeDisambiguatorResults *feDisambiguatorResultsCreate(int capacity) {
    FE_ASSERT(capacity >= 0);
    auto *list = static_cast<FeDisambiguatorResults *>(calloc(1, sizeof(FeDisambiguatorResults)));
    FE_ASSERT(list != nullptr);
    list->capacity = capacity;
    list->results = static_cast<FeDisambiguatorResult **>(
        calloc(capacity > 0 ? capacity : 1, sizeof(FeDisambiguatorResult *)));
    FE_ASSERT(list->results != nullptr);
    list->literalScore = -1.0f;
    return list;
}

void feDisambiguatorResultsFree(FeDisambiguatorResults **results) {
    if (results == nullptr || *results == nullptr) return;
    FeDisambiguatorResults *list = *results;
    for (int i = 0; i < list->count; ++i) feDisambiguatorResultFree(&list->results[i]);
    free(list->results);
    free(list->literalText);
    free(list->language);
    free(list);
    *results = nullptr;
}

FeDisambiguatorResult *feInsertSortedDisambiguatorResult(FeDisambiguatorResults *list,
                                                         FeDisambiguatorResult *result) {
    const char *text = resultText(result);
    FeDisambiguatorResult *out = nullptr;
    int position = -1; // first entry that scores lower than the new result
    for (int i = 0; i < list->count; ++i) {
        FeDisambiguatorResult *r = list->results[i];
        if (position < 0 && r->score < result->score) position = i;
        if (strcmp(resultText(r), text) == 0) {
            if (r->score >= result->score) return result;
            // A weaker entry of the same text makes way; it scores lower, so it lies at or
            // after `position` and removing it does not move the insertion point.
            out = r;
            memmove(&list->results[i], &list->results[i + 1],
                    sizeof(FeDisambiguatorResult *) * (list->count - i - 1));
            --list->count;
            --i;
        }
    }
    if (position >= 0) {
        if (position > list->count) position = list->count;
        if (list->count == list->capacity) {
            out = list->results[list->count - 1];
            --list->count;
        }
        memmove(&list->results[position + 1], &list->results[position],
                sizeof(FeDisambiguatorResult *) * (list->count - position));
        list->results[position] = result;
        ++list->count;
        return out;
    }
    if (list->count < list->capacity) {
        list->results[list->count++] = result;
        return out;
    }
    return result;
}
