/*
 * Turns a list of family names into opened faces and answers questions about their glyphs and
 * metrics. Resolve looks for a known chain first; otherwise it takes each family through the
 * bundled table, then through fontconfig, and Open turns the match into a face that FreeType and
 * HarfBuzz share. Faces and chains are kept in Impl for as long as the library lives, which is why
 * plain pointers and references to them can be handed out. SetContentRoot has to run before the
 * first Resolve for the bundled fonts to be found.
 */
#include "engine/text/FontLibrary.h"

#if defined(TZ_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/text/Ascii.h"
#include "engine/text/FontFacePrivate.h"

namespace tz {

// The start is tried once, on the first call. A failure is kept as null, so later calls do not
// retry and Open gives up on every face it has not already opened.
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

// Returning the first face for an uncovered code point lets the caller still draw that face's
// missing-glyph shape. The result is null only when the chain is empty.
const FontFace* FontChain::FaceFor(uint32_t codePoint) const {
  for (const FontFace* f : faces)
    if (FaceHasGlyph(f, codePoint)) return f;
  return faces.empty() ? nullptr : faces.front();
}

namespace {

// FreeType's stream over a content file: a read of `count` bytes at `offset`, or with no
// bytes a seek, which only has to say whether the place exists (0 when it does).
unsigned long ReadFontStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                             unsigned long count) {
  auto* reader = static_cast<ContentReader*>(stream->descriptor.pointer);
  if (count == 0) return offset <= reader->size() ? 0 : 1;
  return static_cast<unsigned long>(reader->ReadAt(offset, buffer, count));
}

// One table of the face for HarfBuzz, read through FreeType (which knows where the face of a
// collection keeps its tables); an empty blob when the face has no such table.
hb_blob_t* FontTable(hb_face_t*, hb_tag_t tag, void* userData) {
  auto ft = static_cast<FT_Face>(userData);
  FT_ULong length = 0;
  // With a null buffer and a length of zero FreeType only reports the table's size; the second
  // call below reads the bytes.
  if (FT_Load_Sfnt_Table(ft, tag, 0, nullptr, &length) != 0 || length == 0) return nullptr;
  auto* bytes = static_cast<FT_Byte*>(std::malloc(length));
  if (!bytes) return nullptr;
  if (FT_Load_Sfnt_Table(ft, tag, 0, bytes, &length) != 0) {
    std::free(bytes);
    return nullptr;
  }
  // The blob takes over the malloc'd bytes and releases them with std::free once HarfBuzz drops
  // its last reference, so they must not be freed here.
  return hb_blob_create(reinterpret_cast<const char*>(bytes), static_cast<unsigned>(length),
                        HB_MEMORY_MODE_WRITABLE, bytes, std::free);
}

}  // namespace

struct FontLibrary::Impl {
  // The bundled fonts: family -> (weight -> file and face index), from fonts/fonts.json.
  struct Bundled {
    int weight = 400;
    std::string file;  // a content path, read through the content file layer
    int index = 0;
  };
  std::map<std::string, std::vector<Bundled>> bundled;
  // Keyed by file and face index, so families or weights that lead to the same face share one
  // FontFace, and with it one id in the glyph cache.
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
  // Held by pointer because Resolve returns references to the chains, which must survive the
  // vector's growth.
  std::vector<std::unique_ptr<FontChain>> chains;
  // Families already logged as missing, so that each is reported once however many font specs name
  // it.
  std::set<std::string> reported;
  uint64_t nextId = 1;

