/*
 * Fills a table of hiredis function pointers from the shared library, once per process, and hands
 * out its address, or null and the reason when a lookup failed.
 */
#include "server/score/RedisLibrary.h"

#include "engine/core/RunTimeLibrary.h"

namespace tz::score {

namespace {

RedisLibrary Open(std::string& error) {
  // The library's name as Debian's libhiredis0.14 installs it (the soname it is linked by).
  static RunTimeLibrary lib("libhiredis.so.0.14");
  RedisLibrary r;
  bool all = lib.Find("redisConnectWithTimeout", r.connectWithTimeout);
  all &= lib.Find("redisSetTimeout", r.setTimeout);
  all &= lib.Find("redisFree", r.freeContext);
  all &= lib.Find("redisCommandArgv", r.commandArgv);
  all &= lib.Find("redisAppendCommandArgv", r.appendCommandArgv);
  all &= lib.Find("redisGetReply", r.getReply);
  all &= lib.Find("freeReplyObject", r.freeReplyObject);
  if (!all || !lib.ok()) {
    error = lib.error();
    // Get tests just this pointer, so clearing it marks the whole table unusable even if other
    // lookups succeeded.
    r.connectWithTimeout = nullptr;
  }
  return r;
}

}  // namespace

const RedisLibrary* RedisLibrary::Get(std::string* error) {
  // Declared before `table`, because Open writes to it while `table` is being initialised.
  static std::string openError;
  static const RedisLibrary table = Open(openError);
  if (!table.connectWithTimeout) {
    if (error) *error = openError;
    return nullptr;
  }
  return &table;
}

}  // namespace tz::score
