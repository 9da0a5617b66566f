/*
 * Accepts TCP connections on the first worker's loop, deals them out to the workers in turn, and
 * runs one Session coroutine for each. Session reads a request, has the router answer it, and
 * writes the reply, repeating while the connection is kept alive. When the router returns a post,
 * Session submits it to the writer and suspends until the writer's callback comes back through
 * Worker::Defer. A connection's own state is touched only on its worker's thread; the connection
 * count and the stop flag are shared between threads and therefore atomic. Start must succeed
 * before Stop or port has anything to act on.
 */
#include "server/score/ScoreHttpServer.h"

// <utility> first: Boost 1.74's awaitable.hpp uses std::exchange without including it.
#include <utility>
//
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/common/JsonLog.h"
#include "server/score/Metrics.h"
#include "server/score/PostWriter.h"
#include "server/score/ScoreRouter.h"

namespace tz::score {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// One event loop and its thread per worker: a connection lives on one worker, so its
// handlers never take a lock or a strand. The writer hands a post's result to the worker
// through `Defer`, and one wake-up drains every result that came in meanwhile.
struct Worker {
  // The 1 tells Asio that a single thread runs this loop, which Start keeps to.
  asio::io_context io{1};
  std::thread thread;
  std::mutex mutex;
  std::vector<std::function<void()>> deferred;
  bool drainQueued = false;

  // From any thread: runs `f` on this worker's loop.
  void Defer(std::function<void()> f) {
    {
      std::lock_guard lock(mutex);
      deferred.push_back(std::move(f));
      // A Drain that is already queued will take this entry too. If three results arrive before
      // the loop wakes, the first posts a Drain, the others only append, and that one Drain runs
      // all three.
      if (drainQueued) return;
      drainQueued = true;
    }
    asio::post(io, [this] { Drain(); });
  }
  void Drain() {
    std::vector<std::function<void()>> now;
    {
      // The list is taken and the flag cleared under one lock, so an entry added afterwards sees
      // false and posts its own Drain; none is left behind. The functions run outside the lock, so
      // writer threads can append meanwhile and a function may call Defer itself.
      std::lock_guard lock(mutex);
      now.swap(deferred);
      drainQueued = false;
    }
    for (auto& f : now) f();
  }
};

// Holds the router, writer and metrics by reference, so these must outlive the server.
struct ScoreHttpServer::Impl {
  ScoreRouter& router;
  PostWriter& writer;
  Metrics& metrics;
  HttpServerSettings settings;
  std::vector<std::unique_ptr<Worker>> workers;
  std::optional<tcp::acceptor> acceptor;
  std::atomic<size_t> connections{0};
  std::atomic<bool> stopping{false};

  Impl(ScoreRouter& r, PostWriter& w, Metrics& m, HttpServerSettings s)
      : router(r), writer(w), metrics(m), settings(std::move(s)) {
    // At least one worker exists even if `threads` is zero or negative: Accept divides by the
    // number of workers, and Start and Accept use workers[0].
    for (int i = 0; i < std::max(1, settings.threads); ++i)
      workers.push_back(std::make_unique<Worker>());
  }

  // Accepts on the first worker and hands the connections to the workers in turn.
  asio::awaitable<void> Accept() {
    for (size_t next = 0;; ++next) {
      beast::error_code ec;
      Worker& worker = *workers[next % workers.size()];
      // The socket is bound to the chosen worker's loop from the start, although the accept itself
      // completes on the first worker. With 4 workers, passes 0 to 5 of the loop choose workers 0,
      // 1, 2, 3, 0, 1; a failed or refused accept uses up a turn as well.
      tcp::socket socket(worker.io);
      co_await acceptor->async_accept(socket, asio::redirect_error(asio::use_awaitable, ec));
      if (stopping) co_return;
      if (ec) {
        // Out of descriptors and the like: wait a little instead of spinning.
        asio::steady_timer t(workers[0]->io, std::chrono::milliseconds(20));
        co_await t.async_wait(asio::redirect_error(asio::use_awaitable, ec));
        continue;
      }
      // Over the limit the socket is closed without an HTTP reply, which costs no coroutine or
      // buffer.
      if (connections >= settings.maxConnections) {
        socket.close(ec);
        continue;
      }
      // Sends small replies at once instead of letting Nagle's algorithm hold them back. A failure
      // here is ignored, as the connection works without the option.
      socket.set_option(tcp::no_delay(true), ec);
      asio::co_spawn(worker.io, Session(std::move(socket), worker), asio::detached);
    }
  }

