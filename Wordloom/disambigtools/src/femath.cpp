// Small numeric helpers of the engine.
#include "femath.h"

#include <cmath>

#include "feerror.h"

float fePositionDistSq(FePosition a, FePosition b, float aspectRatio) {
  float dx = a.x - b.x;
  if (a.is2d && b.is2d) {
    // aspectRatio is width / height: scales the vertical difference into width units.
    float dy = (a.y - b.y) / aspectRatio;
    return dx * dx + dy * dy;
  }
  return dx * dx;
}

float evaluateNormal(float x, float stddev) {
  FE_ASSERT(stddev > 0);
  return 0.3989422804f / stddev * std::exp(x * x / (-2.0f * stddev * stddev));
}

float cachedLog(float x) {
  thread_local float lastArgument = 1.0f;
  thread_local float lastResult = 0.0f;
  if (x != lastArgument) {
    lastArgument = x;
    lastResult = std::log(x);
  }
  return lastResult;
}

uint8_t feFloatToFixed8(float x) {
  if (!(x > 0.0f)) {  // negative and NaN
    return 0;
  }
  if (x > 1.0f) {
    x = 1.0f;
  }
  return static_cast<uint8_t>(std::floor(255.0f * x));
}

float feFixed8ToFloat(uint8_t b) { return b * (1.0f / 255.0f); }
