// The world's HTTP client, polled at the end of each frame (or by Poll()).
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/net/HttpBackend.h"
#include "engine/net/HttpRequest.h"

namespace tz {

class HttpClient : public System {
 public:
  struct Settings {
    float timeoutSeconds = 10;
    float connectTimeoutSeconds = 5;
    size_t maxResponseBytes = 8u << 20;
    int maxRedirects = 5;  // when a request asks to follow redirects
    std::string userAgent = "Tramzoom/0.1";
  };

  explicit HttpClient(std::unique_ptr<HttpBackend> backend);
  ~HttpClient() override;  // unfinished requests end as failed
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The world's client; installs one on the curl backend the first time.
  static HttpClient& Of(World& world);
  // The world's client on this backend (a running client's requests fail when it changes).
  static HttpClient& Install(World& world, std::unique_ptr<HttpBackend> backend);

  Settings settings;

  HttpRequest Get(std::string url, const HttpRequestOptions& options = {});
  // A GET that asks for a PNG or JPEG picture; decode the reply with DecodeImage(bytes()).
  HttpRequest GetImage(std::string url, const HttpRequestOptions& options = {});
  HttpRequest PostForm(std::string url, const HttpForm& form,
                       const HttpRequestOptions& options = {});

  // Moves transfers on and finishes the requests that have ended. Never blocks.
  void Poll();
  // Polls; with waitEachFrame, first waits until every request under way has ended.
  void FrameEnd() override;

  // Headless runs repeat exactly with a service behind them: a request sent in a frame has
  // its reply (or its failure, at the latest by its time-out) at the end of that frame, however
  // fast the frames run.
  bool waitEachFrame = false;

  size_t pendingCount() const { return backend_->pendingCount(); }
  // Requests handed to a backend since the client was made (refused addresses are not).
  size_t sentCount() const { return sent_; }
  HttpBackend& backend() { return *backend_; }
  void SetBackend(std::unique_ptr<HttpBackend> backend);

 private:
  HttpRequest Start(std::shared_ptr<HttpRequestState> s, const HttpRequestOptions& options);
  std::unique_ptr<HttpBackend> backend_;
  size_t sent_ = 0;
};

}  // namespace tz
