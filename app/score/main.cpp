// tramzoom-score: the game's HTTP score service. Prints one "ready" line on standard output
// once it answers; SIGTERM or SIGINT stop it after the queued posts are stored.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "server/common/JsonLog.h"
#include "server/score/ScoreService.h"

// Runs the score service as one process from start to signal. Command line and settings file fill
// a single options struct, and the few values that need translating (sync mode, log level,
// database from the environment) are settled after parsing. The stop signals are then blocked, the
// service is started, and the main thread only waits until one of them arrives. That order
// matters: threads inherit the signal mask, so blocking has to come before Start. Exit codes are 2
// for a refused command line, 1 for a failed start and 0 after a stop by signal.
int main(int argc, char** argv) {
  tz::score::ScoreServiceOptions o;
  // Set before --offers is added, because capture_default_str copies the value present at that
  // moment into the help text.
  o.offersPath = std::string(TZ_DEFAULT_CONTENT_DIR) + "/offers/offers.json";
  // A reference into `o`, so options bound to its fields land in the struct that Start receives.
  auto& r = o.router;
  std::string logLevel = "info";
  CLI::App app{"tramzoom-score, the Tramzoom score service"};
  app.add_option("--listen", o.listen, "HOST:PORT to answer on (port 0: any free port)")
      ->capture_default_str();
  app.add_option("--data-dir", o.dataDir, "folder of the SQLite database (scores.sqlite3)");
  app.add_option("--database", o.database,
                 "PostgreSQL connection (postgresql://USER@HOST:PORT/DB); the environment "
                 "variable TZ_SCORE_DATABASE gives it without showing it in the process list");
  // The empty default name means no settings file is read unless --settings names one.
  app.set_config("--settings", "",
                 "settings file: one `name = value` line per long option (`sync = \"full\"`); "
                 "options on the command line win",
                 false);
  app.allow_config_extras(false);  // a misspelt setting is refused, not ignored
  // Held as a word so that IsMember can check it; it becomes a bool after parsing.
  std::string sync = "normal";
  app.add_option("--sync,--sqlite-sync", sync,
                 "SQLite only. normal: a commit is handed to the operating system before "
                 "\"Done\" (a crash or kill of the service loses nothing; an OS crash or power "
                 "loss may lose the last commits); full: flushed to disk first (slower)")
      ->check(CLI::IsMember({"full", "normal"}))
      ->capture_default_str();
  app.add_option("--log-bound-mib", o.sqliteLogBoundMiB,
                 "SQLite only. Under a post load that never pauses, the write-ahead log is "
                 "copied into the file and started over once it passes this size (the writer "
                 "waits once it is half as long again: tens of milliseconds)")
      ->check(CLI::Range(1, 65536))
      ->capture_default_str();
  app.add_option("--list-cache-ms", r.listCacheMs,
                 "reuse a top-list reply this long; a post through this instance renews it")
      ->capture_default_str();
  app.add_option("--redis", o.redis, "redis://HOST:PORT: keep the live top lists in Redis");
  app.add_option("--redis-prefix", o.redisPrefix, "prefix of every Redis key")
      ->capture_default_str();
  app.add_option("--offers", o.offersPath, "the mission and challenge offer file")
      ->capture_default_str();
  app.add_option("--threads", o.threads, "HTTP threads (0: the cores, at most 8)");
  app.add_option("--max-body-bytes", o.http.maxBodyBytes, "largest request body")
      ->capture_default_str();
  app.add_option("--idle-seconds", o.http.idleSeconds, "close a silent connection after this")
      ->capture_default_str();
  app.add_option("--max-connections", o.http.maxConnections, "open connections at most")
      ->capture_default_str();
  app.add_option("--rate-per-address", r.perAddressPerSecond,
                 "requests per second per client address (0: no limit)")
      ->capture_default_str();
  app.add_option("--burst-per-address", r.perAddressBurst, "burst per client address")
      ->capture_default_str();
  app.add_option("--posts-per-player", r.perUserPostsPerSecond,
                 "score posts per second per idUser (0: no limit)")
      ->capture_default_str();
  app.add_option("--burst-per-player", r.perUserPostsBurst, "burst of posts per idUser")
      ->capture_default_str();
  app.add_option("--max-score", r.fields.maxScore, "highest score accepted")->capture_default_str();
  app.add_flag("--trust-forwarded-for", o.http.trustForwardedFor,
               "take the client address from X-Forwarded-For (only behind a load balancer)");
  app.add_option("--log-level", logLevel, "debug, info, warn or error")->capture_default_str();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help comes through here as well and keeps its 0; a real parse error becomes 2.
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  o.sqliteFsync = sync == "full";
  // The environment is asked only when neither the command line nor the settings file gave a
  // database, so an explicit option wins.
  if (o.database.empty())
    if (const char* env = std::getenv("TZ_SCORE_DATABASE")) o.database = env;
  using tz::server::LogLevel;
  // The chain ends in Info, so "info" needs no branch of its own.
  tz::server::SetLogLevel(logLevel == "debug"   ? LogLevel::Debug
                          : logLevel == "warn"  ? LogLevel::Warn
                          : logLevel == "error" ? LogLevel::Error
                                                : LogLevel::Info);

  // The signals are taken by sigwait below, so block them before any thread starts.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  // Threads started later inherit this mask. If one had the signals unblocked, SIGTERM could be
  // delivered there and end the process by its default action instead of waking sigwait.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of killing the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  std::string error;
  // An empty result means the start failed, and `error` carries the reason to both the log and
  // standard error.
  auto service = tz::score::ScoreService::Start(o, error);
  if (!service) {
    tz::server::LogEvent(LogLevel::Error, "start_failed", {{"error", error}});
    std::fprintf(stderr, "tramzoom-score: %s\n", error.c_str());
    return 1;
  }
  std::printf("tramzoom-score ready on %s (%s)\n", service->baseAddress().c_str(),
              service->storeKind());
  // Standard output is fully buffered when it is a pipe, so without the flush a waiting parent
  // process would not see the ready line while sigwait blocks.
  std::fflush(stdout);
  int sig = 0;
  // A signal that arrived since the mask was set is still pending and is taken here at once, so a
  // stop requested during the start is not lost.
  sigwait(&signals, &sig);
  tz::server::LogEvent(LogLevel::Info, "stopping", {{"signal", sig}});
  // Called before the last log event, so "stopped" appears only once Stop has returned.
  service->Stop();
  tz::server::LogEvent(LogLevel::Info, "stopped");
  return 0;
}
