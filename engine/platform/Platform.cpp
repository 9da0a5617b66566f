/*
 * Answers what differs between Android and a desktop: where data and content live, whether there
 * is a display, which certificates folder to use and where the log goes. It also lists the user's
 * locales and fills buffers with random bytes. The functions keep no state of their own here, but
 * ApplyPhoneHints and RouteLogToSystem change SDL's hints and the shared loggers.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"

#if defined(__ANDROID__)
#include <spdlog/sinks/android_sink.h>
#endif
// getrandom came to Android's C library with API level 28; older phones read the device
// file. glibc has it since 2.25.
#if !defined(__ANDROID__) || __ANDROID_API__ >= 28
#include <sys/random.h>
#define TZ_HAVE_GETRANDOM 1
#endif

namespace tz {

bool OnAndroid() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

bool DisplayAvailable() {
#if defined(__ANDROID__)
  return true;
#else
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (w && *w);
#endif
}

std::filesystem::path DefaultDataDir() {
#if defined(__ANDROID__)
  // A null path falls through to the environment rules below.
  if (const char* internal = SDL_AndroidGetInternalStoragePath()) return internal;
  Log().error("platform: no internal storage path: {}", SDL_GetError());
#endif
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "tramzoom";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::filesystem::path(home) / ".local/share/tramzoom";
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  return (ec ? std::filesystem::path(".") : here) / "tramzoom-data";
}

std::optional<std::string> FindContentRoot(std::string* error) {
#if defined(__ANDROID__)
  // The empty root stands for the app's own packaged content, so nothing is searched.
  return std::string();
#else
  char* base = SDL_GetBasePath();
  if (!base) {
    if (error) *error = std::string("cannot tell where the program is: ") + SDL_GetError();
    return std::nullopt;
  }
  std::filesystem::path dir(base);  // ends with a separator
  SDL_free(base);
  // Drops the trailing separator, or parent_path() would only strip that. "/opt/app/" becomes
  // "/opt/app", and the search covers /opt/app/content, then /opt/content.
  if (!dir.has_filename()) dir = dir.parent_path();
  std::string looked;
  for (const std::filesystem::path& candidate : {dir / "content", dir.parent_path() / "content"}) {
    std::string root = candidate.lexically_normal().string();
    if (ContentFileExists(root, "scenes/main.json")) return root;
    looked += (looked.empty() ? "" : ", ") + root;
  }
  if (error) *error = "no content folder (looked in " + looked + "); give one with --content";
  return std::nullopt;
#endif
}

std::vector<std::string> PreferredLocales() {
  std::vector<std::string> out;
  SDL_Locale* list = SDL_GetPreferredLocales();
  if (!list) return out;
  // The list ends at an entry with a null language. The country may be null too, so tags look like
  // "en_GB" or just "en".
  for (const SDL_Locale* l = list; l->language; ++l) {
    std::string tag = l->language;
    if (l->country) tag += std::string("_") + l->country;
    out.push_back(tag);
  }
  SDL_free(list);
  return out;
}

bool FillRandomBytes(unsigned char* buf, size_t size, std::string* error) {
  size_t done = 0;
#if defined(TZ_HAVE_GETRANDOM)
  while (done < size) {
    // May return fewer bytes than asked, hence the loop. A signal only repeats the call; another
    // error leaves it for the device file.
    ssize_t n = ::getrandom(buf + done, size - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (done == size) return true;
#endif
  // Kernels or C libraries without getrandom: the same pool through the device file.
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = std::string("no cryptographic random source: ") + std::strerror(errno);
    return false;
  }
  // Starts over, so a partly filled buffer is written again from its first byte.
  done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, buf + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // End of file counts as a failure too; otherwise a read of 0 would loop forever.
    if (n <= 0) {
      if (error) *error = "cannot read /dev/urandom";
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return true;
}

void ApplyPhoneHints() {
  // The back button then arrives as a key event instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
}

void RouteLogToSystem() {
#if defined(__ANDROID__)
  // The debug log and the messages to the user alike; the user's at the info level.
  auto system = std::make_shared<spdlog::sinks::android_sink_mt>("tramzoom");
  // Both loggers share one sink, which replaces those they had.
  for (spdlog::logger* l : {&Log(), &UserLog()}) {
    l->sinks().clear();
    l->sinks().push_back(system);
  }
#endif
}

std::string CertificateFolder() {
#if defined(__ANDROID__)
  return "/system/etc/security/cacerts";
#else
  return {};
#endif
}

}  // namespace tz
