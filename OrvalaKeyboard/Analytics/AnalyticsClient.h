#pragma once
// The client of the outside usage-analytics service: it keeps the events it is given in the
// usage database until the service has acknowledged them, and sends the kept events in the
// service's HTTP tracking form (a POST to ENDPOINT/track whose form field "data" is the base64 of
// a JSON array of {"event", "properties"}; the service answers "1" when it took them), at most
// kMaxEventsPerRequest in one request. What a service that never acknowledges leaves behind
// is bounded: at most kMaxPendingEvents are kept, none older than kMaxPendingAge seconds, the
// oldest dropped first.
//
// The project token is a build setting and is added to the events only as they are sent: it is
// never logged and never written to disk. Without a token (or with one that is not 32
// lowercase hexadecimal digits, or without an endpoint) nothing can ever be sent: the client
// keeps nothing and sends nothing, and says so once, when it is made.
//
// Dates in properties are sent as text "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'" in UTC (analyticsDateText).
// Threads: every method may be called from any thread; sends run on a URL session's threads.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "OrvalaKeyboard/Analytics/UsageDatabase.h"

namespace platform {
class URLSession;
}

namespace orvala {

struct AnalyticsClientConfiguration {
  AnalyticsClientConfiguration() = default;
  AnalyticsClientConfiguration(std::string token, std::string endpoint, double timeout = 30)
      : token(std::move(token)), endpoint(std::move(endpoint)), timeout(timeout) {}

  std::string token;
  // The service's base URL (http or https); events go to this followed by "/track".
  std::string endpoint;
  // Seconds a send may go without progress.
  double timeout = 30;
  std::optional<std::string> trustedCertificatesFile;

  // The build settings ORVALA_ANALYTICS_TOKEN and ORVALA_ANALYTICS_ENDPOINT (CMake cache
  // variables), each replaced by the environment variable of the same name when that is set.
  static AnalyticsClientConfiguration fromBuildSettings();
  bool hasValidToken() const;
  bool canSend() const;
};

std::string analyticsDateText(double secondsSince1970);

class AnalyticsClient : public std::enable_shared_from_this<AnalyticsClient> {
 public:
  static constexpr const char* kPendingTable = "AnalyticsPending";
  static constexpr size_t kMaxPendingEvents = 200;
  static constexpr double kMaxPendingAge = 30 * 24 * 3600;
  static constexpr size_t kMaxEventsPerRequest = 50;

  static std::shared_ptr<AnalyticsClient> make(AnalyticsClientConfiguration configuration,
                                               std::shared_ptr<UsageDatabase> store);
  // The process's client, once made; the keyboard controller registers properties with it.
  static std::shared_ptr<AnalyticsClient> sharedInstance();
  static void setSharedInstance(std::shared_ptr<AnalyticsClient> client);
  ~AnalyticsClient();

  // A random id made with the client, until identify() replaces it.
  std::optional<std::string> distinctId() const;
  void identify(const std::string& distinctId);
  // Properties sent with every event recorded after this.
  void registerSuperProperties(const nlohmann::json& properties);

  // Keeps the event for sending (and drops what is past the bounds); fails, also logged, when it
  // could not be stored. Succeeds, keeping nothing, when nothing can be sent. Safe inside a
  // UsageDatabase::transaction of the same database: the event is kept exactly when the
  // transaction commits.
  platform::Status track(const std::string& event, const nlohmann::json& properties);

  // Sends every kept event, in requests of at most kMaxEventsPerRequest; `done` (on a
  // URL-session thread, or at once) says whether they were all acknowledged. The events stay
  // kept until they are. A flush while one runs joins it.
  using FlushCompletion = std::function<void(bool delivered)>;
  void flush(FlushCompletion done = {});
  size_t pendingCount();

 private:
  AnalyticsClient(AnalyticsClientConfiguration configuration, std::shared_ptr<UsageDatabase> store);
  // Creates the table of kept events when it is missing; a failure is also logged.
  platform::Status ensureTable();
  void dropEventsPastTheBounds();
  // Sends the oldest kept events; false, having sent nothing, when none are kept.
  bool sendNextBatch();
  void finishFlush(const std::vector<std::int64_t>& sent, bool delivered, const std::string& why);

  const AnalyticsClientConfiguration configuration_;
  const std::shared_ptr<UsageDatabase> store_;
  std::shared_ptr<platform::URLSession> session_;

  mutable std::mutex mutex_;
  std::string distinctId_;
  nlohmann::json superProperties_ = nlohmann::json::object();
  bool flushing_ = false;
  std::vector<FlushCompletion> waiting_;
};

}  // namespace orvala
