// The score service's HTTP/1.1 front: Boost.Beast on Asio, keep-alive, one coroutine per
// connection on a pool of threads. Every request is bounded (header and body size, idle
// and read time) before the router sees it; a post's reply waits for its commit.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace tz::score {

class Metrics;
class PostWriter;
class ScoreRouter;

struct HttpServerSettings {
  std::string host = "127.0.0.1";
  uint16_t port = 0;  // 0: any free port
  int threads = 4;
  size_t maxBodyBytes = 4096;
  size_t maxHeaderBytes = 8192;
  int idleSeconds = 30;  // a connection that sends nothing for this long is closed
  size_t maxConnections = 10000;
  // Take the client address from the last X-Forwarded-For entry (behind a load balancer).
  bool trustForwardedFor = false;
};

class ScoreHttpServer {
 public:
  ScoreHttpServer(ScoreRouter& router, PostWriter& writer, Metrics& metrics,
                  HttpServerSettings settings);
  ~ScoreHttpServer();

  // Binds and starts the threads; false and `error` when the address cannot be bound.
  bool Start(std::string& error);
  // Stops accepting, ends the connections and joins the threads.
  void Stop();
  uint16_t port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tz::score
