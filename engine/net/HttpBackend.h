// Carries requests. Start() takes a request and must finish it either at once or in a later
// Poll(); it never finishes one from another thread or outside these calls.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

namespace tz {

class HttpBackend {
 public:
  virtual ~HttpBackend() = default;
  virtual void Start(std::shared_ptr<HttpRequestState> request) = 0;
  virtual void Poll() = 0;
  // Blocks until a pending request may move on (its socket is ready, a timer of its own is
  // due) or `maxMilliseconds` have passed, for a caller that waits for replies. Without a way
  // to tell, it sleeps a millisecond.
  virtual void Wait(int maxMilliseconds);
  // Ends every unfinished request as failed with this reason.
  virtual void CancelAll(const std::string& reason) = 0;
  virtual size_t pendingCount() const = 0;
  virtual const char* name() const = 0;
};

// Fails every request at once: "network disabled". For runs without network.
std::unique_ptr<HttpBackend> MakeNullHttpBackend();
// libcurl's multi interface, driven by Poll() without blocking; libcurl is opened at the
// first request. When it cannot start, every request fails as with no network ("network
// disabled", and why).
std::unique_ptr<HttpBackend> MakeCurlHttpBackend();

}  // namespace tz
