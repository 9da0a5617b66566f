/*
 * Checks an address, builds the command for it and passes that to the installed opener, or to
 * Spawn when none is set. A refused address never reaches either one.
 */
#include "engine/platform/OpenAddress.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace tz {

namespace {

AddressOpener& Opener() {
  static AddressOpener opener;
  return opener;
}

// Starts argv[0] found on PATH with the rest as its arguments. The child is not waited for:
// openers started earlier (only those) are reaped when they have finished.
bool Spawn(const std::vector<std::string>& argv) {
  static std::vector<pid_t> started;
  // With WNOHANG, waitpid gives 0 while a child still runs; its pid (ended) or -1 (error) drops it
  // from the list. Naming each pid leaves the exit status of other children to their own waiters.
  std::erase_if(started, [](pid_t p) { return ::waitpid(p, nullptr, WNOHANG) != 0; });
  std::vector<char*> args;
  // The pointers borrow argv's strings, which outlive the call; the null after them marks the end
  // for posix_spawnp.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  started.push_back(pid);
  return true;
}

}  // namespace

bool IsOpenableAddress(std::string_view a) {
  std::string_view rest;
  if (a.rfind("https://", 0) == 0)
    rest = a.substr(8);
  else if (a.rfind("http://", 0) == 0)
    rest = a.substr(7);
  else
    return false;
  if (rest.empty()) return false;
  // Unsigned, so UTF-8 bytes from 0x80 up do not compare as negative and get refused.
  for (unsigned char c : a)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

std::vector<std::string> OpenAddressCommand(std::string_view address) {
  return {"xdg-open", std::string(address)};
}

void SetAddressOpener(AddressOpener opener) { Opener() = std::move(opener); }

bool OpenAddress(std::string_view address) {
  if (!IsOpenableAddress(address)) {
    Log().warn("open address: '{}' is not a web address; not opened", address);
    return false;
  }
  std::vector<std::string> argv = OpenAddressCommand(address);
  bool ok = Opener() ? Opener()(argv) : Spawn(argv);
  if (!ok) Log().warn("open address: {} could not be started", argv[0]);
  return ok;
}

}  // namespace tz
