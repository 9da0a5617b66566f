// The one place where the platforms differ: desktop Linux and Android side by side, each
// function with the same meaning on both. Nothing outside engine/platform tests for a
// platform.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tz {

// True in the Android build.
bool OnAndroid();

// True when a window can be opened: a phone always has its screen; a desktop needs a display
// server (DISPLAY or WAYLAND_DISPLAY set).
bool DisplayAvailable();

// The folder of the saved progress. Android: the app's internal storage
// (SDL_AndroidGetInternalStoragePath), the one folder it may always write. Desktop:
// $XDG_DATA_HOME/tramzoom (absolute only), else $HOME/.local/share/tramzoom, else
// tramzoom-data in the working folder.
std::filesystem::path DefaultDataDir();

// The content root when none is given: empty on Android (the package's assets, read through
// SDL's file layer); on a desktop the folder `content` beside the executable (an installed
// game), else one folder up (the build tree: build/app/tramzoom reads build/content). A
// folder counts when it holds scenes/main.json. Nullopt, with `error` saying where it looked,
// when none does.
std::optional<std::string> FindContentRoot(std::string* error);

// The user's preferred locales, most wanted first, as SDL reports them ("de_DE", "pt_BR",
// "ja"); empty when the system says nothing.
std::vector<std::string> PreferredLocales();

// `size` bytes from the kernel's cryptographic random source (getrandom where the C library
// has it, else /dev/urandom). False, with `error` set, when neither can be read.
bool FillRandomBytes(unsigned char* buffer, size_t size, std::string* error);

// Hints given before the window is made: the back key comes to the game instead of closing
// the app, and the screen stays in portrait. Desktops ignore them.
void ApplyPhoneHints();

// Where log lines go, the debug log's and the messages to the user (SayToUser,
// engine/core/Log.h): stderr on a desktop, the system log (logcat, tag "tramzoom") on
// Android, which shows no stderr. Called once at start.
void RouteLogToSystem();

// The folder of trusted certificates for HTTPS, or empty for libcurl's built-in default (a
// desktop's system store). Android keeps its store in /system/etc/security/cacerts.
std::string CertificateFolder();

}  // namespace tz
