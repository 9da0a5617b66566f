// The shared libraries the client and the score service map before main: the network, TLS,
// PostgreSQL and Redis client libraries are opened only by the runs that use them, so a
// headless run or a service on SQLite does not load and relocate them at every start.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

// The dynamic loader's list of what `program` maps at start (as ldd prints it).
std::string LoadedAtStart(const std::string& program) {
  std::string command = "LD_TRACE_LOADED_OBJECTS=1 '" + program + "' 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  return out;
}

TEST(StartLibraries, NetworkAndDatabaseClientsAreNotMappedAtStart) {
  for (const char* program : {TZ_CLIENT_BIN, TZ_SCORE_BIN}) {
    std::string list = LoadedAtStart(program);
    ASSERT_NE(list.find("libc.so"), std::string::npos) << program << ":\n" << list;
    for (const char* lib : {"libcurl", "libpq.so", "libhiredis", "libssl", "libcrypto"})
      EXPECT_EQ(list.find(lib), std::string::npos) << program << " maps " << lib << ":\n" << list;
  }
}

}  // namespace
