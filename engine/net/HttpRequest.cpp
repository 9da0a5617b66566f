/*
 * Encodes form fields, records how a request ended, and lets handles and tasks read that outcome.
 * Finish sets the shared state once; the handle's getters hold the reply and error back until done
 * is set. The waits test the same flag.
 */
#include "engine/net/HttpRequest.h"

namespace tz {

namespace {

const std::string kEmpty;
const std::string kNoRequest = "no request";

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string EscapeFormText(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, or a byte above 127 could give a negative index into kHex. A space, 0x20, gives
    // digits 2 and 0: "%20".
    auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string EncodeForm(const HttpForm& form) {
  std::string out;
  for (const auto& [name, value] : form.fields) {
    // Even an empty first field has written "=", so the separator is not lost.
    if (!out.empty()) out += '&';
    out += EscapeFormText(name);
    out += '=';
    out += EscapeFormText(value);
  }
  return out;
}

void HttpRequestState::Finish(bool success, int httpStatus, std::string responseBody,
                              std::string errorText) {
  // The first outcome stands; a later cancel cannot overwrite it.
  if (done) return;
  done = true;
  ok = success;
  status = httpStatus;
  response = success ? std::move(responseBody) : std::string();
  error = success ? std::string() : std::move(errorText);
}

const std::string& HttpRequest::text() const { return s_ && s_->done ? s_->response : kEmpty; }

std::span<const uint8_t> HttpRequest::bytes() const {
  const std::string& t = text();
  return {reinterpret_cast<const uint8_t*>(t.data()), t.size()};
}

const std::string& HttpRequest::error() const {
  if (!s_) return kNoRequest;
  return s_->done ? s_->error : kEmpty;
}

const std::string& HttpRequest::url() const { return s_ ? s_->url : kEmpty; }

WaitRequest::WaitRequest(HttpRequest request) : state(request.state()) {
  // The lambda holds its own reference to the state, so it does not depend on this object's
  // lifetime.
  check = [s = state] { return !s || s->done; };
}

HttpRequest WaitRequest::await_resume() const { return HttpRequest(state); }

Task WaitRequestStepped(World& world, HttpRequest request, float requestTime, float maxTime) {
  float runTime = 0;
  // With requestTime 0.5 and maxTime 2, at most four waits come before the final co_await.
  while (!request.done() && runTime < maxTime) {
    runTime += requestTime;
    co_await WaitForSeconds(world, requestTime);
  }
  co_await request;
}

}  // namespace tz
