/*
 * Turns GET and form POST calls into shared request states, stamps them with the client's limits
 * and passes them to a backend. Get, GetImage and PostForm differ only in the fields they fill and
 * all go through Start, which turns down non-web addresses first. The caller's handle and the
 * backend share one state, so a result becomes visible as soon as the backend finishes it.
 * FrameEnd drives the backend through Poll.
 */
#include "engine/net/HttpClient.h"

#include <chrono>
#include <thread>

#include "engine/core/Log.h"

namespace tz {

namespace {

// http:// or https://, in any letter case. Addresses can come from replies (avatar pictures),
// so nothing else (files, other protocols) is ever opened.
bool IsWebAddress(std::string_view url) {
  auto startsWith = [&](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

class NullHttpBackend final : public HttpBackend {
 public:
  void Start(std::shared_ptr<HttpRequestState> request) override {
    // Finished before Start returns, so nothing is ever pending and Poll and CancelAll have
    // nothing to do.
    request->Finish(false, 0, {}, "network disabled");
  }
  void Poll() override {}
  void CancelAll(const std::string&) override {}
  size_t pendingCount() const override { return 0; }
  const char* name() const override { return "null"; }
};

}  // namespace

std::unique_ptr<HttpBackend> MakeNullHttpBackend() { return std::make_unique<NullHttpBackend>(); }

HttpClient::HttpClient(std::unique_ptr<HttpBackend> backend)
    : backend_(backend ? std::move(backend) : MakeNullHttpBackend()) {}

HttpClient::~HttpClient() { backend_->CancelAll("HTTP client shut down"); }

HttpClient& HttpClient::Of(World& world) {
  // A client that is already there is returned whatever its backend, so one installed earlier on
  // the null backend stays off the network.
  if (auto* c = world.GetSystem<HttpClient>()) return *c;
  return *world.AddSystem(std::make_unique<HttpClient>(MakeCurlHttpBackend()));
}

HttpClient& HttpClient::Install(World& world, std::unique_ptr<HttpBackend> backend) {
  if (auto* c = world.GetSystem<HttpClient>()) {
    c->SetBackend(std::move(backend));
    return *c;
  }
  return *world.AddSystem(std::make_unique<HttpClient>(std::move(backend)));
}

void HttpClient::SetBackend(std::unique_ptr<HttpBackend> backend) {
  // Cancel before the old backend is destroyed, so that handles still held elsewhere see their
  // requests end. A null argument selects the null backend.
  backend_->CancelAll("HTTP backend replaced");
  backend_ = backend ? std::move(backend) : MakeNullHttpBackend();
}

HttpRequest HttpClient::Start(std::shared_ptr<HttpRequestState> s,
                              const HttpRequestOptions& options) {
  // Zero or a negative value falls back to the settings: with settings of 10 s, an option of 0
  // gives 10 and 2.5 gives 2.5. The values are copied, so changing the settings later leaves this
  // request alone.
  s->timeoutSeconds = options.timeoutSeconds > 0 ? options.timeoutSeconds : settings.timeoutSeconds;
  s->connectTimeoutSeconds = options.connectTimeoutSeconds > 0 ? options.connectTimeoutSeconds
                                                               : settings.connectTimeoutSeconds;
  s->maxResponseBytes =
      options.maxResponseBytes > 0 ? options.maxResponseBytes : settings.maxResponseBytes;
  s->followRedirects = options.followRedirects;
  s->maxRedirects = settings.maxRedirects;
  s->userAgent = settings.userAgent;
  // Made before the state is moved to the backend; it may come back already finished.
  HttpRequest handle(s);
  if (!IsWebAddress(s->url)) {
    s->Finish(false, 0, {}, "not an http or https address");
    return handle;
  }
  ++sent_;
  backend_->Start(std::move(s));
  return handle;
}

HttpRequest HttpClient::Get(std::string url, const HttpRequestOptions& options) {
  auto s = std::make_shared<HttpRequestState>();
  s->method = HttpRequestState::Method::Get;
  s->url = std::move(url);
  return Start(std::move(s), options);
}

HttpRequest HttpClient::GetImage(std::string url, const HttpRequestOptions& options) {
  auto s = std::make_shared<HttpRequestState>();
  s->method = HttpRequestState::Method::Get;
  s->url = std::move(url);
  s->accept = "image/png, image/jpeg";
  return Start(std::move(s), options);
}

HttpRequest HttpClient::PostForm(std::string url, const HttpForm& form,
                                 const HttpRequestOptions& options) {
  auto s = std::make_shared<HttpRequestState>();
  s->method = HttpRequestState::Method::Post;
  s->url = std::move(url);
  s->body = EncodeForm(form);
  s->contentType = "application/x-www-form-urlencoded";
  return Start(std::move(s), options);
}

void HttpBackend::Wait(int /*maxMilliseconds*/) {
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpClient::Poll() { backend_->Poll(); }

void HttpClient::FrameEnd() {
  Poll();
  // Each round waits for at most 100 ms in the curl backend, then polls, since only a poll can
  // finish a transfer. The loop relies on each request ending by its own time-out.
  while (waitEachFrame && backend_->pendingCount() > 0) {
    backend_->Wait(100);
    Poll();
  }
}

}  // namespace tz
