// Opening an address (a web page) with the device's own handler: the system browser. The
// address is handed over as one argument of an argument vector, never through a shell, so no
// character of it is read as a command. Tests replace the opener with a fake that records.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

// Only web addresses are opened: "http://" or "https://" followed by at least one character,
// with no control characters or blanks. Anything else (a file path, a "-" option, a command)
// is refused.
bool IsOpenableAddress(std::string_view address);

// The argument vector that opens `address` on this platform: {"xdg-open", address} on Linux.
std::vector<std::string> OpenAddressCommand(std::string_view address);

// Replaces how an argument vector is started (null: the real one, posix_spawnp without a
// shell, not waited for). Returns true when it was started.
using AddressOpener = std::function<bool(const std::vector<std::string>& argv)>;
void SetAddressOpener(AddressOpener opener);

// Opens the address; false (and a log line) when it is refused or cannot be started.
bool OpenAddress(std::string_view address);

}  // namespace tz