  // Returns the kept face or opens a new one. A face reached by a second family name keeps the
  // family it was first opened with. Failures are not remembered: another font spec naming the
  // same file tries, and logs, again.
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
    std::string why;
    face->reader = ContentReader::Open("", m.file, &why);
    if (!face->reader || face->reader->size() == 0) {
      Log().error("text: cannot read font file {} {}", m.file, why);
      return nullptr;
    }
    // FreeType keeps this stream and reads through it long after the open, whenever a glyph or
    // table is needed. The stream and its reader therefore live in the heap-allocated FontFace,
    // whose address does not change when its unique_ptr moves into the map.
    face->stream.descriptor.pointer = face->reader.get();
    face->stream.size = static_cast<unsigned long>(face->reader->size());
    face->stream.read = ReadFontStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &face->stream;
    if (FT_Open_Face(lib, &args, m.index, &face->ft) != 0) {
      Log().error("text: cannot open font file {}", m.file);
      face->ft = nullptr;
      return nullptr;
    }
    // HarfBuzz pulls its tables through face->ft on demand, so the FreeType face must outlive the
    // HarfBuzz font.
    hb_face_t* hface = hb_face_create_for_tables(FontTable, face->ft, nullptr);
    hb_face_set_index(hface, static_cast<unsigned>(m.index));
    face->hb = hb_font_create(hface);
    face->unitsPerEm = static_cast<int>(hb_face_get_upem(hface));
    // The font holds its own reference to the face; this gives back only the one from creation.
    hb_face_destroy(hface);
    // A scale equal to the units per em makes HarfBuzz answer in font units, including the extents
    // read next.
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

// The HarfBuzz font goes before the FreeType face its table callback reads from. The streams and
// readers sit in the FontFace objects, which are freed only after this body, when impl_ is
// destroyed.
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

bool FontLibrary::SetContentRoot(const std::string& root, std::string* error) {
  std::string why;
  std::optional<std::string> text = ReadContentFile(root, kFontTable, &why);
  if (!text) {
    if (error) *error = why;
    return false;
  }
  // Parsing does not throw and accepts comments in the file. Text that is not valid JSON yields a
  // discarded value, which fails the is_object test below.
  Json table = Json::parse(*text, nullptr, false, true);
  // Filled aside and moved into impl_ only after every entry has passed, so a bad table leaves the
  // old one in place.
  std::map<std::string, std::vector<Impl::Bundled>> bundled;
  bool ok = table.is_object();
  for (auto it = table.begin(); ok && it != table.end(); ++it) {
    if (!it.value().is_object()) ok = false;
    for (auto w = it.value().begin(); ok && w != it.value().end(); ++w) {
      const Json& e = w.value();
      // A key that does not start with a number, such as "bold", becomes 0 here and is rejected
      // with the weights that are not positive.
      int weight = std::atoi(w.key().c_str());
      if (weight <= 0 || !e.is_object() || !e.contains("file") || !e["file"].is_string() ||
          !IsContentRelativePath(e["file"].get<std::string>()) ||
          (e.contains("index") && !e["index"].is_number_integer())) {
        ok = false;
        break;
      }
      Impl::Bundled b;
      b.weight = weight;
      b.file = ContentPath(root, "fonts/" + e["file"].get<std::string>());
      b.index = e.value("index", 0);
      bundled[it.key()].push_back(b);
    }
  }
  if (!ok) {
    if (error)
      *error = ContentPath(root, kFontTable) +
               ": wants {family: {weight: {\"file\": NAME, \"index\"?: N}}}";
    return false;
  }
  impl_->bundled = std::move(bundled);
  return true;
}

FontLibrary::Match FontLibrary::FindBundled(const std::string& family, int weight) const {
  Match out;
  // The search goes on after a hit, so if two table names differ only in case, the later one in
  // map order wins.
  for (const auto& [name, files] : impl_->bundled) {
    if (!EqualsNoCase(name, family) || files.empty()) continue;
    // The nearest weight the table has (the heavier one on a tie).
    const Impl::Bundled* best = &files.front();
    // With weights 400 and 700 in the table, a request for 500 takes 400 (100 away against 200),
    // while 550 is 150 from both and takes 700.
    for (const Impl::Bundled& b : files) {
      int d = std::abs(b.weight - weight), bestD = std::abs(best->weight - weight);
      if (d < bestD || (d == bestD && b.weight > best->weight)) best = &b;
    }
    out.file = best->file;
    out.index = best->index;
    out.family = name;
  }
  return out;
}

FontLibrary::Match FontLibrary::FindFamily(const std::string& family, int weight,
                                           const std::string& language) {
  Match out;
#if defined(TZ_HAVE_FONTCONFIG)
  // fontconfig's configuration lives until the process ends, then is given back.
  static bool ready = [] {
    if (FcInit() != FcTrue) return false;
    std::atexit([] { FcFini(); });
    return true;
  }();
  if (!ready) return out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // fontconfig has its own weight scale, so the OpenType number has to be converted.
  FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  if (!language.empty())
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
  // FcFontMatch expects both substitutions to have been applied to the pattern: first the
  // configuration's rules, then the defaults for what is still unset.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!found) return out;
  // fontconfig always offers something; only a file that declares the family counts.
  bool declares = false;
  // The strings read from `found` belong to that pattern, so they are copied into `out` before it
  // is destroyed.
  FcChar8* name = nullptr;
  // A font may declare several family names, for instance in different languages, so each is
  // compared.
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
#endif
  // A build without fontconfig comes straight here with an empty file, which Resolve treats as not
  // installed.
  return out;
}

// Chains are compared by the whole spec, so the same families with another weight or language make
// a new chain. A chain for which nothing was found is kept as well, and its faces stay empty.
const FontChain& FontLibrary::Resolve(const FontSpec& fontSpec) {
  for (auto& c : impl_->chains)
    if (c->fontSpec == fontSpec) return *c;
  auto chain = std::make_unique<FontChain>();
  chain->fontSpec = fontSpec;
  for (const std::string& fam : fontSpec.families) {
    // The fonts that ship with the game first; the system's (fontconfig) only where the
    // table has no such family or its file cannot be opened.
    Match m = FindBundled(fam, fontSpec.weight);
    const FontFace* f = m.file.empty() ? nullptr : impl_->Open(m);
    if (!f) {
      m = FindFamily(fam, fontSpec.weight, fontSpec.language);
      f = m.file.empty() ? nullptr : impl_->Open(m);
    }
    if (f) {
      // Two families can lead to the same face; listing it twice would only repeat a failed glyph
      // lookup.
      if (std::find(chain->faces.begin(), chain->faces.end(), f) == chain->faces.end())
        chain->faces.push_back(f);
    } else if (impl_->reported.insert(fam).second) {
      Log().error("text: font family '{}' is neither bundled ({}) nor installed", fam, kFontTable);
    }
  }
  impl_->chains.push_back(std::move(chain));
  return *impl_->chains.back();
}

bool FaceHasGlyph(const FontFace* face, uint32_t codePoint) {
  return FaceGlyphIndex(face, codePoint) != 0;
}

// Index 0 is the font's missing-glyph slot, so it doubles as the answer for an uncovered code
// point and for a null face. The lookup is a plain character mapping, without shaping.
uint32_t FaceGlyphIndex(const FontFace* face, uint32_t codePoint) {
  if (!face || !face->hb) return 0;
  hb_codepoint_t g = 0;
  return hb_font_get_nominal_glyph(face->hb, codePoint, &g) ? g : 0;
}

int FaceUnitsPerEm(const FontFace* face) { return face ? face->unitsPerEm : 1000; }

// The values for a null face agree with the 1000 units FaceUnitsPerEm gives for it: 800 up and 200
// down fill one em.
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
