// A page has no fontconfig and no system fonts: the game's fonts ship with
// it, in the folder fontconfig would have found them in on Debian. This
// answers the few lookups the SDL backend makes.
#pragma once
#include <cstring>
#include <string>

using FcChar8 = unsigned char;
struct FcConfig {};
struct FcPattern {
  std::string file;
};
enum FcResult { FcResultMatch, FcResultNoMatch };
enum FcMatchKind { FcMatchPattern };
#define FC_FILE "file"

namespace vorla_web_fonts {
inline const char* kFolder = "/usr/share/fonts/truetype/dejavu/";
}

inline FcConfig* FcInitLoadConfigAndFonts() {
  static FcConfig config;
  return &config;
}
inline void FcConfigDestroy(FcConfig*) {}
inline FcPattern* FcNameParse(const FcChar8* name) {
  std::string n = reinterpret_cast<const char*>(name);
  auto* p = new FcPattern;
  if (n.rfind("DejaVu Sans", 0) == 0)
    p->file = std::string(vorla_web_fonts::kFolder) + (n.find(":bold") != std::string::npos ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  return p;
}
inline bool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) { return true; }
inline void FcDefaultSubstitute(FcPattern*) {}
inline FcPattern* FcFontMatch(FcConfig*, FcPattern* p, FcResult* result) {
  *result = p->file.empty() ? FcResultNoMatch : FcResultMatch;
  return p->file.empty() ? nullptr : new FcPattern(*p);
}
inline FcResult FcPatternGetString(FcPattern* p, const char*, int, FcChar8** out) {
  *out = reinterpret_cast<FcChar8*>(p->file.data());
  return FcResultMatch;
}
inline void FcPatternDestroy(FcPattern* p) { delete p; }
