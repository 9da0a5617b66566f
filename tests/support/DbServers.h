// Real database servers for the score service's tests: PostgreSQL and Redis from Debian's
// packages, started as the test user (as nobody when the tests run as root, since postgres
// refuses root) on free loopback ports with temporary folders, stopped at the end.
#pragma once
#include <memory>
#include <string>

namespace tz::test {

// A loopback TCP port free at the moment of the call.
int FreeLoopbackPort();

class TempPostgres {
 public:
  // The binary-wide server, started on first use; null (and `why`) when it cannot run.
  static TempPostgres* Shared(std::string* why = nullptr);
  ~TempPostgres();
  int port() const { return port_; }
  // A new empty database on the server; its postgresql:// address.
  std::string NewDatabase();

 private:
  TempPostgres() = default;
  bool Start(std::string& why);
  std::string dir_;
  int port_ = 0;
  int pid_ = -1;
  int counter_ = 0;
};

class TempRedis {
 public:
  static std::unique_ptr<TempRedis> Start(std::string* why = nullptr);
  ~TempRedis();
  int port() const { return port_; }
  std::string address() const { return "redis://127.0.0.1:" + std::to_string(port_); }

 private:
  TempRedis() = default;
  std::string dir_;
  int port_ = 0;
  int pid_ = -1;
};

}  // namespace tz::test
