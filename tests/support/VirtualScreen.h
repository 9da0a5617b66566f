// A private X virtual framebuffer (Xvfb) for tests and benchmarks that need a real window and
// GL context: started on a free display number (Xvfb picks it and reports it through
// -displayfd), DISPLAY pointed at it while the object lives, stopped and waited for after.
// GL there is Mesa's software renderer (llvmpipe).
#pragma once
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TZ_TEST_LSAN 1
#endif

namespace tz::test {

class VirtualScreen {
 public:
  VirtualScreen() = default;
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;
  ~VirtualScreen() { Stop(); }

  // True when the Xvfb program is there: a test without it is skipped, a test where it is
  // there but does not come up fails.
  static bool Installed() { return FindInPath("Xvfb"); }

  // False with `why` set when Xvfb cannot be started (not installed, or it did not come up).
  bool Start(int width, int height, std::string* why) {
    if (!Installed()) {
      if (why) *why = "Xvfb is not installed (package xvfb; scripts/deps.sh installs it)";
      return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      if (why) *why = "pipe() failed";
      return false;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_t pid = fork();
    if (pid < 0) {
      if (why) *why = "fork() failed";
      close(fds[0]);
      close(fds[1]);
      return false;
    }
    if (pid == 0) {
      // The screen goes with the process that started it, even when that one crashes.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      if (FILE* null = std::fopen("/dev/null", "w")) {
        dup2(fileno(null), 1);
        dup2(fileno(null), 2);
      }
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    pid_ = pid;
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    for (int waited = 0; waited < 60000;) {
      int r = poll(&p, 1, 200);
      waited += 200;
      if (r > 0) {
        char buf[32];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
        if (number.find('\n') != std::string::npos) break;
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty() || pid_ < 0) {
      if (why) *why = "Xvfb did not start";
      Stop();
      return false;
    }
    if (const char* d = getenv("DISPLAY")) oldDisplay_ = d;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
#ifdef TZ_TEST_LSAN
    // The X client libraries and Mesa's driver keep a few allocations for the life of the
    // process (and the driver is unloaded before the leak check can name it), so memory
    // taken while a display is in use is not leak-checked, here or in clients started now.
    __lsan_disable();
    lsanOff_ = true;
    if (const char* o = getenv("LSAN_OPTIONS")) oldLsan_ = o;
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
#endif
    return true;
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
      if (oldDisplay_)
        setenv("DISPLAY", oldDisplay_->c_str(), 1);
      else
        unsetenv("DISPLAY");
    }
#ifdef TZ_TEST_LSAN
    if (lsanOff_) {
      __lsan_enable();
      lsanOff_ = false;
      if (oldLsan_)
        setenv("LSAN_OPTIONS", oldLsan_->c_str(), 1);
      else
        unsetenv("LSAN_OPTIONS");
    }
#endif
  }

 private:
#ifdef TZ_TEST_LSAN
  bool lsanOff_ = false;  // only a leak-checked build switches the check off
#endif
  std::optional<std::string> oldLsan_;
  static bool FindInPath(const char* name) {
    const char* path = getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= all.size()) {
      size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      std::string file = all.substr(start, end - start) + "/" + name;
      if (access(file.c_str(), X_OK) == 0) return true;
      start = end + 1;
    }
    return false;
  }
  pid_t pid_ = -1;
  std::optional<std::string> oldDisplay_;
};

}  // namespace tz::test
