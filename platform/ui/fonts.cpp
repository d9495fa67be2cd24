/*
 * Registers the compiled-in fontconfig rules, builds wx fonts from UTF-8 face names, fits a font
 * to a pixel cell height by measuring it, keeps three shared fonts for the whole run, and asks
 * fontconfig which family a face name resolves to. LoadFontConfig keeps its outcome in a
 * function-local static, so the rules are parsed at most once.
 */
#include "platform/ui/fonts.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/ui/wx_text.h"
#include "resources/resources.h"

namespace yul {

bool LoadFontConfig() {
  // The lambda runs once, on the first call; a failure is remembered too and is never retried by
  // later calls.
  static const bool loaded = [] {
    if (FcInit() != FcTrue) return false;
    const std::string conf(res::FontsConf());
    return FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(conf.c_str()),
                                          FcTrue) == FcTrue;
  }();
  return loaded;
}

wxFont MakeFont(std::string_view faceUtf8, int points, bool bold) {
  return wxFont(wxFontInfo(points).FaceName(Utf8ToWx(faceUtf8)).Bold(bold));
}

wxFont MakeFontByCellHeight(const wxFont& base, int cellHeight, bool bold) {
  wxFont font(base);
  if (bold) font.SetWeight(wxFONTWEIGHT_BOLD);
  wxBitmap probe(1, 1);
  wxMemoryDC dc(probe);
  // Counts down from cellHeight and stops at the first em size whose measured cell fits. For
  // example, with cellHeight 12, if em 12 measures 14 and em 11 measures 13 but em 10 measures 12,
  // the font keeps em 10. If nothing fits, the font ends at em 2. If cellHeight is 1 or less, the
  // loop never runs and the base size is kept.
  for (int em = cellHeight; em > 1; --em) {
    font.SetPixelSize(wxSize(0, em));
    dc.SetFont(font);
    if (dc.GetCharHeight() <= cellHeight) break;
  }
  return font;
}

// Made once and kept for the life of the program: windows hold them until the
// very end.
const wxFont& FontLabel() {
  // Allocated on the heap and never deleted, so no destructor runs at exit while a window may
  // still use the font.
  static const wxFont* font = new wxFont(MakeFont("Arial", 8));
  return *font;
}

const wxFont& FontNormal() {
  static const wxFont* font = new wxFont(MakeFont("굴림", 9));
  return *font;
}

const wxFont& FontLarge() {
  static const wxFont* font = new wxFont(MakeFont("굴림", 10));
  return *font;
}

std::string MatchedFamily(std::string_view faceUtf8) {
  std::string result;
  const std::string face(faceUtf8);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  // The null config means the current one, so the rules added by LoadFontConfig take part in the
  // match.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &res);
  // With no match, the result stays an empty string; both patterns are destroyed on every path.
  if (match != nullptr) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
      result = reinterpret_cast<const char*>(family);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return result;
}

}  // namespace yul
