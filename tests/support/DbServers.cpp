/*
 * Starts throwaway PostgreSQL and Redis servers as child processes on loopback ports, for tests to
 * connect to. Starting goes the same way for both: make a temporary folder, pick a port, spawn the
 * server, then poll until it answers, with a new port for the next attempt if it does not. A pid
 * is stored in the object only once its server has answered, so a positive pid_ means a running
 * child to stop. Destructors stop the server first and then delete its folder.
 */
#include "support/DbServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace tz::test {

namespace {

constexpr int kNobody = 65534;

// Runs argv to its end (as nobody when we are root); exit status.
int RunAs(const std::vector<std::string>& argv, bool dropRoot, const std::string& logPath) {
  // The result is -1 when fork fails or a signal ended the child, 126 when the change of user
  // failed, and 127 when execv failed.
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    // The group has to change first: after setuid the process is no longer root and may not change
    // it.
    if (dropRoot && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // _exit skips the exit handlers and stream buffers copied from the test process, which must
    // run only in the parent.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns without waiting, so the caller has to reap the child. A failed execv shows up only
// later, as a child that ended with status 127.
pid_t SpawnAs(const std::vector<std::string>& argv, bool dropRoot, const std::string& logPath) {
  pid_t pid = fork();
  if (pid == 0) {
    int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    if (dropRoot && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

std::string PostgresBin(const std::string& name) {
  std::error_code ec;
  std::vector<fs::path> found;
  // With an error code passed, a missing folder gives an empty loop instead of an exception, and
  // the result is an empty string.
  for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
    if (fs::exists(e.path() / "bin" / name)) found.push_back(e.path() / "bin" / name);
  if (found.empty()) return {};
  // Paths compare as text and the last one wins: with 15 and 16 installed, the one under 16 is
  // used.
  std::sort(found.begin(), found.end());
  return found.back().string();
}

std::string MakeDir(const char* stem, bool forNobody) {
  std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return {};
  // mkdtemp makes a folder only its owner can enter, so the server running as nobody must own it.
  if (forNobody && chown(pattern.c_str(), kNobody, kNobody) != 0) return {};
  return pattern;
}

// Waits for the child to end, so its folder can be deleted afterwards. The guard matters because
// kill with -1 would signal every process we may signal.
void StopPid(int& pid, int sig) {
  if (pid > 0) {
    kill(pid, sig);
    int status;
    waitpid(pid, &status, 0);
  }
  pid = -1;
}

}  // namespace

int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose, and getsockname reads the choice back. Nothing holds the port
  // after close, which is why both servers retry with another one.
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

TempPostgres* TempPostgres::Shared(std::string* why) {
  static std::string reason;
  // Runs once per process, so a failed start is remembered too: later calls return null with the
  // same reason and do not try again.
  static std::unique_ptr<TempPostgres> server = [] {
    std::unique_ptr<TempPostgres> s(new TempPostgres());
    if (!s->Start(reason)) s.reset();
    return s;
  }();
  if (!server && why) *why = reason;
  return server.get();
}

bool TempPostgres::Start(std::string& why) {
  std::string initdb = PostgresBin("initdb"), postgres = PostgresBin("postgres");
  if (initdb.empty() || postgres.empty()) {
    why = "PostgreSQL's server binaries are not installed (package postgresql)";
    return false;
  }
  bool root = geteuid() == 0;
  dir_ = MakeDir("tz-pg", root);
  if (dir_.empty()) {
    why = "cannot make a folder for PostgreSQL";
    return false;
  }
  std::string log = dir_ + "/server.log";
  if (RunAs({initdb, "-D", dir_ + "/data", "-U", "tz", "--auth=trust", "-E", "UTF8", "--no-sync",
             "--no-instructions"},
            root, log) != 0) {
    why = "initdb failed (see " + log + ")";
    return false;
  }
  for (int attempt = 0; attempt < 5 && pid_ < 0; ++attempt) {
    port_ = FreeLoopbackPort();
    int pid = SpawnAs({postgres, "-D", dir_ + "/data", "-p", std::to_string(port_), "-k", dir_,
                       "-c", "listen_addresses=127.0.0.1", "-c", "max_connections=200"},
                      root, log);
    std::string conn = "host=127.0.0.1 port=" + std::to_string(port_) + " user=tz dbname=postgres";
    for (int i = 0; i < 200; ++i) {
      // Succeeds only when the server accepts connections, not merely when its process exists. 200
      // tries 50 ms apart give each attempt about 10 seconds.
      if (PQping(conn.c_str()) == PQPING_OK) {
        pid_ = pid;
        break;
      }
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) break;  // it ended: port taken, try again
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid_ < 0 && pid > 0) {
      kill(pid, SIGKILL);
      int status;
      waitpid(pid, &status, 0);
    }
  }
  if (pid_ < 0) {
    why = "postgres did not start (see " + log + ")";
    return false;
  }
  return true;
}

TempPostgres::~TempPostgres() {
  // SIGTERM would wait for open sessions to end, so a test's leftover connection could block here.
  StopPid(pid_, SIGINT);  // fast shutdown
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

std::string TempPostgres::NewDatabase() {
  // In process 4321 the first two names are t4321_1 and t4321_2.
  std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++counter_);
  std::string admin = "host=127.0.0.1 port=" + std::to_string(port_) + " user=tz dbname=postgres";
  PGconn* c = PQconnectdb(admin.c_str());
  PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
  PQclear(r);
  PQfinish(c);
  return "postgresql://tz@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

// Each call starts a separate server, owned by the caller and stopped when the pointer is
// destroyed.
std::unique_ptr<TempRedis> TempRedis::Start(std::string* why) {
  const char* bin = "/usr/bin/redis-server";
  if (access(bin, X_OK) != 0) {
    if (why) *why = "redis-server is not installed (package redis-server)";
    return nullptr;
  }
  std::unique_ptr<TempRedis> r(new TempRedis());
  r->dir_ = MakeDir("tz-redis", false);
  std::string log = r->dir_ + "/server.log";
  for (int attempt = 0; attempt < 5 && r->pid_ < 0; ++attempt) {
    r->port_ = FreeLoopbackPort();
    // Without daemonizing, the server stays our direct child, so this pid is the one to signal and
    // wait for.
    int pid = SpawnAs({bin, "--port", std::to_string(r->port_), "--bind", "127.0.0.1", "--dir",
                       r->dir_, "--save", "", "--appendonly", "no", "--daemonize", "no"},
                      false, log);
    for (int i = 0; i < 100; ++i) {
      // Each try needs a new socket, since one whose connect failed cannot be portably reused.
      int fd = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<uint16_t>(r->port_));
      bool up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      close(fd);
      if (up) {
        r->pid_ = pid;
        break;
      }
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (r->pid_ < 0 && pid > 0) {
      kill(pid, SIGKILL);
      int status;
      waitpid(pid, &status, 0);
    }
  }
  if (r->pid_ < 0) {
    if (why) *why = "redis-server did not start (see " + log + ")";
    return nullptr;
  }
  return r;
}

TempRedis::~TempRedis() {
  StopPid(pid_, SIGTERM);
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

}  // namespace tz::test