  // Leaves Content-Length and keep-alive to the caller, which must call prepare_payload after this
  // has set the body.
  static void Fill(http::response<http::string_body>& res, const RouteReply& r) {
    res.result(static_cast<http::status>(r.status));
    res.set(http::field::content_type, r.contentType);
    res.set(http::field::cache_control, "no-store");
    if (!r.allow.empty()) res.set(http::field::allow, r.allow);
    if (r.retryAfter) res.set(http::field::retry_after, "1");
    res.body() = r.body;
  }

  static RouteReply Plain(int status, const char* text) {
    RouteReply r;
    r.status = status;
    r.body = std::string("error: ") + text;
    return r;
  }

  asio::awaitable<void> Session(tcp::socket socket, Worker& worker) {
    connections++;
    metrics.ConnectionOpened();
    beast::tcp_stream stream(std::move(socket));
    // Lives outside the loop because a read may take in bytes of the next request; they stay here
    // for the next pass. The parser is made anew each time, since it handles just one message.
    beast::flat_buffer buffer(8192);
    beast::error_code ec;
    std::string peer;
    {
      auto ep = stream.socket().remote_endpoint(ec);
      if (!ec) peer = ep.address().to_string();
    }
    for (;;) {
      http::request_parser<http::string_body> parser;
      parser.header_limit(static_cast<std::uint32_t>(settings.maxHeaderBytes));
      parser.body_limit(settings.maxBodyBytes);
      // One deadline covers the wait for the request and the whole read of header and body, so
      // bytes trickling in do not extend it.
      stream.expires_after(std::chrono::seconds(settings.idleSeconds));
      co_await http::async_read(stream, buffer, parser,
                                asio::redirect_error(asio::use_awaitable, ec));
      if (ec) {
        // A request too large or malformed gets a reply before the connection closes;
        // a closed or silent connection just ends.
        RouteReply r;
        // The two limits are tested first because they belong to the same error category as the
        // general test below, which would otherwise answer them with 400.
        if (ec == http::error::body_limit)
          r = Plain(413, "the body is too large");
        else if (ec == http::error::header_limit)
          r = Plain(431, "the header is too large");
        else if (ec.category() == http::make_error_code(http::error::bad_target).category() &&
                 ec != http::error::end_of_stream && ec != http::error::partial_message)
          r = Plain(400, "malformed HTTP request");
        else
          break;
        http::response<http::string_body> res{http::status::ok, 11};
        Fill(res, r);
        res.keep_alive(false);
        res.prepare_payload();
        metrics.Request(Endpoint::Other, r.status, 0);
        // A shorter deadline than usual, as the connection ends after this reply whether or not
        // the client reads it.
        stream.expires_after(std::chrono::seconds(5));
        co_await http::async_write(stream, res, asio::redirect_error(asio::use_awaitable, ec));
        break;
      }
      auto started = std::chrono::steady_clock::now();
      auto& req = parser.get();
      std::string address = peer;
      if (settings.trustForwardedFor) {
        // The last entry is the one added by the nearest proxy; earlier ones may come from the
        // client itself. "a, b" gives "b" once the leading space is dropped, and without the
        // header the peer's address stands.
        auto xff = req["X-Forwarded-For"];
        if (!xff.empty()) {
          auto comma = xff.rfind(',');
          auto last = comma == beast::string_view::npos ? xff : xff.substr(comma + 1);
          while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
          address.assign(last.data(), last.size());
        }
      }
      RouteRequest rr;
      rr.method = std::string_view(req.method_string().data(), req.method_string().size());
      rr.target = std::string_view(req.target().data(), req.target().size());
      auto ct = req[http::field::content_type];
      rr.contentType = std::string_view(ct.data(), ct.size());
      rr.body = req.body();
      rr.clientAddress = address;
      // Runs to its end on the loop's thread, so a slow store call in the router holds up this
      // worker's other connections.
      Routed routed = router.Route(rr);

      if (routed.post) {
        // Wait on a timer that the writer's callback cancels once the post is stored; the
        // callback reaches this connection's worker through Defer, after the wait began.
        asio::steady_timer committed(worker.io, asio::steady_timer::time_point::max());
        bool stored = false;
        // The callback may hold references to `stored` and `committed` because they live in the
        // coroutine's frame, which stays in place while it is suspended. Going through Defer also
        // matters for order: this thread is busy here until the co_await suspends, so the cancel
        // finds a wait to end. A cancel before the wait began would have no effect, and the
        // timer's own expiry never comes.
        bool queued = writer.Submit(std::move(*routed.post), [&](bool ok) {
          worker.Defer([&, ok] {
            stored = ok;
            committed.cancel();
          });
        });
        if (queued) {
          // The wait ends with a cancellation error, so `ec` says nothing about the post; `stored`
          // does. It is written and read on this worker's thread and needs no lock.
          co_await committed.async_wait(asio::redirect_error(asio::use_awaitable, ec));
          if (stored) {
            routed.reply.body = "Done";
          } else {
            metrics.DbError();
            routed.reply = Plain(503, "not stored, try again");
          }
        } else {
          metrics.QueueFull();
          routed.reply = Plain(503, "busy, try again");
          routed.reply.retryAfter = true;
        }
      }

      http::response<http::string_body> res{http::status::ok, req.version()};
      Fill(res, routed.reply);
      bool keep = req.keep_alive() && !stopping;
      res.keep_alive(keep);
      // For HEAD the length is computed from the full body before the body is cleared, so the
      // header states the size a GET would have, with no content after it.
      if (req.method() == http::verb::head) {
        res.prepare_payload();
        res.body().clear();
      } else {
        res.prepare_payload();
      }
      // Taken before the write, so the figure covers routing and the wait for the commit, but not
      // a client slow to read.
      auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
      metrics.Request(routed.endpoint, routed.reply.status, micros);
      if (routed.reply.status >= 400 && routed.reply.status != 429)
        LogEvent(server::LogLevel::Debug, "request_refused",
                 {{"endpoint", EndpointName(routed.endpoint)},
                  {"status", routed.reply.status},
                  {"reason", routed.reply.body}});
      // Sets a new deadline for the write; otherwise it would get what the read, the router and
      // the commit left of the old one.
      stream.expires_after(std::chrono::seconds(settings.idleSeconds));
      co_await http::async_write(stream, res, asio::redirect_error(asio::use_awaitable, ec));
      if (ec || !keep) break;
    }
    // Every way out of the loop leads here, so the count and the metric raised at the top are
    // lowered once per connection.
    stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    connections--;
    metrics.ConnectionClosed();
  }
};

ScoreHttpServer::ScoreHttpServer(ScoreRouter& router, PostWriter& writer, Metrics& metrics,
                                 HttpServerSettings settings)
    : impl_(std::make_unique<Impl>(router, writer, metrics, std::move(settings))) {}

ScoreHttpServer::~ScoreHttpServer() { Stop(); }

bool ScoreHttpServer::Start(std::string& error) {
  Impl& s = *impl_;
  beast::error_code ec;
  // Takes a numeric IPv4 or IPv6 address only; a host name is not resolved and gives the error
  // below.
  auto address = asio::ip::make_address(s.settings.host, ec);
  if (ec) {
    error = "not an IP address: " + s.settings.host;
    return false;
  }
  tcp::endpoint ep(address, s.settings.port);
  s.acceptor.emplace(s.workers[0]->io);
  s.acceptor->open(ep.protocol(), ec);
  // Each step runs only if the ones before it succeeded, so `ec` keeps the first failure for the
  // message. The address is marked reusable before bind, where the option takes effect.
  if (!ec) s.acceptor->set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) s.acceptor->bind(ep, ec);
  if (!ec) s.acceptor->listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + s.settings.host + ":" + std::to_string(s.settings.port) + ": " +
            ec.message();
    // With no acceptor, port() answers 0 after a failed start.
    s.acceptor.reset();
    return false;
  }
  // Only queued here: the coroutine begins once the first worker's thread runs its loop, when the
  // acceptor is already listening.
  asio::co_spawn(s.workers[0]->io, s.Accept(), asio::detached);
  for (auto& w : s.workers)
    w->thread = std::thread([&io = w->io] {
      // Kept running between connections.
      auto work = asio::make_work_guard(io);
      io.run();
    });
  return true;
}

void ScoreHttpServer::Stop() {
  Impl& s = *impl_;
  // Returns if Start never succeeded or an earlier call has joined the threads, so the destructor
  // may call Stop after an explicit one.
  if (s.workers.empty() || !s.workers[0]->thread.joinable()) return;
  s.stopping = true;
  asio::post(s.workers[0]->io, [&s] {
    beast::error_code ec;
    if (s.acceptor) s.acceptor->close(ec);
  });
  for (auto& w : s.workers) w->io.stop();
  for (auto& w : s.workers)
    if (w->thread.joinable()) w->thread.join();
}

// Reads the port from the bound socket, so with a configured port of 0 it gives the one the system
// chose.
uint16_t ScoreHttpServer::port() const {
  beast::error_code ec;
  return impl_->acceptor ? impl_->acceptor->local_endpoint(ec).port() : 0;
}

}  // namespace tz::score
