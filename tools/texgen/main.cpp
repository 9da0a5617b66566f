// texgen: paints the game's textures (Textures.h) and writes them as PNG files.
//
//   tz_texgen OUT_DIR     writes OUT_DIR/NAME.png for every texture
#include <png.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "tools/texgen/Textures.h"

namespace {

// Succeeds only when libpng finishes and the file closes cleanly; a failure after opening leaves a
// partial file behind.
bool WritePng(const std::string& path, const texgen::Texture& t) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  // libpng reports errors by jumping back here, which skips the writing block but still reaches
  // the cleanup below.
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, t.width, t.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // Rows are passed in stored order, top first; at width 256, row 2 starts at byte 2048.
    for (int y = 0; y < t.height; ++y)
      png_write_row(png, const_cast<png_bytep>(&t.rgba[static_cast<size_t>(y) * t.width * 4]));
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  // Closing comes first in the expression so it happens even after a failed write, and a failed
  // final flush counts too.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tz_texgen OUT_DIR\n";
    return 2;
  }
  std::string dir = argv[1];
  for (const std::string& name : texgen::Names()) {
    texgen::Texture t;
    // The result needs no check because Names() lists the keys of the table Paint searches.
    texgen::Paint(name, t);
    std::string path = dir + "/" + name + ".png";
    if (!WritePng(path, t)) {
      std::cerr << "texgen: cannot write " << path << "\n";
      return 1;
    }
  }
  std::cout << "texgen: wrote " << texgen::Names().size() << " textures into " << dir << "\n";
  return 0;
}
