// An HTTP request and what it asks for: the form, the per-request options, the state the
// backend fills in, and the handle (HttpRequest) a task waits on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace tz {

// Name/value pairs sent in their order as application/x-www-form-urlencoded. Names and values
// are escaped whole, so no text put in a field can add, end or change another field.
struct HttpForm {
  std::vector<std::pair<std::string, std::string>> fields;
  HttpForm& Add(std::string name, std::string value) {
    fields.emplace_back(std::move(name), std::move(value));
    return *this;
  }
};

// The form body: every byte other than A-Z a-z 0-9 - . _ ~ becomes %XX (a space too), and
// fields are joined by '&' with '=' between name and value.
std::string EncodeForm(const HttpForm& form);
// Percent-escapes one text the same way.
std::string EscapeFormText(std::string_view text);

// Per-request changes to the client's settings; a value of 0 keeps the client's.
struct HttpRequestOptions {
  float timeoutSeconds = 0;         // whole request, from start to the last byte
  float connectTimeoutSeconds = 0;  // up to an open connection
  size_t maxResponseBytes = 0;
  bool followRedirects = false;
};

// What a request asks for and, once done, what came back. Shared between the handles and
// the backend; only the backend writes it, and only from the client's poll.
struct HttpRequestState {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;
  std::string body;         // the request body (POST)
  std::string contentType;  // of the request body
  std::string accept;       // Accept header, empty for none
  double timeoutSeconds = 10;
  double connectTimeoutSeconds = 5;
  size_t maxResponseBytes = 8u << 20;
  bool followRedirects = false;
  int maxRedirects = 5;
  std::string userAgent;

  bool done = false;
  bool ok = false;  // transport succeeded and the status is 2xx
  int status = 0;   // HTTP status; 0 when no reply came
  std::string response;
  std::string error;  // empty when ok

  // Ends the request. A failed request keeps its status but no body.
  void Finish(bool success, int httpStatus, std::string responseBody, std::string errorText);
};

class HttpRequest;

// co_await of a request in a tz::Task: ready once the request has ended; gives the request.
struct WaitRequest : WaitBase {
  explicit WaitRequest(HttpRequest request);
  HttpRequest await_resume() const;
  std::shared_ptr<HttpRequestState> state;
};

// A handle to a request. Copies share the request. Every query is safe at any time: an empty
// handle, or a request whose client has gone, reports a failed, finished request.
class HttpRequest {
 public:
  HttpRequest() = default;
  explicit HttpRequest(std::shared_ptr<HttpRequestState> s) : s_(std::move(s)) {}

  bool valid() const { return bool(s_); }
  bool done() const { return !s_ || s_->done; }
  bool ok() const { return s_ && s_->done && s_->ok; }
  int status() const { return s_ && s_->done ? s_->status : 0; }
  // The reply body; empty until done and for failed requests.
  const std::string& text() const;
  std::span<const uint8_t> bytes() const;
  // Why it failed ("timed out after 10 s", "HTTP 404", ...); empty while running or when ok.
  const std::string& error() const;
  const std::string& url() const;

  WaitRequest operator co_await() const { return WaitRequest(*this); }
  const std::shared_ptr<HttpRequestState>& state() const { return s_; }

 private:
  std::shared_ptr<HttpRequestState> s_;
};

// The step-by-step wait the game's web routines use: while the request runs and `maxTime`
// seconds of waiting are not used up, wait `requestTime` seconds of game time; then wait for
// the request itself. Every request ends by its time-out, so this always ends.
Task WaitRequestStepped(World& world, HttpRequest request, float requestTime, float maxTime);

}  // namespace tz
