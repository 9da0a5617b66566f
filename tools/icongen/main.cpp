// icongen: draws every icon of engine/ui/IconArt.h once, at build time, as PNG files of the
// built content, so a client decodes them instead of drawing them again in every process.
//
//   tz_icongen OUT_DIR     writes OUT_DIR/NAME.png for every icon
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/ui/IconArt.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tz_icongen OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  int written = 0;
  for (const std::string& name : tz::AllIconNames()) {
    std::vector<uint8_t> png = tz::EncodePng(tz::DrawIcon(name));
    // Written whole under another name and then renamed, so a stopped build leaves no half file.
    const std::filesystem::path file = out / (name + ".png"), part = out / (name + ".png.part");
    std::ofstream f(part, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    f.close();
    if (png.empty() || !f) {
      std::cerr << "tz_icongen: cannot write " << file << "\n";
      return 1;
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
      std::cerr << "tz_icongen: cannot write " << file << ": " << ec.message() << "\n";
      return 1;
    }
    ++written;
  }
  // The stamp the build checks: every icon was written.
  std::ofstream(out / "icons.stamp") << written << "\n";
  return 0;
}
