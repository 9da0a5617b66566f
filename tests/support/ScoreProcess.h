// The real tramzoom-score program for tests: started on a free loopback port, ready once it
// prints its "ready on" line, stopped (or killed) at the end.
#pragma once
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace tz::test {

class ScoreProcess {
 public:
  // Extra arguments after --listen 127.0.0.1:0 (the store: --data-dir or --database).
  bool Start(std::vector<std::string> args) {
    std::vector<std::string> argv = {TZ_SCORE_BIN,
                                     "--listen",
                                     "127.0.0.1:0",
                                     "--offers",
                                     std::string(TZ_TEST_CONTENT_DIR) + "/offers/offers.json",
                                     "--log-level",
                                     "warn"};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!child_.Start(argv)) return false;
    auto line = child_.ReadLine(std::chrono::seconds(20));
    if (!line) return false;
    auto at = line->find("http://127.0.0.1:");
    if (at == std::string::npos) return false;
    port_ = std::stoi(line->substr(at + 17));
    return port_ > 0;
  }
  void Kill() { child_.Kill(); }
  void Stop() { child_.Stop(); }
  int port() const { return port_; }

  // A POST of `body` as a form; "<status> <body>", or "<no reply>".
  std::string Post(const std::string& path, const std::string& body) {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(10, 0);
    auto r = c.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    if (!r) return "<no reply>";
    return r->status == 200 ? r->body : std::to_string(r->status) + " " + r->body;
  }
  std::string Get(const std::string& path) {
    httplib::Client c("127.0.0.1", port_);
    auto r = c.Get(path.c_str());
    if (!r) return "<no reply>";
    return r->status == 200 ? r->body : std::to_string(r->status) + " " + r->body;
  }

 private:
  ChildProcess child_;
  int port_ = 0;
};

}  // namespace tz::test
