// The analytics client's build settings; only this file sees their values (see
// OrvalaKeyboard/CMakeLists.txt), so changing them rebuilds one file.
#include <cstdlib>

#include "OrvalaKeyboard/Analytics/AnalyticsClient.h"

#ifndef ORVALA_ANALYTICS_TOKEN_SETTING
#define ORVALA_ANALYTICS_TOKEN_SETTING ""
#endif
#ifndef ORVALA_ANALYTICS_ENDPOINT_SETTING
#define ORVALA_ANALYTICS_ENDPOINT_SETTING ""
#endif

namespace orvala {

AnalyticsClientConfiguration AnalyticsClientConfiguration::fromBuildSettings() {
  AnalyticsClientConfiguration configuration;
  configuration.token = ORVALA_ANALYTICS_TOKEN_SETTING;
  configuration.endpoint = ORVALA_ANALYTICS_ENDPOINT_SETTING;
  if (const char* token = std::getenv("ORVALA_ANALYTICS_TOKEN")) configuration.token = token;
  if (const char* endpoint = std::getenv("ORVALA_ANALYTICS_ENDPOINT")) configuration.endpoint = endpoint;
  while (!configuration.endpoint.empty() && configuration.endpoint.back() == '/') configuration.endpoint.pop_back();
  return configuration;
}

}  // namespace orvala
