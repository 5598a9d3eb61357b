/*
 * Queues usage events in a database table and delivers them in batches over HTTP. track() merges
 * the properties and inserts one JSON row; flush() posts the rows with the lowest IDs, and the
 * request's completion handler passes the outcome to finishFlush(), which deletes acknowledged
 * rows and then either starts the next batch or ends the flush. A row leaves the table on
 * acknowledgement, when it passes the bounds, or when it can't be read. mutex_ guards the id, the
 * super properties, flushing_ and waiting_; it is not held during database calls, requests or
 * completion callbacks.
 */
#include "OrvalaKeyboard/Analytics/AnalyticsClient.h"

#include <openssl/evp.h>

#include <cctype>

#include "OrvalaKeyboard/Foundation/DateFormatting.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Random.h"
#include "Platform/network/URLSecurity.h"
#include "Platform/network/URLSession.h"

namespace orvala {

namespace {

std::mutex sharedMutex;
std::shared_ptr<AnalyticsClient> sharedClient;  // guarded by sharedMutex

// Each digit carries 4 random bits, so the 32 digits used for ids give 128 bits.
std::string randomHex(size_t digits) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < digits; ++i) out += hex[platform::secureRandomUniform(16)];
  return out;
}

// EVP_EncodeBlock writes 4 characters for every 3 bytes begun, then a terminating NUL that its
// result doesn't count; the extra 1 makes room for that NUL and the resize cuts it off. For 5
// bytes the buffer is 4 * (7 / 3) + 1 = 9 and 8 characters remain.
std::string base64(const std::string& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

// Base64 text can hold '+', '/' and '=', which have meanings of their own in a form body; a bare
// '+' would be read as a space. '+' is 0x2B, so the high half gives '2', the low half 'B', and the
// result is "%2B". The bytes are taken as unsigned because isalnum and the table index must not
// get negative values.
std::string formEncode(const std::string& text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

void sayThatNothingIsSent(const std::string& why) {
  platform::systemLog("usage analytics: " + why + "; usage is not sent");
}

// A std::string, so that SQL literals can be joined to it with +, which two char pointers don't
// allow.
std::string pendingTable() { return AnalyticsClient::kPendingTable; }

}  // namespace

// Capital A to F are refused too.
bool AnalyticsClientConfiguration::hasValidToken() const {
  if (token.size() != 32) return false;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// track() and flush() both ask this first, so a client that can't send neither fills the table nor
// opens a connection.
bool AnalyticsClientConfiguration::canSend() const {
  return hasValidToken() && platform::isSecureOrLoopbackURL(endpoint);
}

// The POSIX locale keeps the fixed pattern independent of the user's regional settings. The Z is
// quoted, thus plain text, and is true only because the zone is set to UTC. 0 gives
// "1970-01-01T00:00:00.000Z".
std::string analyticsDateText(double secondsSince1970) {
  platform::DateFormatter formatter;
  formatter.setLocaleIdentifier("en_US_POSIX");
  formatter.setDateFormat("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'");
  formatter.setTimeZone("UTC");
  return formatter.stringFromDate(secondsSince1970);
}

// The certificates file is set only when one is configured, so that the session's default
// otherwise stays in place.
AnalyticsClient::AnalyticsClient(AnalyticsClientConfiguration configuration, std::shared_ptr<UsageDatabase> store)
    : configuration_(std::move(configuration)), store_(std::move(store)), distinctId_(randomHex(32)) {
  auto sessionConfiguration = platform::URLSessionConfiguration::defaultSessionConfiguration();
  sessionConfiguration.timeoutIntervalForRequest = configuration_.timeout;
  sessionConfiguration.HTTPMaximumConnectionsPerHost = 1;
  if (configuration_.trustedCertificatesFile)
    sessionConfiguration.trustedCertificatesFile = configuration_.trustedCertificatesFile;
  session_ = platform::URLSession::sessionWithConfiguration(sessionConfiguration);
}

// Clients must be owned by a shared_ptr, because sendNextBatch() relies on weak_from_this(). The
// constructor is private, hence new rather than make_shared. A client that can't send is still
// returned, so callers need no special case: its track() succeeds and its flush() reports false.
std::shared_ptr<AnalyticsClient> AnalyticsClient::make(AnalyticsClientConfiguration configuration,
                                                       std::shared_ptr<UsageDatabase> store) {
  auto client = std::shared_ptr<AnalyticsClient>(new AnalyticsClient(std::move(configuration), std::move(store)));
  if (!client->configuration_.hasValidToken())
    sayThatNothingIsSent(client->configuration_.token.empty() ? "no project token" : "the project token is malformed");
  else if (!client->configuration_.canSend())
    sayThatNothingIsSent(client->configuration_.endpoint.empty()
                             ? "no service endpoint"
                             : "the service endpoint is neither https nor on the loopback address");
  return client;
}

// Requests under way may finish, but their handlers hold only a weak pointer and return without
// touching the table. Their rows stay for a later client to send again, with the same $insert_id.
AnalyticsClient::~AnalyticsClient() { session_->finishTasksAndInvalidate(); }

// Null until a client has been set. The returned copy shares ownership, so the client outlives a
// replacement made meanwhile.
std::shared_ptr<AnalyticsClient> AnalyticsClient::sharedInstance() {
  std::lock_guard lock(sharedMutex);
  return sharedClient;
}

// The replaced client is released under the lock; if this was its last owner, its destructor runs
// there and so must not call either of these two functions.
void AnalyticsClient::setSharedInstance(std::shared_ptr<AnalyticsClient> client) {
  std::lock_guard lock(sharedMutex);
  sharedClient = std::move(client);
}

// An empty id, as after identify(""), is reported as none.
std::optional<std::string> AnalyticsClient::distinctId() const {
  std::lock_guard lock(mutex_);
  if (distinctId_.empty()) return std::nullopt;
  return distinctId_;
}

void AnalyticsClient::identify(const std::string& distinctId) {
  std::lock_guard lock(mutex_);
  distinctId_ = distinctId;
}

// Merges key by key: a key given again takes the new value, the others stay. Anything but a JSON
// object is ignored.
void AnalyticsClient::registerSuperProperties(const nlohmann::json& properties) {
  if (!properties.is_object()) return;
  std::lock_guard lock(mutex_);
  for (const auto& [key, value] : properties.items()) superProperties_[key] = value;
}

// Run before each use of the table; IF NOT EXISTS makes the repeats harmless. AUTOINCREMENT never
// gives an ID out twice, so deleting by ID after a send can't hit an event recorded in the
// meantime.
platform::Status AnalyticsClient::ensureTable() {
  platform::Status created = store_->execute("CREATE TABLE IF NOT EXISTS " + pendingTable() +
                                             " (ID INTEGER PRIMARY KEY AUTOINCREMENT, payload TEXT NOT NULL)");
  if (!created) platform::systemLog("error " + created.message());
  return created;
}

platform::Status AnalyticsClient::track(const std::string& event, const nlohmann::json& properties) {
  // Kept, it could only pile up.
  if (!configuration_.canSend()) return platform::Status::ok();
  nlohmann::json entry;
  {
    std::lock_guard lock(mutex_);
    // Later assignments win: super properties {a: 1, b: 2} with event properties {b: 3} give a =
    // 1, b = 3. The client's own three keys come last, so a caller can't override them.
    nlohmann::json all = superProperties_;
    if (properties.is_object())
      for (const auto& [key, value] : properties.items()) all[key] = value;
    all["distinct_id"] = distinctId_;
    // Whole seconds, stored at properties.time, where dropEventsPastTheBounds() looks for the age.
    all["time"] = static_cast<std::int64_t>(platform::currentTime());
    // Lets the service drop a copy that a retry sends after an answer was lost.
    all["$insert_id"] = randomHex(32);
    entry = {{"event", event}, {"properties", std::move(all)}};
  }
  if (platform::Status table = ensureTable(); !table) return table;
  // The JSON is bound as an argument, so quotes inside it can't break the statement.
  platform::Status stored =
      store_->execute(std::string("INSERT INTO ") + kPendingTable + " (payload) VALUES (?)", {entry.dump()});
  if (!stored) {
    platform::systemLog("error " + stored.message());
    return stored;
  }
  // Runs after the insert so that the new event counts towards the limit. Its failures are only
  // logged, as the event itself is already stored.
  dropEventsPastTheBounds();
  return platform::Status::ok();
}

// The age test is strict: an event exactly kMaxPendingAge (2,592,000 seconds) old stays.
// json_valid guards json_extract, which raises an error on malformed JSON. With 203 rows left, the
// second statement deletes the 3 with the lowest IDs.
void AnalyticsClient::dropEventsPastTheBounds() {
  const std::string table = pendingTable();
  // By age: the time each event was recorded; an unreadable payload is left to the next flush.
  if (platform::Status dropped = store_->execute(
          "DELETE FROM " + table + " WHERE json_valid(payload) AND " + "json_extract(payload, '$.properties.time') < ?",
          {static_cast<std::int64_t>(platform::currentTime() - kMaxPendingAge)});
      !dropped)
    platform::systemLog("error " + dropped.message());
  // By count: the newest are kept.
  if (platform::Status dropped = store_->execute("DELETE FROM " + table + " WHERE ID NOT IN (SELECT ID FROM " + table +
                                                 " ORDER BY ID DESC LIMIT " + std::to_string(kMaxPendingEvents) + ")");
      !dropped)
    platform::systemLog("error " + dropped.message());
}

// Failures also give 0, so 0 doesn't prove that the table is empty. The alias n is the key under
// which the count is looked up.
size_t AnalyticsClient::pendingCount() {
  if (!ensureTable()) return 0;
  auto result = store_->query(std::string("SELECT COUNT(*) AS n FROM ") + kPendingTable);
  const DatabaseRows* rows = result ? &result.value() : nullptr;
  if (!rows || rows->empty()) return 0;
  auto found = rows->front().find("n");
  if (found == rows->front().end()) return 0;
  auto* count = std::get_if<std::int64_t>(&found->second);
  return count ? static_cast<size_t>(*count) : 0;
}

void AnalyticsClient::flush(FlushCompletion done) {
  // Answers at once, on the caller's thread.
  if (!configuration_.canSend()) {
    if (done) done(false);
    return;
  }
  {
    // Testing and setting flushing_ under one lock lets a single flush run at a time. The callback
    // is queued before the test, so that a caller who joins a running flush is called when that
    // one ends.
    std::lock_guard lock(mutex_);
    if (done) waiting_.push_back(std::move(done));
    if (flushing_) return;
    flushing_ = true;
  }
  // With no request started, no handler will call finishFlush(), so it is called here; otherwise
  // flushing_ would stay true and every later flush would stop at the test above.
  if (!sendNextBatch()) finishFlush({}, true, "");
}

// ids and batch grow together, so the handler knows exactly which rows the request carried.
bool AnalyticsClient::sendNextBatch() {
  std::vector<std::int64_t> ids;
  nlohmann::json batch = nlohmann::json::array();
  if (ensureTable()) {
    auto result = store_->query("SELECT ID, payload FROM " + pendingTable() + " ORDER BY ID LIMIT " +
                                std::to_string(kMaxEventsPerRequest));
    if (result) {
      for (const auto& row : result.value()) {
        auto id = row.find("ID");
        auto payload = row.find("payload");
        if (id == row.end() || payload == row.end()) continue;
        auto* number = std::get_if<std::int64_t>(&id->second);
        auto* text = std::get_if<std::string>(&payload->second);
        if (!number || !text) continue;
        // With exceptions turned off, malformed text gives a discarded value instead of a throw.
        // The order of the tests below matters: operator[] throws on most values that aren't
        // objects, and on an object without "properties" it inserts null, which then fails the
        // last test.
        auto event = nlohmann::json::parse(*text, nullptr, false);
        if (event.is_discarded() || !event.is_object() || !event["properties"].is_object()) {
          // Unreadable: it can never be sent, so it must not hold back the others.
          store_->execute("DELETE FROM " + pendingTable() + " WHERE ID = ?", {*number});
          continue;
        }
        event["properties"]["token"] = configuration_.token;
        batch.push_back(std::move(event));
        ids.push_back(*number);
      }
    }
  }
  if (ids.empty()) return false;
  platform::URLRequest request = platform::URLRequest::withURL(configuration_.endpoint + "/track");
  request.httpMethod = "POST";
  request.headers["Content-Type"] = "application/x-www-form-urlencoded";
  request.httpBody = "data=" + formEncode(base64(batch.dump()));
  // A strong pointer in the handler would keep the client alive as long as its request runs.
  std::weak_ptr<AnalyticsClient> weak = weak_from_this();
  session_
      ->dataTaskWithRequest(
          request,
          [weak, ids](std::optional<std::string> data, std::optional<platform::HTTPURLResponse> response,
                      std::optional<platform::URLError> error) {
            auto client = weak.lock();
            if (!client) return;
            // Trailing newlines and spaces are cut, so "1\n" counts as an acknowledgement.
            std::string answer = data.value_or("");
            while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
            // Only status 200 with the answer "1" leads to deletion; a missing response is logged
            // as status 0.
            if (error) {
              client->finishFlush(ids, false, error->localizedDescription);
            } else if (!response || response->statusCode != 200) {
              client->finishFlush(ids, false, "status " + std::to_string(response ? response->statusCode : 0));
            } else if (answer != "1") {
              client->finishFlush(ids, false, "the service refused the events");
            } else {
              client->finishFlush(ids, true, "");
            }
          })
      ->resume();
  return true;
}

// Ends one request and decides whether the flush goes on. With 120 readable events, requests of
// 50, 50 and 20 go out one after another, each started from the handler of the one before; the
// last isn't full, so the flush ends. A failure ends it at once, and the rows of that request
// stay.
void AnalyticsClient::finishFlush(const std::vector<std::int64_t>& sent, bool delivered, const std::string& why) {
  // Must come before the next batch is read: sendNextBatch() takes the lowest IDs, so rows still
  // present would be sent again.
  if (delivered && !sent.empty()) {
    std::string placeholders;
    std::vector<DatabaseValue> arguments;
    for (auto id : sent) {
      placeholders += placeholders.empty() ? "?" : ", ?";
      arguments.emplace_back(id);
    }
    if (platform::Status deleted = store_->execute(
            std::string("DELETE FROM ") + kPendingTable + " WHERE ID IN (" + placeholders + ")", arguments);
        !deleted)
      platform::systemLog("error " + deleted.message());
  }
  if (!delivered)
    platform::systemLog("usage analytics: " + std::to_string(sent.size()) + " event(s) not delivered (" + why +
                        "); kept for a later try");
  // A full request delivered: the next events go on in another.
  if (delivered && sent.size() == kMaxEventsPerRequest && sendNextBatch()) return;
  // The callbacks are moved out under the lock and called after it is released, because one of
  // them may call flush(), which takes the same mutex. By then flushing_ is false, so such a call
  // starts a new flush.
  std::vector<FlushCompletion> waiting;
  {
    std::lock_guard lock(mutex_);
    flushing_ = false;
    waiting.swap(waiting_);
  }
  for (auto& done : waiting) done(delivered);
}

}  // namespace orvala
