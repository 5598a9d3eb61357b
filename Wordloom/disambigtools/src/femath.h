// Small numeric helpers shared by the tap model, the word-shape index and the literal reading.
#pragma once

#include <cstdint>

#include "fetypes.h"

// Squared distance between two tap positions. When both are 2-D: dx² + (dy / aspectRatio)²;
// otherwise (1-D, or one of each mode) dx² alone.
// aspectRatio is the key layout's width divided by its height. Normalised y spans the height and
// x the width, so dividing dy by width/height expresses both differences in units of the width.
float fePositionDistSq(FePosition a, FePosition b, float aspectRatio);

// Normal density 0.3989422804 / stddev × exp(x² / (-2 stddev²)); stddev must be positive.
float evaluateNormal(float x, float stddev);

// Natural logarithm with a one-entry memo of the last argument (the back-off factor it serves
// rarely changes). The memo is per thread.
float cachedLog(float x);

// Word-shape coordinates as bytes: floor(255 × x) after clamping x to [0, 1]; NaN gives 0.
uint8_t feFloatToFixed8(float x);
// b × (1 / 255).
float feFixed8ToFloat(uint8_t b);
