// The HTTP backend on libcurl's multi interface. Everything runs on the calling thread:
// Poll() lets curl move every transfer on without waiting (name lookups run in curl's own
// resolver threads), and finished transfers end their requests there and only there.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/Http.h"
#include "engine/platform/Platform.h"

namespace tz {

namespace {

// The library's functions; only called once CurlReady has found them.
const CurlLibrary& Curl() { return *CurlLibrary::Get(nullptr); }

bool CurlReady(std::string& error) {
  static std::once_flag once;
  static bool ready = false;
  static std::string why;
  std::call_once(once, [] {
    const CurlLibrary* lib = CurlLibrary::Get(&why);
    ready = lib && lib->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (lib && !ready) why = "curl_global_init failed";
  });
  error = why;
  return ready;
}

// The address without its query, for log lines: queries may carry identifiers.
std::string LogAddress(const std::string& url) { return url.substr(0, url.find('?')); }

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", s);
  return buf;
}

struct Transfer {
  std::shared_ptr<HttpRequestState> request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string received;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) Curl().easy_cleanup(easy);
    if (headers) Curl().slist_free_all(headers);
  }
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->received.size() + n > t->request->maxResponseBytes) {
    t->tooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->received.append(data, n);
  return n;
}

// libcurl is opened and started (TLS included, some tens of milliseconds) on a thread of its
// own from the moment the backend is made, while the program goes on loading; the first
// request waits for it if it has not finished, and makes the multi handle.
class CurlHttpBackend final : public HttpBackend {
 public:
  CurlHttpBackend()
      : starting_([] {
          std::string ignored;
          CurlReady(ignored);
        }) {}
  ~CurlHttpBackend() override {
    if (starting_.joinable()) starting_.join();
    CancelAll("HTTP client shut down");
    if (multi_) Curl().multi_cleanup(multi_);
  }

  void Start(std::shared_ptr<HttpRequestState> request) override {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    std::string problem = Ready() ? Configure(*t) : startError_;
    if (problem.empty() && Curl().multi_add_handle(multi_, t->easy) != CURLM_OK)
      problem = "could not start the transfer";
    if (!problem.empty()) {
      Fail(*t, 0, problem);
      return;
    }
    CURL* easy = t->easy;
    transfers_[easy] = std::move(t);
  }

  void Poll() override {
    if (transfers_.empty()) return;
    int running = 0;
    Curl().multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = Curl().multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = transfers_.find(msg->easy_handle);
      if (it == transfers_.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      transfers_.erase(it);
      Curl().multi_remove_handle(multi_, t->easy);
      Complete(*t, msg->data.result);
    }
  }

  void Wait(int maxMilliseconds) override {
    if (transfers_.empty()) return;
    // Returns as soon as a transfer's socket is ready or curl's next timeout is due.
    Curl().multi_poll(multi_, nullptr, 0, maxMilliseconds, nullptr);
  }

  void CancelAll(const std::string& reason) override {
    auto all = std::move(transfers_);
    transfers_.clear();
    for (auto& [easy, t] : all) {
      Curl().multi_remove_handle(multi_, easy);
      Fail(*t, 0, reason);
    }
  }

  size_t pendingCount() const override { return transfers_.size(); }
  const char* name() const override { return "curl"; }

 private:
  // The multi handle, made on the first call once the start has finished; false (with
  // `startError_`, said once in the log) when libcurl cannot start, and every request then
  // fails as with no network.
  bool Ready() {
    if (multi_) return true;
    if (!startError_.empty()) return false;
    if (starting_.joinable()) starting_.join();
    std::string why;
    multi_ = CurlReady(why) ? Curl().multi_init() : nullptr;
    if (!multi_) {
      startError_ = "network disabled (libcurl could not start" +
                    (why.empty() ? std::string() : ": " + why) + ")";
      Log().warn("HTTP requests will fail: {}", startError_);
      return false;
    }
    // A list of avatars starts dozens of downloads from one host at once: like a browser,
    // open at most a few connections per host and queue the rest on them (kept alive).
    Curl().multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    return true;
  }

  // Sets the transfer up; returns what went wrong, or nothing.
  static std::string Configure(Transfer& t) {
    const HttpRequestState& r = *t.request;
    t.easy = Curl().easy_init();
    if (!t.easy) return "could not create a transfer";
    CURL* e = t.easy;
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
      ok = ok && Curl().easy_setopt(e, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, r.url.c_str());
    // Addresses may come from replies (avatar pictures): only the web, never files or
    // other protocols, also after a redirect.
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
    // At least 1 ms each: 0 would mean no time-out at all.
    set(CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(r.timeoutSeconds * 1000.0)));
    set(CURLOPT_CONNECTTIMEOUT_MS,
        std::max(1L, static_cast<long>(r.connectTimeoutSeconds * 1000.0)));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes));
    set(CURLOPT_NOSIGNAL, 1L);
    // The system's trusted certificates where libcurl has no built-in path (Android).
    static const std::string certificates = CertificateFolder();
    if (!certificates.empty()) set(CURLOPT_CAPATH, certificates.c_str());
    set(CURLOPT_WRITEFUNCTION, &OnData);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    if (!r.userAgent.empty()) set(CURLOPT_USERAGENT, r.userAgent.c_str());
    if (!r.accept.empty())
      t.headers = Curl().slist_append(t.headers, ("Accept: " + r.accept).c_str());
    if (r.method == HttpRequestState::Method::Post) {
      set(CURLOPT_POST, 1L);
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      set(CURLOPT_COPYPOSTFIELDS, r.body.c_str());
      t.headers = Curl().slist_append(t.headers, ("Content-Type: " + r.contentType).c_str());
      t.headers = Curl().slist_append(t.headers, "Expect:");  // no 100-continue round trip
    }
    if (t.headers) set(CURLOPT_HTTPHEADER, t.headers);
    return ok ? std::string() : "could not set the transfer up";
  }

  static void Complete(Transfer& t, CURLcode result) {
    long status = 0;
    Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    const HttpRequestState& r = *t.request;
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      Fail(t, static_cast<int>(status),
           "reply larger than " + std::to_string(r.maxResponseBytes) + " bytes");
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      Fail(t, static_cast<int>(status), "timed out after " + Seconds(r.timeoutSeconds));
    } else if (result != CURLE_OK) {
      Fail(t, static_cast<int>(status),
           t.errorBuffer[0] ? std::string(t.errorBuffer) : Curl().easy_strerror(result));
    } else if (status < 200 || status > 299) {
      Fail(t, static_cast<int>(status), "HTTP " + std::to_string(status));
    } else {
      t.request->Finish(true, static_cast<int>(status), std::move(t.received), {});
    }
  }

  static void Fail(Transfer& t, int status, const std::string& error) {
    const HttpRequestState& r = *t.request;
    Log().debug("HTTP {} {} failed: {}",
                r.method == HttpRequestState::Method::Post ? "POST" : "GET", LogAddress(r.url),
                error);
    t.request->Finish(false, status, {}, error);
  }

  std::thread starting_;
  CURLM* multi_ = nullptr;
  std::string startError_;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<HttpBackend> MakeCurlHttpBackend() { return std::make_unique<CurlHttpBackend>(); }

}  // namespace tz
