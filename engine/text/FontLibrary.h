// Fonts: a font is a list of families tried in order (the language's own face first, then
// faces that cover what it lacks), a weight and a language. Families are found in the fonts
// that ship in the content (fonts/fonts.json maps a family and weight to a file), on a
// desktop also through fontconfig among the installed fonts; each file is read once for the
// whole process and shared by every font that names it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tz {

struct FontSpec {
  std::vector<std::string> families;  // e.g. {"Noto Sans Arabic", "Noto Sans"}
  int weight = 400;                   // OpenType weight: 400 regular, 700 bold
  std::string language;               // BCP 47 tag for shaping ("ar", "ja", "vi"); may be empty

  bool operator==(const FontSpec&) const = default;
};

// One opened font file (a face of it). Opaque outside engine/text.
class FontFace;

// The faces of a FontSpec that were found, in fallback order.
struct FontChain {
  FontSpec fontSpec;
  std::vector<const FontFace*> faces;
  bool empty() const { return faces.empty(); }
  // The first face that has a glyph for the code point, or the first face when none has.
  const FontFace* FaceFor(uint32_t codePoint) const;
};

class FontLibrary {
 public:
  // The process's library (fonts are process-wide, like the files they come from).
  static FontLibrary& Get();
  ~FontLibrary();

  // The faces of `fontSpec`; families that are not installed are skipped and logged once. The
  // chain stays valid for the life of the process.
  const FontChain& Resolve(const FontSpec& fontSpec);

  // The file and face index for a family, or an empty file when there is none.
  struct Match {
    std::string file;
    int index = 0;
    std::string family;  // the family name the file declares
  };
  // The bundled fonts' table, `root`/fonts/fonts.json: {"Noto Sans": {"400": {"file":
  // "NotoSans-Regular.ttf"}, "700": {...}}, "Noto Sans CJK JP": {"400": {"file": "...ttc",
  // "index": 0}}}, files in the same folder. False, with `error` set and the table unchanged,
  // when it is missing or malformed. Called at start, before any text is laid out: fonts
  // already resolved keep the faces they found.
  bool SetContentRoot(const std::string& root, std::string* error);
  // The bundled file of the nearest weight for a family (case-blind), or an empty file.
  Match FindBundled(const std::string& family, int weight) const;
  // What fontconfig picked for a family (desktop builds with fontconfig), or an empty file.
  static Match FindFamily(const std::string& family, int weight, const std::string& language);
  static constexpr const char* kFontTable = "fonts/fonts.json";

  size_t openFaceCount() const;

 private:
  FontLibrary();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Face queries for the shaper, layout and tests.
bool FaceHasGlyph(const FontFace* face, uint32_t codePoint);
uint32_t FaceGlyphIndex(const FontFace* face, uint32_t codePoint);
int FaceUnitsPerEm(const FontFace* face);
// Ascender (positive, above the baseline), descender (negative) and line gap in font units.
void FaceLineMetrics(const FontFace* face, int& ascender, int& descender, int& lineGap);
const std::string& FaceFamily(const FontFace* face);
const std::string& FaceFile(const FontFace* face);

}  // namespace tz
