#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/text/Ascii.h"
#include "engine/text/FontFacePrivate.h"

namespace tz {

FT_Library SharedFreeType() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Log().error("text: FreeType could not start");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

const FontFace* FontChain::FaceFor(uint32_t codePoint) const {
  for (const FontFace* f : faces)
    if (FaceHasGlyph(f, codePoint)) return f;
  return faces.empty() ? nullptr : faces.front();
}

struct FontLibrary::Impl {
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
  std::vector<std::unique_ptr<FontChain>> chains;
  std::set<std::string> reported;
  uint64_t nextId = 1;

  const FontFace* Open(const Match& m) {
    auto key = std::make_pair(m.file, m.index);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second.get();
    FT_Library lib = SharedFreeType();
    if (!lib) return nullptr;
    auto face = std::make_unique<FontFace>();
    face->file = m.file;
    face->index = m.index;
    face->family = m.family;
    if (FT_New_Face(lib, m.file.c_str(), m.index, &face->ft) != 0) {
      Log().error("text: cannot open font file {}", m.file);
      return nullptr;
    }
    hb_blob_t* blob = hb_blob_create_from_file(m.file.c_str());
    hb_face_t* hface = hb_face_create(blob, static_cast<unsigned>(m.index));
    hb_blob_destroy(blob);
    face->hb = hb_font_create(hface);
    face->unitsPerEm = static_cast<int>(hb_face_get_upem(hface));
    hb_face_destroy(hface);
    hb_font_set_scale(face->hb, face->unitsPerEm, face->unitsPerEm);
    hb_font_extents_t ext{};
    hb_font_get_h_extents(face->hb, &ext);
    face->ascender = ext.ascender;
    face->descender = ext.descender;
    face->lineGap = ext.line_gap;
    face->id = nextId++;
    const FontFace* raw = face.get();
    faces.emplace(key, std::move(face));
    return raw;
  }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}

FontLibrary::~FontLibrary() {
  for (auto& [key, f] : impl_->faces) {
    if (f->hb) hb_font_destroy(f->hb);
    if (f->ft) FT_Done_Face(f->ft);
  }
}

FontLibrary& FontLibrary::Get() {
  static FontLibrary lib;
  return lib;
}

size_t FontLibrary::openFaceCount() const { return impl_->faces.size(); }

FontLibrary::Match FontLibrary::FindFamily(const std::string& family, int weight,
                                           const std::string& language) {
  Match out;
  // fontconfig's configuration lives until the process ends, then is given back.
  static bool ready = [] {
    if (FcInit() != FcTrue) return false;
    std::atexit([] { FcFini(); });
    return true;
  }();
  if (!ready) return out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  if (!language.empty())
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!found) return out;
  // fontconfig always offers something; only a file that declares the family counts.
  bool declares = false;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    std::string n(reinterpret_cast<const char*>(name));
    if (EqualsNoCase(n, family)) {
      declares = true;
      out.family = n;
      break;
    }
  }
  FcChar8* file = nullptr;
  int index = 0;
  if (declares && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
    out.file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
  }
  FcPatternDestroy(found);
  return out;
}

const FontChain& FontLibrary::Resolve(const FontSpec& fontSpec) {
  for (auto& c : impl_->chains)
    if (c->fontSpec == fontSpec) return *c;
  auto chain = std::make_unique<FontChain>();
  chain->fontSpec = fontSpec;
  for (const std::string& fam : fontSpec.families) {
    Match m = FindFamily(fam, fontSpec.weight, fontSpec.language);
    const FontFace* f = m.file.empty() ? nullptr : impl_->Open(m);
    if (f) {
      if (std::find(chain->faces.begin(), chain->faces.end(), f) == chain->faces.end())
        chain->faces.push_back(f);
    } else if (impl_->reported.insert(fam).second) {
      Log().error("text: font family '{}' is not installed (fonts-noto-core, fonts-noto-cjk)", fam);
    }
  }
  impl_->chains.push_back(std::move(chain));
  return *impl_->chains.back();
}

bool FaceHasGlyph(const FontFace* face, uint32_t codePoint) {
  return FaceGlyphIndex(face, codePoint) != 0;
}

uint32_t FaceGlyphIndex(const FontFace* face, uint32_t codePoint) {
  if (!face || !face->hb) return 0;
  hb_codepoint_t g = 0;
  return hb_font_get_nominal_glyph(face->hb, codePoint, &g) ? g : 0;
}

int FaceUnitsPerEm(const FontFace* face) { return face ? face->unitsPerEm : 1000; }

void FaceLineMetrics(const FontFace* face, int& ascender, int& descender, int& lineGap) {
  ascender = face ? face->ascender : 800;
  descender = face ? face->descender : -200;
  lineGap = face ? face->lineGap : 0;
}

const std::string& FaceFamily(const FontFace* face) {
  static const std::string none;
  return face ? face->family : none;
}

const std::string& FaceFile(const FontFace* face) {
  static const std::string none;
  return face ? face->file : none;
}

}  // namespace tz
