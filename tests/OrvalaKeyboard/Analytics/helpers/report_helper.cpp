// A keyboard process for the kill test: records a session of 30 taps in the database given,
// ends it so that a report is sent to the endpoint given, and then waits to be killed.
//   analytics_report_helper ROOT DATABASE ENDPOINT TOKEN
#include <unistd.h>

#include <memory>

#include "OrvalaKeyboard/Analytics/MixpanelSession.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/Log.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  platform::setPlatformRoot(argv[1]);
  auto database = std::make_shared<orvala::UsageDatabase>(argv[2]);
  orvala::MixpanelSession::Environment environment;
  environment.database = database;
  environment.client = orvala::AnalyticsClient::make({argv[4], argv[3]}, database);
  environment.attributeValue = [](orvala::AttributeType) { return std::string("value"); };
  auto session = orvala::MixpanelSession::make(environment);
  for (int i = 0; i < 30; ++i) session->newEvent(orvala::EventType::TapPosition, "1", true);
  session->endSession();
  session->queue()->waitUntilIdle();
  platform::printLine("report handed over");
  for (;;) pause();
}
