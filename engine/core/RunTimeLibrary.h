// A shared library opened while the program runs (dlopen), for libraries that only some runs
// use: a library linked to the program is mapped and relocated, with everything it pulls in,
// before main in every process (a headless run, a test, a benchmark) whether it is used or
// not. The library stays open for the rest of the process. Header only, so the servers, which
// build on engine/core's headers without linking the engine, use it too.
#pragma once
#include <dlfcn.h>

#include <string>

namespace tz {

class RunTimeLibrary {
 public:
  // Opens `soname` (a library's name as its package installs it, "libcurl.so.4"), bound
  // lazily as a linked library is; `ok()` says whether it opened, `error()` why not.
  explicit RunTimeLibrary(const char* soname)
      : soname_(soname), handle_(dlopen(soname, RTLD_LAZY | RTLD_LOCAL)) {
    if (!handle_) {
      const char* why = dlerror();
      error_ = "cannot open " + soname_ + (why ? std::string(": ") + why : std::string());
    }
  }
  RunTimeLibrary(const RunTimeLibrary&) = delete;
  RunTimeLibrary& operator=(const RunTimeLibrary&) = delete;

  // Points `out` at the function `name`; false (and the first missing name in `error()`)
  // when the library is not open or lacks it.
  template <class F>
  bool Find(const char* name, F& out) {
    void* f = handle_ ? dlsym(handle_, name) : nullptr;
    if (!f && handle_ && error_.empty()) error_ = soname_ + " has no " + name;
    out = reinterpret_cast<F>(f);
    return f != nullptr;
  }

  bool ok() const { return handle_ != nullptr && error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string soname_;
  void* handle_;
  std::string error_;
};

}  // namespace tz
