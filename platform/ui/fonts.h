#pragma once
// The program's fonts. LoadFontConfig adds the rules of resources/fonts.conf
// (compiled in) to fontconfig: "굴림"/"Gulim" draw as NanumGothic and "Arial"
// as Liberation Sans. Call it before wx starts or at least before the first
// window; the shared fonts are made on first use, on the UI thread.

#include <string>
#include <string_view>

#include <wx/font.h>

namespace yul {

bool LoadFontConfig();

// A face named in UTF-8 (Korean names included) at a point size.
wxFont MakeFont(std::string_view faceUtf8, int points, bool bold = false);

// `base` (face and other attributes kept) at the largest size whose cell
// (ascent plus descent) is at most `cellHeight` pixels: wx's pixel size is
// the em height, not the cell.
wxFont MakeFontByCellHeight(const wxFont& base, int cellHeight, bool bold);

const wxFont& FontLabel();   // "Arial" 8 pt
const wxFont& FontNormal();  // "굴림" 9 pt
const wxFont& FontLarge();   // "굴림" 10 pt

// The family that fontconfig picks for a face name, after the program's
// rules (for checks that the rules are in force).
std::string MatchedFamily(std::string_view faceUtf8);

}  // namespace yul
