/*
 * Runs an HTTP server on its own thread and lets a test steer it from another. Each request's body
 * is recorded first, then answered by the current mode, and only acknowledged bodies are decoded
 * into the accepted events. One mutex guards the mode and the records, and one condition variable
 * wakes both tests waiting for requests and handlers being held. flushAndWait is the client's side
 * of the same exchange: it turns the callback of a flush into a blocking call.
 */
#pragma once
// A stand-in for the analytics service on 127.0.0.1 (an ephemeral port): it decodes and records
// what it receives and answers as told: acknowledge, refuse, fail, close the connection or hold
// the request.
#include <openssl/evp.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace orvala::testing {

inline constexpr const char* kTestToken = "0123456789abcdef0123456789abcdef";

class AnalyticsStandIn {
 public:
  enum class Mode { Accept, Refuse, ServerError, Close, Stall };

  AnalyticsStandIn() {
    // The body is read here rather than by the server, which refuses a form body past 8 KB (a
    // report of a few hundred events) with 413 where the real service takes it.
    server_.Post("/track", [this](const httplib::Request& request, httplib::Response& response,
                                  const httplib::ContentReader& content) {
      // The request is const, so a copy takes the body as its pieces arrive.
      httplib::Request whole = request;
      content([&](const char* data, size_t length) {
        whole.body.append(data, length);
        return true;
      });
      answer(whole, response);
    });
    // Binding comes before the thread starts, so the port is known to endpoint() as soon as the
    // constructor is done.
    port_ = server_.bind_to_any_port("127.0.0.1");
    EXPECT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // A held request must be woken before the server stops, or its handler would keep waiting and
  // the join would not return. The inner block gives up the mutex first, since the woken handler
  // needs it.
  ~AnalyticsStandIn() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      changed_.notify_all();
    }
    server_.stop();
    thread_.join();
  }

  std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void setMode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
    changed_.notify_all();
  }
  // Every event acknowledged so far, decoded.
  std::vector<nlohmann::json> accepted() const {
    std::lock_guard lock(mutex_);
    return accepted_;
  }
  std::vector<std::string> rawBodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  size_t requestCount() const {
    std::lock_guard lock(mutex_);
    return bodies_.size();
  }
  // Counts requests since construction, so a test that has already seen some passes the earlier
  // count plus one. A request counts once its body has arrived, even if it is still unanswered.
  bool waitForRequests(size_t count, double seconds = 20) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return bodies_.size() >= count; });
  }

  // Undoes the form encoding, then the Base64, then parses the JSON. Malformed Base64 and anything
  // but a JSON array give an empty list.
  static std::vector<nlohmann::json> decode(const std::string& body) {
    std::string data = body.starts_with("data=") ? body.substr(5) : body;
    std::string unescaped;
    for (size_t i = 0; i < data.size(); ++i) {
      // Needs two characters after the percent sign: "%3D" becomes "=", while a cut-off "%3" at
      // the end is kept as it stands.
      if (data[i] == '%' && i + 2 < data.size()) {
        unescaped += static_cast<char>(std::stoi(data.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        unescaped += data[i] == '+' ? ' ' : data[i];
      }
    }
    // Base64 makes three bytes of four characters, so a buffer of the input's length is large
    // enough.
    std::string bytes(unescaped.size(), '\0');
    int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(unescaped.data()), static_cast<int>(unescaped.size()));
    if (length < 0) return {};
    // EVP_DecodeBlock counts padding as decoded zero bytes. "MQ==" gives a length of 3, and taking
    // off its two padding characters leaves the one byte "1".
    size_t padding = 0;
    for (auto it = unescaped.rbegin(); it != unescaped.rend() && *it == '='; ++it) ++padding;
    bytes.resize(static_cast<size_t>(length) - padding);
    // With exceptions off, a parse error gives a discarded value, which the array check turns
    // away.
    auto parsed = nlohmann::json::parse(bytes, nullptr, false);
    if (!parsed.is_array()) return {};
    return std::vector<nlohmann::json>(parsed.begin(), parsed.end());
  }

 private:
  // The body is recorded before any waiting, so waitForRequests also sees a request that is being
  // held.
  void answer(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex_);
    bodies_.push_back(request.body);
    changed_.notify_all();
    // Waiting releases the mutex, so setMode and the counters still work while a request is held.
    if (mode_ == Mode::Stall) changed_.wait(lock, [&] { return stopping_ || mode_ != Mode::Stall; });
    switch (mode_) {
      case Mode::Accept:
      case Mode::Stall:
        for (auto& event : decode(request.body)) accepted_.push_back(std::move(event));
        response.set_content("1", "text/plain");
        break;
      case Mode::Refuse:
        response.set_content("0", "text/plain");
        break;
      case Mode::ServerError:
        response.status = 500;
        response.set_content("busy", "text/plain");
        break;
      case Mode::Close:
        // Announces a body and sends none: the connection closes under the client.
        response.set_content_provider(64, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
        break;
    }
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Mode mode_ = Mode::Accept;
  bool stopping_ = false;
  std::vector<std::string> bodies_;
  std::vector<nlohmann::json> accepted_;
};

// Waits (real time, bounded) for a client's flush to finish.
template <typename Client>
std::optional<bool> flushAndWait(Client& client, double seconds = 20) {
  // Shared with the callback, which may run after the wait has timed out and this function has
  // returned.
  auto state = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
  auto result = std::make_shared<std::optional<bool>>();
  client.flush([state, result](bool delivered) {
    std::lock_guard lock(state->first);
    *result = delivered;
    state->second.notify_all();
  });
  // Locked only after flush returns, so a callback that runs inside flush can take the mutex. An
  // empty result means that no answer came in time; false means that the client reported a
  // failure.
  std::unique_lock lock(state->first);
  state->second.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return result->has_value(); });
  return *result;
}

}  // namespace orvala::testing
