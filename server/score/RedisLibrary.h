// The hiredis functions the live top lists call, as a table, opened when a Redis address is
// given (RunTimeLibrary), so that a service or client without one does not map it at start.
#pragma once
#include <hiredis/hiredis.h>

#include <string>

namespace tz::score {

struct RedisLibrary {
  redisContext* (*connectWithTimeout)(const char* ip, int port, const struct timeval tv) = nullptr;
  int (*setTimeout)(redisContext* c, const struct timeval tv) = nullptr;
  void (*freeContext)(redisContext* c) = nullptr;
  void* (*commandArgv)(redisContext* c, int argc, const char** argv,
                       const size_t* argvlen) = nullptr;
  int (*appendCommandArgv)(redisContext* c, int argc, const char** argv,
                           const size_t* argvlen) = nullptr;
  int (*getReply)(redisContext* c, void** reply) = nullptr;
  void (*freeReplyObject)(void* reply) = nullptr;

  // The table, loaded on the first call and kept for the process; null when the library or
  // one of its functions cannot be found (`error` says which).
  static const RedisLibrary* Get(std::string* error);
};

}  // namespace tz::score
